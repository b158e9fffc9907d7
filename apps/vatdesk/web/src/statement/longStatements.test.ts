// Statements of account longer than three pages: the transaction table runs on over as
// many continuation pages as the year needs, each read with the same checks as page 2.
import { describe, expect, it } from 'vitest';
import { validateVatsaModel } from './checks.ts';
import { vatsaPageKinds, vatsaProfileOfPageCount } from './layouts.ts';
import { buildVatsaModel } from './model.ts';
import { readVatsaStatement } from './reader.ts';
import { loadNodePdfjs } from '@tolvar/web/pdfjs/loadNodePdfjs.ts';
import { longStatement, statementPdf, type DeclaredStatement } from './testing/statementPdf.ts';

/** The long statement's rows spread over `tablePages` pages, in order. */
function overPages(tablePages: number): DeclaredStatement {
  const statement = longStatement(6, 5);
  const rows = statement.pages.flat();
  const size = Math.ceil(rows.length / tablePages);
  return { ...statement, rowStep: 14, pages: Array.from({ length: tablePages }, (_, i) => rows.slice(i * size, (i + 1) * size)) };
}

const read = async (statement: DeclaredStatement) => readVatsaStatement(await statementPdf(statement), 'statement.pdf', loadNodePdfjs);

describe('layouts by page count', () => {
  it.each<[number, string | null, string[]]>([
    [1, null, []],
    [2, 'vatsa-short-v1', ['statement_table', 'general_information']],
    [3, 'vatsa-complex-v1', ['statement_table', 'statement_table_continuation', 'general_information']],
    [5, 'vatsa-complex-v1', ['statement_table', 'statement_table_continuation', 'statement_table_continuation', 'statement_table_continuation', 'general_information']],
  ])('%i pages', (count, profile, kinds) => {
    const id = vatsaProfileOfPageCount(count);
    expect(id).toBe(profile);
    expect(id === null ? [] : vatsaPageKinds(id, count)).toEqual(kinds);
  });
});

describe('a statement of more than three pages', () => {
  // 6 periods of 5 movements: 6 × (5 + 1) + 1 = 37 rows, the same on every page split.
  it.each([1, 2, 3, 4, 5])('with %i table page(s) reads every row in order and passes the same checks', async (tablePages) => {
    const result = await read(overPages(tablePages));
    if (result.outcome !== 'extracted') throw new Error(`refused: ${result.code}`);
    const document = result.document;
    expect(document.pageCount).toBe(tablePages + 1);
    expect(document.rows).toHaveLength(37);
    expect(document.rows.map((row) => row.rawDescription)).toEqual(overPages(1).pages[0]!.map((row) => row.description));
    expect([...new Set(document.rows.map((row) => row.sourcePage))]).toEqual(Array.from({ length: tablePages }, (_, i) => i + 1));
    const validation = validateVatsaModel(buildVatsaModel(document));
    expect(validation.outcome).toBe('ready_for_user_review');
    expect(validation.checks.filter((check) => check.result === 'fail').map((check) => check.code)).toEqual([]);
    expect(validation.checks.find((check) => check.code === 'page_sequence')?.result).toBe('pass');
  });

  it.each<[string, (s: DeclaredStatement) => DeclaredStatement, string]>([
    ['a continuation page without rows', (s) => ({ ...s, pages: [...s.pages.slice(0, 3), [], s.pages[3]!] }), 'incomplete_document'],
    ['an amount the table cannot place on page 4', (s) => {
      const pages = s.pages.map((page) => [...page]);
      pages[3]![0] = { ...pages[3]![0]!, continuation: { text: 'STRAY', drop: 13, amount: '5.00' } };
      return { ...s, pages };
    }, 'incomplete_document'],
    ['page markers counting one page less', (s) => ({ ...s, markerCount: 4 }), 'unsupported_layout'],
    ['page markers counting one page more', (s) => ({ ...s, markerCount: 6 }), 'incomplete_document'],
  ])('is refused with %s', async (_, change, code) => {
    const result = await read(change(overPages(4)));
    expect(result.outcome === 'rejected' ? result.code : 'extracted').toBe(code);
  });
});
