// The scan end to end, as a client's file arrives: the committed messy registers
// (saved by ExcelJS) and the same registers saved by SheetJS, read from disk; and
// properties that hold on generated messy registers.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import ExcelJS from 'exceljs';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import * as XLSX from 'xlsx';
import { cellText } from '../import/cellText.ts';
import { sheetRows } from '../import/sheetRows.ts';
import { MOVEMENT_SHEET_NOTICE } from '../import/decisionCodes.ts';
import { deflatedZeros, sheetJsWorkbook, zipPackage, type Cell, type SheetSpec } from '../import/testWorkbooks.ts';
import { TOO_LARGE_PREFIX } from '../import/workbookSizeGuard.ts';
import { buildReviewItems } from './buildReviewItems.ts';
import {
  applyRowClasses, applySheetClassDecisions, applySourceClassDecisions, initialSheetClassDecisions, sourceClassLabels,
} from './classDecisions.ts';
import { EXPECTED_ROWS_HEADER, EXPECTED_SHEET, MESSY_WORKBOOKS } from './fixtures/messyWorkbooks.ts';
import { messyBySheetJs } from './fixtures/writeMessyWorkbook.ts';
import { applyMappingOverrides } from './mappingOverrides.ts';
import { parseSheet } from './parseSheet.ts';
import { XLSX_ONLY } from './preflightLimits.ts';
import { readSheetGuides, UNREADABLE_WORKBOOK } from './readSheetGuides.ts';
import { scan } from './scan.ts';
import type { ScanResult } from './scanTypes.ts';
import { EXCLUDED_BEFORE_SCAN } from './sheetReview.ts';
import { deepFreeze } from './testRows.ts';
import { excludeTrailingNotes } from './trailingNotes.ts';

const FIXTURES = join(dirname(fileURLToPath(import.meta.url)), 'fixtures');
let folder: string;
beforeAll(() => {
  folder = mkdtempSync(join(tmpdir(), 'assetdesk-scan-'));
});
afterAll(() => rmSync(folder, { recursive: true, force: true }));

function arrived(bytes: Uint8Array, name: string): Uint8Array {
  const path = join(folder, name);
  writeFileSync(path, bytes);
  return new Uint8Array(readFileSync(path));
}

function expectedScanRows(bytes: Uint8Array): string[][] {
  const table = sheetRows(XLSX.read(bytes, { type: 'array' }).Sheets[EXPECTED_SHEET]).map((row) => row.map(cellText));
  const start = table.findIndex((row) => row[0] === EXPECTED_ROWS_HEADER[0] && row[1] === EXPECTED_ROWS_HEADER[1]);
  return start < 0 ? [] : table.slice(start + 1).filter((row) => row.some((text) => text !== '')).map((row) => row.slice(0, EXPECTED_ROWS_HEADER.length));
}

const verdict = (result: ScanResult, sheet: string, row: number) => {
  const found = result.rowsBySheet[sheet]?.find((candidate) => candidate.sourceRow === row);
  return found
    ? [sheet, String(row), found.rowType, found.status, found.detectedClass ?? '', found.detectionSource, found.values.purchaseDate ?? '']
    : [sheet, String(row), 'not recorded'];
};

const itemsOf = (result: ScanResult) => buildReviewItems({
  rows: result.rows, sheetReviews: result.sheetReviews, sheetMappings: result.sheetMappings, disposalOverrides: [],
  depreciationTreatmentOverrides: [], depreciationCompletionDecisions: [], mappingOverrides: [], issueAcknowledgements: [],
  anomalyDecisions: [], sheetClassDecisions: initialSheetClassDecisions(result.sheetReviews, result.rows), confirmedTakeOnDate: null,
});

describe.each(MESSY_WORKBOOKS.map((book) => [book.fileName, book] as const))('scan of %s', (fileName, book) => {
  const committed = new Uint8Array(readFileSync(join(FIXTURES, fileName)));
  const options = { classRowModes: book.classRowModes };

  it('gives the row verdicts on its Expected sheet', async () => {
    const result = await scan(arrived(committed, fileName), fileName, options);
    expect(result.parseErrors).toEqual([]);
    for (const row of expectedScanRows(committed)) expect(verdict(result, row[0], Number(row[1]))).toEqual(row);
    expect(result.sheetReviews.find((review) => review.sheetName === EXPECTED_SHEET)).toMatchObject({ sheetType: 'notes_metadata', action: 'exclude' });
    expect(result.rows.some((row) => row.sourceSheet === EXPECTED_SHEET)).toBe(false);
  });

  it('saved by SheetJS gives the same staged rows and review items', async () => {
    const ours = await scan(arrived(committed, fileName), fileName, options);
    const theirs = await scan(arrived(messyBySheetJs(book), `sheetjs-${fileName}`), fileName, options);
    expect(theirs.rows).toEqual(ours.rows);
    expect(itemsOf(theirs)).toEqual(itemsOf(ours));
    expect(itemsOf(ours).length).toBeGreaterThan(0);
    expect(theirs.sheetReviews.map((review) => [review.sheetName, review.sheetType, review.action]))
      .toEqual(ours.sheetReviews.map((review) => [review.sheetName, review.sheetType, review.action]));
  });
});

describe('scan: sheets, reviews and safety', () => {
  it('a sheet excluded before the scan is never parsed and says why', async () => {
    const bytes = new Uint8Array(readFileSync(join(FIXTURES, 'messy-multi-class.xlsx')));
    const result = await scan(bytes, 'messy-multi-class.xlsx', { excludedSheets: ['Vehicles'] });
    const review = result.sheetReviews.find((sheet) => sheet.sheetName === 'Vehicles')!;
    expect(review).toMatchObject({ sheetType: 'notes_metadata', defaultAction: 'exclude', action: 'exclude', reason: EXCLUDED_BEFORE_SCAN, rowCount: 0 });
    expect(review.mapping).toMatchObject({ headerRow: null, columns: {}, confidence: 'low', warnings: [EXCLUDED_BEFORE_SCAN] });
    expect(result.rowsBySheet.Vehicles).toBeUndefined();
    expect(result.warningsBySheet.Vehicles).toEqual([EXCLUDED_BEFORE_SCAN]);
    expect(result.sheetReviews.map((sheet) => sheet.sheetName)).toEqual(['Computers', 'Vehicles', 'Movement 2024', 'Notes', EXPECTED_SHEET]);
    const movement = result.sheetReviews.find((sheet) => sheet.sheetName === 'Movement 2024')!;
    expect([movement.sheetType, movement.action, movement.reason, movement.warnings[0]]).toEqual(['movement_register', 'exclude', MOVEMENT_SHEET_NOTICE, MOVEMENT_SHEET_NOTICE]);
  });

  it('opening and closing balances beside additions make a movement register at scan time', async () => {
    const bytes = sheetJsWorkbook([{ name: 'Assets', rows: [
      ['Description', 'Opening balance', 'Additions', 'Closing balance', 'Cost', 'Purchase date'], ['Laptop', 100, 10, 110, 110, '2020-01-01'],
    ] }]);
    const result = await scan(bytes, 'r.xlsx');
    expect(result.sheetReviews[0].sheetType).toBe('movement_register');
    expect(result.rows).toEqual([]);
  });

  it.each([
    ['an asset sheet with a class name', 'Computers', ['asset_listing', 'include', 'Sheet contains asset-master headers and the sheet name matches a Tolvar asset class.']],
    ['a generic name', 'Sheet1', ['asset_listing', 'review', 'Sheet contains asset-like headers but has a generic/noisy sheet name, so Tolvar asks before including it.']],
    ['any other name', 'Kantoor', ['asset_listing', 'include', 'Sheet contains credible asset-master headers and was included for review/import.']],
  ])('review of %s', async (_, name, [sheetType, action, reason]) => {
    const bytes = sheetJsWorkbook([{ name, rows: [['Description', 'Cost', 'Purchase date'], ['Laptop', 100, '2020-01-01']] }]);
    const [review] = (await scan(bytes, 'r.xlsx')).sheetReviews;
    expect([review.sheetType, review.action, review.reason]).toEqual([sheetType, action, reason]);
    expect(review.warnings[0] === reason).toBe(action !== 'include');
  });

  it('rows of a sheet to review stay out of the staged rows but are kept by sheet', async () => {
    const bytes = sheetJsWorkbook([{ name: 'Sheet1', rows: [['Description', 'Cost', 'Purchase date'], ['Laptop', 100, '2020-01-01']] }]);
    const result = await scan(bytes, 'r.xlsx');
    expect(result.rows).toEqual([]);
    expect(result.rowsBySheet.Sheet1.map((row) => row.rowType)).toEqual(['asset']);
  });

  it('multi-year headers ask for guided import; unclassified rows with none ready block it', async () => {
    const bytes = new Uint8Array(readFileSync(join(FIXTURES, 'messy-year-families.xlsx')));
    const result = await scan(bytes, 'messy-year-families.xlsx', { excludedSheets: ['Old FAR'] });
    expect(result.importSafety).toMatchObject({ blockAutoImport: true, requireGuidedImport: true, title: 'Cannot safely auto-import' });
    expect(result.importSafety.reasons).toEqual([
      'Multi-year movement-style headers detected on: FAR.', 'No asset rows are ready for import.',
    ]);
  });

  it('the workbook-wide passes run over the staged rows: pairs, completion evidence, trailing notes', async () => {
    const bytes = sheetJsWorkbook([{ name: 'Computers', rows: [
      ['Code', 'Description', 'Purchase date', 'Cost', 'Acc dep'],
      ['C-01', 'Dell laptop', '2019-01-01', 18000, 18000],
      ['C-01', 'Dell laptop', '2019-01-01', -18000, -18000],
      ['C-02', 'Server', '2020-01-01', 60000, 20000],
      ['C-03', 'Old desktop', '2015-01-01', 9000, 9000],
      [], [],
      ['', 'Audit fee adjustment', '', 4500, ''],
    ] }]);
    const result = await scan(bytes, 'r.xlsx');
    expect(result.disposalPairs).toEqual([expect.objectContaining({ id: 'disposal_pair_1', positiveRowId: 'Computers_2', negativeRowId: 'Computers_3' })]);
    const byId = new Map(result.rows.map((row) => [row.id, row]));
    expect(byId.get('Computers_2')).toMatchObject({ possibleDisposalPairId: 'disposal_pair_1', disposalPairRole: 'positive', status: 'needs_review' });
    expect(byId.get('Computers_5')?.depreciationCompletionEvidence).toMatchObject({ mode: 'accumulated_depreciation_equals_cost' });
    expect(byId.get('Computers_8')).toMatchObject({ status: 'excluded', excludedBy: 'scan' });
    expect(result.rowsBySheet.Computers).toEqual(result.rows);
  });

  it('row numbers are the sheet\'s own when the used range starts lower down', async () => {
    const book = new ExcelJS.Workbook();
    const sheet = book.addWorksheet('Computers');
    [['Code', 'Description', 'Purchase date', 'Cost'], ['C-1', 'Laptop', '2020-01-01', 100]].forEach((cells, r) =>
      cells.forEach((value, c) => {
        sheet.getCell(3 + r, 1 + c).value = value;
      }));
    const fromExcelJs = arrived(new Uint8Array(await book.xlsx.writeBuffer()), 'offset.xlsx');
    expect(XLSX.read(fromExcelJs, { type: 'array' }).Sheets.Computers['!ref']).toBe('A3:D4');
    const fromSheetJs = sheetJsWorkbook([{ name: 'Computers', rows: [[], [], ['Code', 'Description', 'Purchase date', 'Cost'], ['C-1', 'Laptop', '2020-01-01', 100]] }]);
    const ours = await scan(fromExcelJs, 'offset.xlsx');
    expect(ours.rows.filter((row) => row.rowType === 'asset').map((row) => [row.id, row.sourceRow])).toEqual([['Computers_4', 4]]);
    expect(ours.sheetMappings[0].headerRow).toBe(3);
    expect((await scan(fromSheetJs, 'offset.xlsx')).rows).toEqual(ours.rows);
    expect(readSheetGuides(fromExcelJs, 'offset.xlsx').guides[0].headerRow).toBe(3);
  });

  it('a source tax column is noticed', async () => {
    const bytes = sheetJsWorkbook([{ name: 'Computers', rows: [['Description', 'Cost', 'Purchase date', 'Tax value'], ['Laptop', 100, '2020-01-01', 50]] }]);
    expect((await scan(bytes, 'r.xlsx')).unsupportedTaxInformationDetected).toBe(true);
    const plain = sheetJsWorkbook([{ name: 'Computers', rows: [['Description', 'Cost', 'Purchase date'], ['Laptop', 100, '2020-01-01']] }]);
    expect((await scan(plain, 'r.xlsx')).unsupportedTaxInformationDetected).toBe(false);
  });

  it('refuses a name that is not .xlsx, an unreadable file and a zip bomb before any cell is read', async () => {
    expect((await scan(new Uint8Array([1, 2, 3]), 'register.xls')).parseErrors).toEqual([XLSX_ONLY]);
    const garbage = await scan(new TextEncoder().encode('not a workbook at all'), 'register.xlsx');
    expect(garbage.parseErrors).toEqual([UNREADABLE_WORKBOOK]);
    expect(garbage.rows).toEqual([]);
    const zeros = await deflatedZeros(300 * 1024 * 1024);
    const bomb = zipPackage([{ name: 'xl/worksheets/sheet1.xml', data: zeros.data, method: 8, crc: zeros.crc, size: 10 }]);
    const refused = await scan(bomb, 'register.xlsx');
    expect(refused.parseErrors[0].startsWith(TOO_LARGE_PREFIX)).toBe(true);
    expect(refused.sheetReviews).toEqual([]);
  });
});

// A small seeded generator of messy registers: headings, totals, notes, blanks,
// sold lines, repeated headers, slash dates and class columns in random order.
function generatedRegister(seed: number): SheetSpec[] {
  let state = seed;
  const next = () => {
    state = (state * 1103515245 + 12345) % 2147483648;
    return state / 2147483648;
  };
  const pick = <T,>(list: readonly T[]): T => list[Math.floor(next() * list.length)];
  const header = ['Code', 'Description', 'Class', 'Status', 'Purchase date', 'Cost', 'Acc dep', 'NBV'];
  const names = ['Register', 'Vehicles', 'Toerusting', 'Sheet2', '01 - Hail nets'];
  return [1, 2, 3].map((s) => {
    const rows: Cell[][] = [['Fixed asset register'], [], header];
    for (let i = 0; i < 60; i += 1) {
      const kind = next();
      const cost = Math.round(next() * 100000) / 100;
      if (kind < 0.08) rows.push([pick(['Motor Vehicles', 'COMPUTERS', 'EQUIPMENT', 'HAIL NETS', 'Disposals'])]);
      else if (kind < 0.12) rows.push(['', 'Total', '', '', '', cost, '', '']);
      else if (kind < 0.15) rows.push([]);
      else if (kind < 0.17) rows.push(header);
      else if (kind < 0.19) rows.push(['Note: per policy']);
      else if (kind < 0.22) rows.push([`X-${i}`, 'Ford Ranger', '', 'Sold', `${1 + Math.floor(next() * 28)}/0${1 + Math.floor(next() * 9)}/2020`, pick([0.5, 5000]), 0, 0]);
      else {
        rows.push([
          next() < 0.8 ? `A-${s}${i}` : '', pick(['Dell laptop', 'Toyota Hilux', 'Office chair', 'Pump', 'Borehole', 'Thing', '']),
          pick(['', '', 'Computers', 'Vehicles', 'Nets']), '', pick([{ date: '2021-03-01' }, '13/02/2022', '02/03/2022', '']),
          pick([cost, -cost, 0, 'n/a']), cost / 2, cost / 2,
        ]);
      }
    }
    if (next() < 0.5) rows.push([], [], ['', 'Audit fee adjustment', '', '', '', 4500]);
    return { name: names[(seed + s) % names.length], rows };
  });
}

describe('scan properties on generated messy registers', () => {
  it.each([1, 2, 3, 4, 5, 6])('seed %i: unique ids, rows by sheet agree, no input mutated', async (seed) => {
    const sheets = generatedRegister(seed);
    const distinct = sheets.filter((sheet, i) => sheets.findIndex((other) => other.name === sheet.name) === i);
    const bytes = sheetJsWorkbook(distinct);
    const before = Uint8Array.from(bytes);
    const modes = { [distinct[0].name]: 'section_heading' as const };
    const result = await scan(bytes, 'generated.xlsx', { classRowModes: modes });
    expect(Uint8Array.from(bytes)).toEqual(before);
    const everyRow = Object.values(result.rowsBySheet).flat();
    expect(new Set(everyRow.map((row) => row.id)).size).toBe(everyRow.length);
    for (const review of result.sheetReviews) {
      const staged = result.rows.filter((row) => row.sourceSheet === review.sheetName);
      if (review.defaultAction === 'include') expect(result.rowsBySheet[review.sheetName]).toEqual(staged);
      else expect(staged).toEqual([]);
    }
    expect(await scan(bytes, 'generated.xlsx', { classRowModes: modes })).toEqual(result);

    // Every later step takes frozen records and returns new ones.
    const rows = deepFreeze(structuredClone(result.rows));
    const reviews = deepFreeze(structuredClone(result.sheetReviews));
    const pending = initialSheetClassDecisions(reviews, rows).map((decision) => ({ ...decision, action: 'map_to_existing' as const, targetClass: 'Other PPE' }));
    const classed = applySheetClassDecisions(rows, deepFreeze(pending));
    const labels = sourceClassLabels(rows).map((group) => ({ sheetName: group.sheetName, sourceLabel: group.sourceLabel, action: 'create_custom' as const }));
    applySourceClassDecisions(deepFreeze(classed), deepFreeze(labels));
    applyRowClasses(rows, deepFreeze(rows.slice(0, 3).map((row) => ({ rowId: row.id, assetClass: 'Computer', scope: 'bulk' as const, residualValueZero: true }))));
    applyMappingOverrides(rows, deepFreeze([{ sheetName: distinct[0].name, field: 'cost' as const, columnIndex: 6 }]));
    excludeTrailingNotes(rows);
    const cells = deepFreeze(sheetRows(XLSX.read(bytes, { type: 'array', cellDates: true, cellNF: true }).Sheets[distinct[0].name]));
    const parsed = parseSheet({ sourceWorkbook: 'generated.xlsx', sheetName: distinct[0].name, rows: cells, classRowMode: 'section_heading' });
    expect(parsed.rows.map((row) => row.id)).toEqual(result.rowsBySheet[distinct[0].name].map((row) => row.id));
  });
});
