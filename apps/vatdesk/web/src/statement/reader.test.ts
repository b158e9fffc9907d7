// The reader through the real pdf.js on statements made here with pdf-lib: exact rows,
// header facts and the five refusals, and the printed-amount rules.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { parsePrintedAmount } from './printed.ts';
import { readVatsaStatement, VATSA_REJECTION_MESSAGES } from './reader.ts';
import { loadNodePdfjs } from '@tolvar/web/pdfjs/loadNodePdfjs.ts';
import { balancedStatement, complexStatement, pdfOfTexts, statementLayout, statementPdf, type DeclaredStatement } from './testing/statementPdf.ts';
import type { VatsaReadResult, VatsaRow } from './types.ts';

const work = mkdtempSync(join(tmpdir(), 'vatdesk-vatsa-'));
afterAll(() => rmSync(work, { recursive: true, force: true }));

const read = (bytes: Uint8Array, name = 'statement.pdf') => readVatsaStatement(bytes, name, loadNodePdfjs);

function extracted(result: VatsaReadResult) {
  if (result.outcome !== 'extracted') throw new Error(`refused: ${result.code}`);
  return result.document;
}

// A row as the tests declare it: page, row, description, the five amounts in cents.
const brief = (row: VatsaRow) => [
  row.sourcePage,
  row.sourceRow,
  row.parsedDate,
  row.parsedReference,
  row.rawDescription,
  row.parsedTaxPeriod,
  row.transactionValue.cents,
  row.tax.cents,
  row.penalty.cents,
  row.interest.cents,
  row.accountBalance.cents,
];

describe('pdf.js text items of a generated page', () => {
  it('gives one item per drawn text, a spacer between texts on one line and an empty end-of-line item', async () => {
    const bytes = await pdfOfTexts([[{ text: 'Alpha', x: 20, y: 800 }, { text: '1 234.56', x: 100, y: 800 }, { text: 'Beta', x: 20, y: 780 }]]);
    const pdfjs = await loadNodePdfjs();
    const doc = await pdfjs.getDocument({ data: bytes, isEvalSupported: false, useSystemFonts: true }).promise;
    const content = await (await doc.getPage(1)).getTextContent({ disableNormalization: true });
    const items = (content.items as Array<{ str: string; transform: number[]; hasEOL: boolean }>).map((item) => [
      item.str,
      Math.round(item.transform[4]! * 100) / 100,
      item.transform[5],
      item.hasEOL,
    ]);
    expect(items).toEqual([
      ['Alpha', 20, 800, false],
      // The spacer starts where "Alpha" ends: 20 + (667 + 222 + 556 + 556 + 556) / 1000 × 8 points.
      [' ', 40.46, 800, false],
      ['1 234.56', 100, 800, false],
      ['', 20, 780, true],
      ['Beta', 20, 780, false],
    ]);
    await doc.destroy();
  });
});

describe('readVatsaStatement', () => {
  it('reads a short statement to exactly its declared rows and header facts, leaving the buffer intact', async () => {
    const bytes = await statementPdf(balancedStatement());
    const copy = bytes.slice();
    const document = extracted(await read(bytes, 'VATSA June.pdf'));
    expect(bytes).toEqual(copy);
    expect(document).toMatchObject({
      sourceFileName: 'VATSA June.pdf',
      sourceSha256: createHash('sha256').update(bytes).digest('hex'),
      sourceSizeBytes: bytes.length,
      profileId: 'vatsa-short-v1',
      pageCount: 2,
      issueDate: '2024-06-15',
      statementPeriodStart: '2024-03-01',
      statementPeriodEnd: '2024-05-31',
      transactionYear: 2024,
      sourceVatNumber: '4123456789',
    });
    expect(document.pages.map((p) => [p.pageNumber, p.kind, p.rotation, p.width, p.height])).toEqual([
      [1, 'statement_table', 0, 595.28, 841.89],
      [2, 'general_information', 0, 595.28, 841.89],
    ]);
    expect(document.rows.map(brief)).toEqual([
      [1, 1, '2024-03-25', 'V2024020001', 'RETURN 202402', null, 150000, 150000, 0, 0, 150000],
      [1, 2, '2024-03-28', 'PAY001', 'PAYMENT RECEIVED', null, -150000, -150000, 0, 0, 0],
      [1, 3, '2024-04-30', null, 'PENALTY LATE PAYMENT', null, 15000, 0, 15000, 0, 15000],
      [1, 4, null, null, 'VAT BALANCE: TAX PERIOD 202402', '202402', null, 0, 15000, 0, 15000],
      [1, 5, '2024-04-25', 'D2024030001', 'REFUND DIESEL 202403', null, -80000, -80000, 0, 0, -80000],
      [1, 6, '2024-05-10', null, 'INTEREST ON REFUND', null, -1234, 0, 0, -1234, -81234],
      [1, 7, null, null, 'DIESEL BALANCE: TAX PERIOD 202403', '202403', null, -80000, 0, -1234, -81234],
      [1, 8, null, null, 'CUMULATIVE BALANCE', null, null, -80000, 15000, -1234, -66234],
    ]);
    const payment = document.rows[1]!;
    expect(payment.transactionValue).toEqual({ raw: '(1 500.00)', cents: -150000, printedSign: 'negative' });
    expect(payment.accountBalance).toEqual({ raw: '0.00', cents: 0, printedSign: 'zero' });
    expect(document.rows[3]!.transactionValue).toEqual({ raw: null, cents: null, printedSign: 'missing' });
    expect(payment.sourceFragments.map((f) => f.rawText)).toEqual(['2024/03/28', 'PAY001', 'PAYMENT RECEIVED', '(1 500.00)', '(1 500.00)', '0.00', '0.00', '0.00']);
  });

  it('reads a complex statement: continuations, the right margin, the VAT number beside its label, page 2 without a heading', async () => {
    const document = extracted(await read(await statementPdf(complexStatement())));
    expect(document.profileId).toBe('vatsa-complex-v1');
    expect(document.pages.map((p) => p.kind)).toEqual(['statement_table', 'statement_table_continuation', 'general_information']);
    expect(document.sourceVatNumber).toBe('4123456789');
    expect(document.rows.map((row) => [row.sourcePage, row.sourceRow, row.rawDescription, row.accountBalance.raw])).toEqual([
      [1, 1, 'RETURN 202402 FOR PERIOD 202402', '1 500.00'],
      [1, 2, 'PAYMENT RECEIVED', '0.00'],
      [1, 3, 'PENALTY LATE PAYMENT', '150.00'],
      [1, 4, 'VAT BALANCE: TAX PERIOD 202402', '150.00'],
      [2, 1, 'REFUND DIESEL 202403', '(800.00)'],
      [2, 2, 'INTEREST ON REFUND', '(812.34)'],
      [2, 3, 'DIESEL BALANCE: TAX PERIOD 202403', '(812.34)'],
      [2, 4, 'CUMULATIVE BALANCE', '(662.34)'],
    ]);
    // The wrapped line joins its row's fragments in the library's order; the margin item stays a fragment but no cell.
    const first = document.rows[0]!;
    expect(first.sourceFragments.map((f) => f.rawText)).toContain('FOR PERIOD 202402');
    expect(first.sourceFragments.map((f) => f.extractionIndex)).toEqual([...first.sourceFragments.map((f) => f.extractionIndex)].sort((a, b) => a - b));
    expect(document.rows.flatMap((row) => row.sourceFragments.map((f) => f.rawText))).not.toContain('BANK REF 77');
  });

  const refusals: Array<[string, () => Promise<Uint8Array>, string]> = [
    ['one page with text', () => pdfOfTexts([statementLayout(balancedStatement())[0]!]), 'unsupported_layout'],
    ['four pages with text', () => pdfOfTexts([...statementLayout(complexStatement()), [{ text: 'Appendix with more general information text', x: 20, y: 800 }]]), 'unsupported_layout'],
    ['two pages without a text layer', () => pdfOfTexts([[], []]), 'image_only_pdf'],
    ['page 1 marked "Page 1 of 3" in two pages', () => statementPdf({ ...balancedStatement(), markerCount: 3 }), 'incomplete_document'],
    ['two cumulative balance rows', () => statementPdf(withRows(balancedStatement(), (rows) => [...rows, rows[rows.length - 1]!])), 'incomplete_document'],
    ['no cumulative balance row', () => statementPdf(withRows(balancedStatement(), (rows) => rows.slice(0, -1))), 'incomplete_document'],
    ['no issue date', () => statementPdf({ ...balancedStatement(), omit: ['Date'] }), 'unsupported_layout'],
    ['an impossible statement date', () => statementPdf({ ...balancedStatement(), issueDate: '2024/02/30' }), 'unsupported_layout'],
    ['no Transaction details heading', () => statementPdf({ ...balancedStatement(), omit: ['Transaction details'] }), 'unsupported_layout'],
    [
      'a wrapped line 13 points down that holds an amount',
      () => statementPdf(withRows(balancedStatement(), (rows) => [{ ...rows[0]!, continuation: { text: 'STRAY', drop: 13, amount: '5.00' } }, ...rows.slice(1)])),
      'unsupported_layout',
    ],
    [
      'a continuation page that holds an unplaced amount',
      () => {
        const statement = complexStatement();
        const page2 = statement.pages[1]!;
        statement.pages[1] = [{ ...page2[0]!, continuation: { text: 'STRAY', drop: 13, amount: '5.00' } }, ...page2.slice(1)];
        return statementPdf(statement);
      },
      'incomplete_document',
    ],
    ['a continuation page without rows', () => statementPdf({ ...complexStatement(), pages: [balancedStatement().pages[0]!, []] }), 'incomplete_document'],
    ['bytes that are no PDF', async () => new TextEncoder().encode('this is not a portable document, only a text file'), 'malformed_pdf'],
  ];

  it.each(refusals)('refuses %s', async (_name, make, code) => {
    const result = await read(await make());
    expect(result).toEqual({ outcome: 'rejected', code, message: VATSA_REJECTION_MESSAGES[code as keyof typeof VATSA_REJECTION_MESSAGES] });
  });

  it('refuses a password-protected copy without throwing', async () => {
    const plain = join(work, 'plain.pdf');
    const locked = join(work, 'locked.pdf');
    writeFileSync(plain, await statementPdf(balancedStatement()));
    execFileSync('qpdf', ['--encrypt', 'user-secret', 'owner-secret', '256', '--', plain, locked]);
    expect(await read(new Uint8Array(readFileSync(locked)))).toEqual({
      outcome: 'rejected',
      code: 'protected_pdf',
      message: 'Password-protected VATSA PDFs are not supported.',
    });
  });

  it('passes a statement that prints no page markers', async () => {
    expect((await read(await statementPdf({ ...balancedStatement(), markers: false }))).outcome).toBe('extracted');
  });
});

function withRows(statement: DeclaredStatement, change: (rows: DeclaredStatement['pages'][number]) => DeclaredStatement['pages'][number]): DeclaredStatement {
  return { ...statement, pages: [change(statement.pages[0]!), ...statement.pages.slice(1)] };
}

describe('parsePrintedAmount', () => {
  it.each([
    ['(1 234.56)', -123456, 'negative'],
    ['1,234.56', 123456, 'positive'],
    ['+12.00', 1200, 'positive'],
    ['\u22125.10', -510, 'negative'],
    ['-0.00', 0, 'zero'],
    ['0.00', 0, 'zero'],
    ['90 071 992 547 409.91', 9007199254740991, 'positive'],
    ['1 234,567.00', null, 'ambiguous'],
    ['1234.5', null, 'ambiguous'],
    ['.50', null, 'ambiguous'],
    ['01.00', null, 'ambiguous'],
    ['1 23.00', null, 'ambiguous'],
    ['90 071 992 547 409.92', null, 'ambiguous'],
  ])('%s', (raw, cents, printedSign) => {
    expect(parsePrintedAmount(raw)).toEqual({ raw, cents, printedSign });
  });

  it('an empty cell is missing', () => {
    expect(parsePrintedAmount(null)).toEqual({ raw: null, cents: null, printedSign: 'missing' });
  });
});
