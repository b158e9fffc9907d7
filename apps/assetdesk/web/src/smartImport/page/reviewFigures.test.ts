import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { CLEAR_SENTENCE, FOCUSED_SENTENCE, HIDDEN_SENTENCE, REJECTED_SENTENCE } from '../gates/readinessSentence.ts';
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
  reviewFigures(state, reviewItems(state, result.sheetReviews, TAKE_ON), result, TAKE_ON);

const after = (state: ReviewState, ...actions: ReviewAction[]) => actions.reduce((current, action) => applyReviewAction(current, action).state, state);

/** The state with a useful life of five years on every asset row, as converted on the review screen. */
function withLives(state: ReviewState): ReviewState {
  const changes = state.rows.filter((row) => row.rowType === 'asset')
    .map((row) => ({ rowId: row.id, usefulLife: 5, reading: 'months' as const, sourceHeader: 'Life', sourceValue: '60' }));
  return after(state, { kind: 'convert_lives', title: 'Lives', assetClass: 'All', changes });
}

describe('review figures of scanned registers', () => {
  // As scanned the registers carry no useful lives: the normal import would refuse every
  // active row, so none is counted as written and the sentence says so.
  it.each([
    ['messy-multi-class.xlsx', 'as scanned', 0, REJECTED_SENTENCE],
    ['messy-section-headings.xlsx', 'as scanned', 0, REJECTED_SENTENCE],
    ['messy-section-rows.xlsx', 'as scanned', 0, REJECTED_SENTENCE],
    ['messy-year-families.xlsx', 'as scanned', 0, BLOCKED_MESSAGE],
    // Vehicles has no purchase dates, and two dates of the headings register cannot be read.
    ['messy-multi-class.xlsx', 'with lives', 2, REJECTED_SENTENCE],
    ['messy-section-headings.xlsx', 'with lives', 1, REJECTED_SENTENCE],
    ['messy-section-rows.xlsx', 'with lives', 4, HIDDEN_SENTENCE],
    ['messy-class-tabs.xlsx', 'with lives', 2, FOCUSED_SENTENCE],
  ])('%s %s writes %i rows and reads "%s"', async (name, lives, written, sentence) => {
    const result = await scanned(name);
    const state = reviewStateFromScan(result);
    expect(figures(result, lives === 'with lives' ? withLives(state) : state)).toEqual({ writtenRows: written, readinessSentence: sentence });
  });

  it('shows the safety message only when the register needs the guided import', async () => {
    expect(shownImportSafety((await scanned('messy-year-families.xlsx')).importSafety)).toEqual({ title: BLOCKED_TITLE, message: BLOCKED_MESSAGE });
    expect(shownImportSafety((await scanned('messy-multi-class.xlsx')).importSafety)).toBeNull();
  });

  it('follows sheet exclusions and review ticks', async () => {
    const result = await scanned('messy-multi-class.xlsx');
    const initial = withLives(reviewStateFromScan(result));
    const computers = initial.rows.filter((row) => row.sourceSheet === 'Computers' && row.rowType === 'asset' && row.reviewedForExport);
    expect(computers.length).toBe(2);
    expect(figures(result, initial).writtenRows).toBe(2);
    const sheetItems = (state: ReviewState) => reviewItems(state, result.sheetReviews, TAKE_ON)
      .filter((item) => item.sheetName === 'Vehicles' || item.sourceSheetNames?.includes('Vehicles')).length;
    expect(sheetItems(initial)).toBeGreaterThan(0);

    const withoutComputers = after(initial, { kind: 'set_sheet_included', sheetName: 'Computers', included: false });
    expect(figures(result, withoutComputers).writtenRows).toBe(0);
    const withoutVehicles = after(initial, { kind: 'set_sheet_included', sheetName: 'Vehicles', included: false });
    expect(sheetItems(withoutVehicles)).toBe(0);
    // Without the refused Vehicles rows nothing stands in the normal import's way.
    expect(figures(result, withoutVehicles)).toEqual({ writtenRows: 2, readinessSentence: CLEAR_SENTENCE });
    const back = after(withoutComputers, { kind: 'set_sheet_included', sheetName: 'Computers', included: true });
    expect(figures(result, back).writtenRows).toBe(2);

    // An unticked row stays off the class sheets: the page asks for reviewed rows only.
    const unticked = after(initial, { kind: 'toggle_reviewed', rowId: computers[0].id });
    expect(figures(result, unticked).writtenRows).toBe(1);
  });

  it('writes a row once its class is confirmed', async () => {
    const result = await scanned('messy-class-tabs.xlsx');
    const initial = withLives(reviewStateFromScan(result));
    const unclassified = initial.rows.find((row) => row.rowType === 'asset' && row.status === 'unclassified')!;
    const before = figures(result, initial).writtenRows;
    const confirmed = after(initial, { kind: 'confirm_row_classes', choices: [{ rowId: unclassified.id, assetClass: 'Computer' }] });
    expect(confirmed.view.notice).toBe('Row assigned to Computer and recorded in Decisions.');
    expect(figures(result, confirmed).writtenRows).toBe(before + 1);
  });
});
