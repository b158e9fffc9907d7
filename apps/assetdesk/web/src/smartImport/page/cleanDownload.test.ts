import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { readImportWorkbook } from '../../import/readImportFile.ts';
import { SHEET_KEY } from '../../import/stagedRow.ts';
import { SMART_IMPORT_SHEETS } from '../../model/importColumns.ts';
import { recall, workbookKey, type MemoryStorage } from '../memory/decisionMemory.ts';
import { applyReviewAction } from '../review/decisionActions.ts';
import { reviewStateFromScan } from '../review/reviewState.ts';
import { scan } from '../scan.ts';
import type { ScanResult } from '../scanTypes.ts';
import { buildCleanWorkbook } from '../export/buildCleanWorkbook.ts';
import { canDownloadClean, cleanWorkbookBytes, cleanWorkbookInputs, rememberDownload } from './cleanDownload.ts';
import { reviewFigures, reviewItems } from './reviewFigures.ts';

const TAKE_ON = '2026-02-28';

const scanned = (name: string): Promise<ScanResult> => scan(new Uint8Array(readFileSync(join(__dirname, '../fixtures', name))), name);

describe('the download of the clean workbook from the page', () => {
  it('is allowed only for an unblocked scan of a named workbook with a confirmed date, a writable row and no save running', async () => {
    const messy = await scanned('messy-multi-class.xlsx');
    const state = reviewStateFromScan(messy);
    const blocked = await scanned('messy-year-families.xlsx');
    const noneReady = { ...state, rows: state.rows.map((row) => ({ ...row, status: 'needs_review' as const })) };
    expect([
      canDownloadClean('messy.xlsx', messy, state, TAKE_ON, false),
      canDownloadClean('messy.xlsx', messy, state, null, false),
      canDownloadClean('messy.xlsx', messy, state, TAKE_ON, true),
      canDownloadClean(null, messy, state, TAKE_ON, false),
      canDownloadClean('messy.xlsx', null, state, TAKE_ON, false),
      canDownloadClean('messy.xlsx', messy, noneReady, TAKE_ON, false),
      canDownloadClean('far.xlsx', blocked, reviewStateFromScan(blocked), TAKE_ON, false),
    ]).toEqual([true, false, false, false, false, false, false]);
  });

  it('builds from the review state: every row the gates let through is written or named as blocked, and the normal import reads the written ones', async () => {
    const multi = await scanned('messy-multi-class.xlsx');
    const headings = await scanned('messy-section-headings.xlsx');
    // The register carries no useful lives; the user gives each row one.
    const scannedState = reviewStateFromScan(multi);
    const changes = scannedState.rows.map((row) => ({ rowId: row.id, usefulLife: 5, reading: 'months' as const, sourceHeader: 'Life', sourceValue: '60' }));
    const start = applyReviewAction(scannedState, { kind: 'convert_lives', title: 'Lives', assetClass: 'All', changes }).state;
    // A sheet excluded after the scan leaves the workbook with its rows.
    const excluded = applyReviewAction(start, { kind: 'set_sheet_included', sheetName: 'Vehicles', included: false }).state;
    const cases = [[multi, start, 4], [multi, excluded, 2], [headings, reviewStateFromScan(headings), 3]] as const;
    const written: number[] = [];
    for (const [result, state, gated] of cases) {
      const items = reviewItems(state, result.sheetReviews, TAKE_ON);
      expect(reviewFigures(state, items, result.sheetReviews, result.importSafety, TAKE_ON).writtenRows).toBe(gated);
      const built = buildCleanWorkbook(state.rows, cleanWorkbookInputs(state, items, result, 'messy.xlsx', TAKE_ON, '2026-03-01'));
      expect(built.reconciliation.balanced).toBe(true);
      expect(built.exportedRowCount + built.blockedByNormalImport).toBe(gated);
      const bytes = await cleanWorkbookBytes(state, items, result, 'messy.xlsx', TAKE_ON, '2026-03-01');
      const read = readImportWorkbook(bytes, [], null, 'strict');
      expect(read.rows.filter((row) => row.errors.length > 0)).toEqual([]);
      expect(read.rows).toHaveLength(built.exportedRowCount);
      const reviewSheets = new Set<string>(Object.values(SMART_IMPORT_SHEETS));
      expect(read.rows.filter((row) => reviewSheets.has(row.raw[SHEET_KEY] ?? ''))).toEqual([]);
      written.push(read.rows.length);
    }
    expect(written).toEqual([2, 2, 0]);
  });

  it('remembers the decisions under the workbook key of every scanned sheet, and a failing storage stops nothing', async () => {
    const result = await scanned('messy-multi-class.xlsx');
    const state = reviewStateFromScan(result);
    const stored = new Map<string, string>();
    const storage: MemoryStorage = { read: (key) => stored.get(key) ?? null, write: (key, text) => void stored.set(key, text), remove: (key) => void stored.delete(key) };
    rememberDownload('messy.xlsx', result, state, TAKE_ON, new Date('2026-03-01T08:00:00Z'), storage);
    const key = workbookKey('messy.xlsx', result.sheetReviews.map((review) => review.sheetName));
    expect(key.split('\u0000')).toHaveLength(5);
    expect(recall(storage, key)).toMatchObject({
      savedAt: '2026-03-01T08:00:00.000Z', confirmedTakeOnDate: TAKE_ON, excludedSheets: [], sheetClassDecisions: state.decisions.sheetClassDecisions,
    });
    const broken: MemoryStorage = { read: () => null, write: () => { throw new Error('quota'); }, remove: () => undefined };
    expect(() => rememberDownload('messy.xlsx', result, state, TAKE_ON, new Date(), broken)).not.toThrow();
  });
});
