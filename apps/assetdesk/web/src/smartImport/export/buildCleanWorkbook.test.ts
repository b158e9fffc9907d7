// The clean workbook built from staged rows, written, finished and read back by the
// normal import from a real file on disk.
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import JSZip from 'jszip';
import * as XLSX from 'xlsx';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { readImportWorkbook } from '../../import/readImportFile.ts';
import { SHEET_KEY } from '../../import/stagedRow.ts';
import { REVIEW_SHEET_BANNER } from '../../model/importColumns.ts';
import { buildCleanWorkbook, type CleanWorkbookResult } from './buildCleanWorkbook.ts';
import { cleanWorkbookPackage } from './finishWorkbook.ts';
import { CHECK_FAIL, CHECK_PASS, importSummaryRows, TIE_OUT_FAIL, TIE_OUT_PASS } from './importSummarySheet.ts';
import { readinessSummary } from '../gates/readinessSummary.ts';
import { exceptionRows, summaryRows } from './summaryRows.ts';
import { noDecisions, stagedRow } from './testRows.ts';

let folder: string;
beforeAll(() => {
  folder = mkdtempSync(join(tmpdir(), 'assetdesk-clean-'));
});
afterAll(() => rmSync(folder, { recursive: true, force: true }));

function onDisk(name: string, bytes: Uint8Array): Uint8Array {
  const path = join(folder, name);
  writeFileSync(path, bytes);
  return new Uint8Array(readFileSync(path));
}

const table = (workbook: XLSX.WorkBook, name: string): unknown[][] =>
  XLSX.utils.sheet_to_json<unknown[]>(workbook.Sheets[name]!, { header: 1, defval: null, raw: true });

const ROWS = [
  stagedRow('Computers', 5, { referenceCode: 'C-001', description: 'Dell laptop', purchaseDate: '2022-03-15', cost: 18500, accDepreciationAtTakeOn: 12333.33, carryingAmount: 6166.67, usefulLife: 3 }, { suggestedClass: 'Computer' }),
  stagedRow('Computers', 6, { referenceCode: 'C-002', description: 'Clamped server', purchaseDate: '2019-07-01', cost: 100000, accDepreciationAtTakeOn: 100000.003, usefulLife: 5 }, { suggestedClass: 'Computer' }),
  stagedRow('Computers', 7, { description: 'Total', cost: 118500 }, { rowType: 'total', suggestedClass: null, status: 'excluded' }),
  stagedRow('Computers', 8, {}, { rowType: 'blank', status: 'excluded' }),
  stagedRow('Computers', 9, { referenceCode: 'C-003', description: 'New monitor', purchaseDate: '2026-05-01', cost: 3200, usefulLife: 3 }, { suggestedClass: 'Computer' }),
  stagedRow('Bakkies', 3, { referenceCode: 'V-01', description: 'Toyota Hilux', purchaseDate: '2021-01-10', cost: 450000, accDepreciationAtTakeOn: 180000, carryingAmount: 270000, usefulLife: 5 }, { suggestedClass: 'MOTOR VEHICLES' }),
  stagedRow('Vehicles', 3, { referenceCode: 'T-01', description: 'Trailer', purchaseDate: '2020-06-01', cost: 25000, accDepreciationAtTakeOn: 10000, carryingAmount: 15000, usefulLife: 10 }, { suggestedClass: 'Vehicles' }),
  stagedRow('Summary assets', 4, { referenceCode: 'S-01', description: 'Sign board', purchaseDate: '2020-06-01', cost: 5000, accDepreciationAtTakeOn: 2000, carryingAmount: 3000, usefulLife: 10 }, { suggestedClass: 'Import Summary' }),
  stagedRow('Leasehold', 4, { referenceCode: 'L-01', description: 'Shop fit-out', purchaseDate: '2021-06-01', cost: 80000, accDepreciationAtTakeOn: 20000, carryingAmount: 60000, usefulLife: 10 }, { suggestedClass: 'Leasehold Improvements' }),
  stagedRow('Computers', 10, { referenceCode: 'C-004', description: 'Mystery box', purchaseDate: '2021-06-01', cost: 700 }, { status: 'unclassified', suggestedClass: null, needsReview: true, reviewReason: 'Source class "Misc" needs an explicit class decision.' }),
  stagedRow('Computers', 11, { referenceCode: 'C-005', description: 'Unticked printer', purchaseDate: '2021-06-01', cost: 900, accDepreciationAtTakeOn: 100, carryingAmount: 800, usefulLife: 3 }, { suggestedClass: 'Computer', reviewedForExport: false }),
];

const INPUTS = noDecisions({
  sheetClassDecisions: [
    { sheetName: 'Bakkies', suggestedName: 'Bakkies', action: 'create_custom', customClassName: 'MOTOR VEHICLES' },
    { sheetName: 'Vehicles', suggestedName: 'Vehicles', action: 'create_custom', customClassName: 'Vehicles' },
    { sheetName: 'Summary assets', suggestedName: 'Summary assets', action: 'create_custom', customClassName: 'Import Summary' },
  ],
});

let result: CleanWorkbookResult;
let finished: Uint8Array;
beforeAll(async () => {
  result = buildCleanWorkbook(ROWS, INPUTS);
  finished = onDisk('messy_tolvar_clean_template.xlsx', await cleanWorkbookPackage(result.workbook));
});

describe('clean workbook', () => {
  it('orders the sheets and names custom classes apart from the standard ones and the review sheets', () => {
    const names = XLSX.read(finished, { type: 'buffer' }).SheetNames;
    expect(names[0]).toBe('Import Summary');
    expect(names.slice(-3)).toEqual(['Smart Import Custom Classes', 'Detail — All Rows', 'Detail — Decisions']);
    expect(names).toContain('Motor vehicles');
    expect(names).toContain('Vehicles');
    expect(names).toContain('Import Summary 2');
    expect(names).not.toContain('MOTOR VEHICLES');
    expect(names).not.toContain('Smart Import Disposals');
    expect(names.filter((n) => n === 'Land')).toHaveLength(1);
    const wb = XLSX.read(finished, { type: 'buffer' });
    expect(table(wb, 'Land')).toEqual([expect.arrayContaining(['Reference/Code', 'Zizuv Ivezuda Decision'])]);
    expect(table(wb, 'Smart Import Custom Classes').slice(1).map((row) => row.slice(0, 2))).toEqual([['Sheet Name', 'Custom Asset Class'], ['Vehicles', 'Vehicles'], ['Import Summary 2', 'Import Summary']]);
  });

  it('is read by the normal import, which accepts every written row and skips every review sheet', () => {
    const read = readImportWorkbook(finished, [], null, 'strict');
    expect(read.parseErrors).toEqual([]);
    expect(read.rows.map((row) => row.errors)).toEqual(read.rows.map(() => []));
    expect(read.rows.map((row) => row.parsed.code).sort()).toEqual(['C-001', 'C-002', 'S-01', 'T-01', 'V-01']);
    expect(result.exportedRowCount).toBe(5);
    const sheets = new Set(read.rows.map((row) => row.raw[SHEET_KEY]));
    expect([...sheets].sort()).toEqual(['Computer', 'Import Summary 2', 'Motor vehicles', 'Vehicles']);
    const byCode = new Map(read.rows.map((row) => [row.parsed.code, row.parsed]));
    expect(byCode.get('V-01')).toMatchObject({ assetClass: 'Motor vehicles', takeOnDate: '2026-02-28' });
    expect(byCode.get('T-01')).toMatchObject({ assetClass: 'Vehicles', customAssetClass: true });
    expect(byCode.get('S-01')).toMatchObject({ assetClass: 'Import Summary', customAssetClass: true });
  });

  it('writes 100,000.003 on a cost of 100,000 as 100,000 with a carrying amount of 0 and a clamp decision', () => {
    const wb = XLSX.read(finished, { type: 'buffer' });
    const server = table(wb, 'Computer').find((row) => row[0] === 'C-002')!;
    expect([server[5], server[10], server[12]]).toEqual([100000, 100000, 0]);
    expect(result.accumulatedDepreciationClampRecords).toEqual([
      { rowId: 'Computers_6', sourceSheet: 'Computers', sourceRow: 6, sourceValue: 100000.003, adoptedValue: 100000, reason: 'within shared tolerance' },
    ]);
    const clamp = table(wb, 'Detail — Decisions').find((row) => row[0] === 'accumulated_depreciation_clamp');
    expect(clamp?.slice(1, 5)).toEqual(['Computers', 'accDepreciationAtTakeOn', 'Source row 6',
      'Accumulated depreciation source value R100000.003 was adopted as R100000 within shared tolerance (R0.005).']);
  });

  it('lists every staged row once on Detail — All Rows with its fate, and the summary checks read PASS', () => {
    const wb = XLSX.read(finished, { type: 'buffer' });
    const rows = table(wb, 'Detail — All Rows');
    expect(rows[0]).toEqual([REVIEW_SHEET_BANNER, ...Array(53).fill(null)]);
    const source = rows.filter((row) => row[0] === 'Source row').map((row) => `${row[1]}#${row[2]}:${row[4]}:${row[3]}`);
    expect(source.sort()).toEqual([
      'Bakkies#3:written:written_to_class_sheet',
      'Computers#10:excluded_named:needs_review',
      'Computers#11:excluded_named:needs_review',
      'Computers#5:written:written_to_class_sheet',
      'Computers#6:written:written_to_class_sheet',
      'Computers#7:excluded_non_asset:non_asset_row',
      'Computers#8:excluded_non_asset:non_asset_row',
      'Computers#9:excluded_named:post_take_on_purchase',
      'Leasehold#4:blocked:import_validation_blocked',
      'Summary assets#4:written:written_to_class_sheet',
      'Vehicles#3:written:written_to_class_sheet',
    ]);
    expect(result.reconciliation.balanced).toBe(true);
    const summary = table(wb, 'Import Summary');
    const check = summary.find((row) => String(row[0]).startsWith('CHECK'))!;
    expect(check[3]).toBe(CHECK_PASS);
    const tieOuts = summary.filter((row) => row[8] === TIE_OUT_PASS || row[8] === TIE_OUT_FAIL);
    expect(tieOuts.map((row) => [row[0], row[8]])).toEqual(['Computers', 'Bakkies', 'Vehicles', 'Summary assets', 'Leasehold'].map((s) => [s, TIE_OUT_PASS]));
    const blocked = summary.find((row) => row[2] === 'L-01')!;
    expect(blocked[6]).toBe('Lease term (years) is required for Leasehold Improvements and must be a positive whole number.');
    expect(blocked[7]).toBe('Enter a positive whole-number lease term in years for this asset, then re-download.');
    expect(summary.find((row) => row[0] === 'Assets NOT written')?.slice(1, 3)).toEqual([4, 84800]);
    const postTakeOn = rows.find((row) => row[0] === 'Summary metric' && row[3] === 'Post-take-on purchases excluded (not in the snapshot)');
    expect(postTakeOn?.[32]).toBe(1);
    const disclosure = rows.find((row) => row[0] === 'Issue disclosure' && row[3] === 'post_take_on_purchase');
    expect(disclosure?.[15]).toBe('The import is a snapshot as at 2026-02-28; these assets did not exist at that date and were not imported: New monitor (purchased 2026-05-01, R3 200.00).');
  });

  it('has no editAs, no customHeight, a default row height on every sheet and no unscoped filter name', async () => {
    const zip = await JSZip.loadAsync(finished);
    const parts = Object.keys(zip.files);
    const drawings = parts.filter((name) => /^xl\/drawings\/[^/]+\.xml$/.test(name));
    expect(drawings.length).toBeGreaterThan(0);
    for (const name of drawings) expect(await zip.file(name)!.async('string')).not.toMatch(/editAs=/);
    const sheets = parts.filter((name) => /^xl\/worksheets\/[^/]+\.xml$/.test(name));
    expect(sheets.length).toBe(XLSX.read(finished, { type: 'buffer' }).SheetNames.length);
    for (const name of sheets) {
      const xml = await zip.file(name)!.async('string');
      const format = /<sheetFormatPr\b[^>]*>/.exec(xml)?.[0];
      expect(format).toMatch(/defaultRowHeight="/);
      expect(format).not.toMatch(/customHeight=/);
    }
    const book = await zip.file('xl/workbook.xml')!.async('string');
    for (const tag of book.match(/<definedName\b[^>]*>/g) ?? []) {
      if (tag.includes('_xlnm._FilterDatabase')) expect(tag).toMatch(/localSheetId=/);
    }
  });
});

describe('a reconciliation off balance', () => {
  it('writes the FAIL lines when a row is accounted for twice or not at all', () => {
    const { reconciliation } = result;
    const doubled = { ...reconciliation, entries: [...reconciliation.entries, reconciliation.entries[0]!], balanced: false, unaccountedRowIds: ['Computers_5'] };
    const rows = importSummaryRows({ reconciliation: doubled, issueGroups: [], decisionRows: [] });
    expect(rows.find((row) => String(row[0]).startsWith('CHECK'))?.[3]).toBe(CHECK_FAIL);
    expect(rows.find((row) => row[0] === 'Computers' && String(row[8]).startsWith('FAIL'))?.[8]).toBe(TIE_OUT_FAIL);
    const readiness = readinessSummary({
      rows: ROWS, issueGroups: [], sheetReviews: [{ rowCount: ROWS.length }], requireReviewedForExport: true, rowsReadyForNormalImport: 5, rowsBlockedByNormalImport: 1,
    });
    const metrics = summaryRows(readiness, { rows: ROWS, reconciliation: doubled, postTakeOnCount: 0 });
    expect(metrics.at(-1)).toEqual({ metric: 'RECONCILIATION FAILURE — unaccounted source rows', value: 1,
      note: 'The output does not account for every source row. Do not import this template; report this to support.' });
    const exceptions = exceptionRows({ issueGroups: [], acknowledgedIssueIds: new Set(), blocked: [], postTakeOn: [], reconciliation: doubled });
    expect(exceptions.map((x) => [x.issueType, x.title])).toEqual([['reconciliation_failure', 'RECONCILIATION FAILURE — source rows unaccounted for']]);
  });

  it('is found by the builder itself when the class sheets do not hold the written rows', () => {
    const shadow = [...ROWS, { ...ROWS[0]! }];
    const built = buildCleanWorkbook(shadow, INPUTS);
    expect(built.reconciliation.balanced).toBe(false);
    expect(built.reconciliation.unaccountedRowIds).toEqual(['Computers_5']);
    const summary = table(built.workbook, 'Import Summary');
    expect(summary.find((row) => String(row[0]).startsWith('CHECK'))?.[3]).toBe(CHECK_FAIL);
    expect(summary.find((row) => row[0] === 'Computers' && String(row[8]).startsWith('FAIL'))?.[8]).toBe(TIE_OUT_FAIL);
  });
});
