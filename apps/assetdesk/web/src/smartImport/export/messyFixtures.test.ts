// Every messy register fixture scanned and cleaned: each staged row is accounted for
// once, the checks pass, and the normal import accepts every written row.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import * as XLSX from 'xlsx';
import { readImportWorkbook } from '../../import/readImportFile.ts';
import { SHEET_KEY } from '../../import/stagedRow.ts';
import { SMART_IMPORT_SHEETS } from '../../model/importColumns.ts';
import { MESSY_WORKBOOKS } from '../fixtures/messyWorkbooks.ts';
import { scan } from '../scan.ts';
import { buildCleanWorkbook } from './buildCleanWorkbook.ts';
import { cleanWorkbookPackage } from './finishWorkbook.ts';
import { CHECK_PASS, TIE_OUT_FAIL, TIE_OUT_PASS } from './importSummarySheet.ts';
import { noDecisions } from './testRows.ts';

const FIXTURES = join(dirname(fileURLToPath(import.meta.url)), '..', 'fixtures');

describe.each(MESSY_WORKBOOKS.map((book) => [book.fileName, book] as const))('clean workbook of %s', (fileName, book) => {
  it('accounts for each staged row once, passes every check and is accepted by the normal import', async () => {
    const result = await scan(new Uint8Array(readFileSync(join(FIXTURES, fileName))), fileName, { classRowModes: book.classRowModes });
    const built = buildCleanWorkbook(result.rows, noDecisions({
      sourceWorkbook: fileName, disposalPairs: result.disposalPairs, sheetMappings: result.sheetMappings, sheetReviews: result.sheetReviews,
    }));
    expect(built.reconciliation.balanced).toBe(true);
    const finished = await cleanWorkbookPackage(built.workbook);
    const workbook = XLSX.read(finished, { type: 'buffer' });
    const all = XLSX.utils.sheet_to_json<unknown[]>(workbook.Sheets[SMART_IMPORT_SHEETS.allRows]!, { header: 1, defval: null });
    const seen = all.filter((row) => row[0] === 'Source row').map((row) => `${row[1]}#${row[2]}`);
    expect(seen.sort()).toEqual(result.rows.map((row) => `${row.sourceSheet}#${row.sourceRow}`).sort());
    const summary = XLSX.utils.sheet_to_json<unknown[]>(workbook.Sheets[SMART_IMPORT_SHEETS.summary]!, { header: 1, defval: null });
    expect(summary.find((row) => String(row[0]).startsWith('CHECK'))?.[3]).toBe(CHECK_PASS);
    const tieOuts = summary.filter((row) => row[8] === TIE_OUT_PASS || row[8] === TIE_OUT_FAIL);
    expect(tieOuts.length).toBeGreaterThan(0);
    expect(tieOuts.filter((row) => row[8] === TIE_OUT_FAIL)).toEqual([]);
    if (result.disposalPairs.length === 0) expect(workbook.SheetNames).not.toContain(SMART_IMPORT_SHEETS.disposals);
    // The fixtures carry no useful lives, so without further decisions their asset rows are
    // blocked by the normal import's own validation and named on the Import Summary.
    expect(built.blockedRowIds.length + built.exportedRowCount).toBeGreaterThan(0);
    const read = readImportWorkbook(finished, [], null, 'strict');
    expect(read.rows.filter((row) => row.errors.length > 0)).toEqual([]);
    expect(read.rows).toHaveLength(built.exportedRowCount);
    const reviewSheets = new Set<string>(Object.values(SMART_IMPORT_SHEETS));
    expect(read.rows.filter((row) => reviewSheets.has(row.raw[SHEET_KEY] ?? ''))).toEqual([]);
  });
});
