import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { CLEAR_SENTENCE, FOCUSED_SENTENCE, HIDDEN_SENTENCE } from '../gates/readinessSentence.ts';
import { BLOCKED_MESSAGE, BLOCKED_TITLE } from '../importSafety.ts';
import { applyReviewAction, type ReviewAction } from '../review/decisionActions.ts';
import { reviewStateFromScan, type ReviewState } from '../review/reviewState.ts';
import { scan } from '../scan.ts';
import type { ScanResult } from '../scanTypes.ts';
import { reviewFigures, reviewItems, shownImportSafety } from './reviewFigures.ts';

const TAKE_ON = '2026-02-28';

async function scanned(name: string): Promise<ScanResult> {
  return scan(new Uint8Array(readFileSync(join(__dirname, '../fixtures', name))), name);
}

const figures = (result: ScanResult, state: ReviewState) =>
  reviewFigures(state, reviewItems(state, result.sheetReviews, TAKE_ON), result.sheetReviews, result.importSafety, TAKE_ON);

const after = (state: ReviewState, ...actions: ReviewAction[]) => actions.reduce((current, action) => applyReviewAction(current, action).state, state);

describe('review figures of scanned registers', () => {
  it.each([
    ['messy-multi-class.xlsx', 4, FOCUSED_SENTENCE],
    ['messy-section-headings.xlsx', 3, CLEAR_SENTENCE],
    ['messy-section-rows.xlsx', 4, HIDDEN_SENTENCE],
    ['messy-year-families.xlsx', 0, BLOCKED_MESSAGE],
  ])('%s writes %i rows and reads "%s"', async (name, written, sentence) => {
    const result = await scanned(name);
    expect(figures(result, reviewStateFromScan(result))).toEqual({ writtenRows: written, readinessSentence: sentence });
  });

  it('shows the safety message only when the register needs the guided import', async () => {
    expect(shownImportSafety((await scanned('messy-year-families.xlsx')).importSafety)).toEqual({ title: BLOCKED_TITLE, message: BLOCKED_MESSAGE });
    expect(shownImportSafety((await scanned('messy-multi-class.xlsx')).importSafety)).toBeNull();
  });

  it('follows sheet exclusions and review ticks', async () => {
    const result = await scanned('messy-multi-class.xlsx');
    const initial = reviewStateFromScan(result);
    const vehicles = initial.rows.filter((row) => row.sourceSheet === 'Vehicles' && row.rowType === 'asset' && row.reviewedForExport);
    expect(vehicles.length).toBeGreaterThan(0);
    const vehicleItems = (state: ReviewState) => reviewItems(state, result.sheetReviews, TAKE_ON)
      .filter((item) => item.sheetName === 'Vehicles' || item.sourceSheetNames?.includes('Vehicles')).length;
    expect(vehicleItems(initial)).toBeGreaterThan(0);

    const withoutVehicles = after(initial, { kind: 'set_sheet_included', sheetName: 'Vehicles', included: false });
    expect(figures(result, withoutVehicles).writtenRows).toBe(4 - vehicles.length);
    expect(vehicleItems(withoutVehicles)).toBe(0);
    const back = after(withoutVehicles, { kind: 'set_sheet_included', sheetName: 'Vehicles', included: true });
    expect(figures(result, back).writtenRows).toBe(4);

    // An unticked row stays off the class sheets: the page asks for reviewed rows only.
    const unticked = after(initial, { kind: 'toggle_reviewed', rowId: vehicles[0].id });
    expect(figures(result, unticked).writtenRows).toBe(3);
  });

  it('writes a row once its class is confirmed', async () => {
    const result = await scanned('messy-class-tabs.xlsx');
    const initial = reviewStateFromScan(result);
    const unclassified = initial.rows.find((row) => row.rowType === 'asset' && row.status === 'unclassified')!;
    const before = figures(result, initial).writtenRows;
    const confirmed = after(initial, { kind: 'confirm_row_classes', choices: [{ rowId: unclassified.id, assetClass: 'Computer' }] });
    expect(confirmed.view.notice).toBe('Row assigned to Computer and recorded in Decisions.');
    expect(figures(result, confirmed).writtenRows).toBe(before + 1);
  });
});
