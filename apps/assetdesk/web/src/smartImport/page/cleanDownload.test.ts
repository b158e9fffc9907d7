import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import * as XLSX from 'xlsx';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { excelJsWorkbook } from '../../import/testWorkbooks.ts';
import { readImportWorkbook } from '../../import/readImportFile.ts';
import { SHEET_KEY } from '../../import/stagedRow.ts';
import { SMART_IMPORT_SHEETS } from '../../model/importColumns.ts';
import { recall, workbookKey, type MemoryStorage } from '../memory/decisionMemory.ts';
import { applyReviewAction } from '../review/decisionActions.ts';
import { rederiveRows } from '../review/rederiveRows.ts';
import { reviewStateFromScan, type ReviewState } from '../review/reviewState.ts';
import { scan } from '../scan.ts';
import type { ScanResult } from '../scanTypes.ts';
import { buildCleanWorkbook } from '../export/buildCleanWorkbook.ts';
import { canDownloadClean, cleanWorkbookBytes, cleanWorkbookInputs, rememberDownload } from './cleanDownload.ts';
import { reviewFigures, reviewItems } from './reviewFigures.ts';

const TAKE_ON = '2026-02-28';

const after = (state: ReviewState, ...actions: Parameters<typeof applyReviewAction>[1][]) =>
  actions.reduce((current, action) => applyReviewAction(current, action).state, state);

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
      const built = buildCleanWorkbook(state.rows, cleanWorkbookInputs(state, items, result, 'messy.xlsx', TAKE_ON, '2026-03-01'));
      expect(built.reconciliation.balanced).toBe(true);
      expect(built.exportedRowCount + built.blockedByNormalImport).toBe(gated);
      // The screen counts what the file holds.
      expect(reviewFigures(state, items, result, TAKE_ON).writtenRows).toBe(built.exportedRowCount);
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

describe('the clean workbook holds the rows as the review derived them', () => {
  let folder: string;
  beforeAll(() => {
    folder = mkdtempSync(join(tmpdir(), 'assetdesk-clean-download-'));
  });
  afterAll(() => rmSync(folder, { recursive: true, force: true }));

  // A register whose "Life" column holds months; C-002's carrying amount disagrees with cost less depreciation.
  async function lifeRegister(): Promise<ScanResult> {
    const path = join(folder, 'lives.xlsx');
    writeFileSync(path, await excelJsWorkbook([{
      name: 'Computers',
      rows: [
        ['Asset no', 'Description', 'Purchase date', 'Cost', 'Acc dep', 'NBV', 'Life'],
        ['C-001', 'Dell laptop', { date: '2022-03-15' }, 18500, 12333.33, 6166.67, 36],
        ['C-002', 'HP printer', { date: '2023-07-01' }, 4200, 933.33, 3000, 24],
      ],
    }]));
    return scan(new Uint8Array(readFileSync(path)), 'lives.xlsx');
  }

  async function writtenComputers(state: ReviewState, result: ScanResult): Promise<{ lives: Record<string, unknown>; decisions: unknown[][] }> {
    const items = reviewItems(state, result.sheetReviews, TAKE_ON);
    const path = join(folder, 'lives_tolvar_clean_template.xlsx');
    writeFileSync(path, await cleanWorkbookBytes(state, items, result, 'lives.xlsx', TAKE_ON, '2026-03-01'));
    const workbook = XLSX.read(readFileSync(path), { type: 'buffer' });
    const table = (name: string) => XLSX.utils.sheet_to_json<unknown[]>(workbook.Sheets[name]!, { header: 1, defval: null, raw: true });
    const computers = table('Computer');
    const life = computers[0]!.indexOf('Useful Life (years)');
    expect(life).toBeGreaterThan(0);
    return { lives: Object.fromEntries(computers.slice(1).map((row) => [row[0], row[life]])), decisions: table('Detail — Decisions') };
  }

  it('writes the lives converted after the sheet\'s depreciation treatment, and the basis note names the register\'s own carrying amount', async () => {
    const result = await lifeRegister();
    const lifeColumn = result.sheetMappings[0]!.columns.usefulLifeYears ?? 6;
    let state = after(reviewStateFromScan(result), { kind: 'set_depreciation_treatment', title: 'Useful life', sheetName: 'Computers', treatment: 'use_column', columnIndex: lifeColumn });
    const assets = state.rows.filter((row) => row.rowType === 'asset');
    expect(assets.map((row) => row.values.usefulLife)).toEqual([36, 24]);
    state = after(state, {
      kind: 'convert_lives', title: 'Lives in months', assetClass: 'Computer',
      changes: assets.map((row) => ({ rowId: row.id, usefulLife: row.values.usefulLife! / 12, reading: 'months' as const, sourceHeader: 'Life', sourceValue: String(row.values.usefulLife) })),
    });
    // A financial basis, taken as the review takes every decision: recorded, then the rows derived again.
    const printer = assets.find((row) => row.values.referenceCode === 'C-002')!;
    const decisions = { ...state.decisions, financialBases: [{ rowId: printer.id, basis: 'cost_and_acc_dep' as const }] };
    state = { ...state, decisions, rows: rederiveRows(state.rows, state.sheetMappings, decisions, false) };

    const written = await writtenComputers(state, result);
    expect(written.lives).toEqual({ 'C-001': 3, 'C-002': 2 });
    const notes = written.decisions.filter((row) => row.some((cell) => typeof cell === 'string' && cell.includes('Selected basis')));
    expect(notes).toHaveLength(1);
    expect(notes[0]![4]).toBe(`${printer.id}: Selected basis: cost (R4200.00) and accumulated depreciation (R933.33); derived carrying value R3266.67 (source carrying was R3000.00).`);
  });
});
