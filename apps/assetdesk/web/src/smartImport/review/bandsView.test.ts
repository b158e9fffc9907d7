// The review bands as the screen shows them, worked out from registers as the scan
// stages them from the committed messy workbooks, and from the small review state.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { deepFreeze } from '../testRows.ts';
import { MESSY_WORKBOOKS } from '../fixtures/messyWorkbooks.ts';
import { importSafety } from '../importSafety.ts';
import type { IssueGroup } from '../issueGroup.ts';
import { reviewItems } from '../page/reviewFigures.ts';
import { scan } from '../scan.ts';
import type { ScanResult } from '../scanTypes.ts';
import { bandsView, hiddenItemsSentence, reviewBandsData } from './bandsView.ts';
import { applyReviewAction, type ReviewAction } from './decisionActions.ts';
import { reviewStateFromScan, type ReviewMode, type ReviewState } from './reviewState.ts';
import { reviewTestState } from './reviewTestState.ts';

const TAKE_ON = '2026-02-28';

async function scanned(fileName: string): Promise<ScanResult> {
  const book = MESSY_WORKBOOKS.find((candidate) => candidate.fileName === fileName)!;
  const bytes = new Uint8Array(readFileSync(join(__dirname, '..', 'fixtures', fileName)));
  return deepFreeze(await scan(bytes, fileName, { classRowModes: book.classRowModes }));
}

/** The screen's view of the bands in one mode, as the page works it out after every decision. */
function shown(result: ScanResult, state: ReviewState, mode: ReviewMode) {
  const items = reviewItems(state, result.sheetReviews, TAKE_ON);
  const data = reviewBandsData(state, items, result, TAKE_ON);
  return { items, view: bandsView(data, items, { ...state, view: { ...state.view, mode } }) };
}

const after = (state: ReviewState, ...actions: ReviewAction[]) => actions.reduce((current, action) => applyReviewAction(current, action).state, state);
const cardsOf = (cards: ReturnType<typeof bandsView>['check']) =>
  cards.map((card) => [card.item.id, card.statusPill, card.acknowledgedPill, card.reviewOnly, card.fixes.map((fix) => fix.fix.label)]);

describe('review bands of scanned registers', () => {
  it('splits a year-family register into a Must fix card, problem rows and a duplicate group to acknowledge', async () => {
    const result = await scanned('messy-year-families.xlsx');
    const initial = reviewStateFromScan(result);
    const { items, view } = shown(result, initial, 'focused');
    expect(items.map((item) => item.id)).toEqual(['FAR-missing-purchase-date', 'duplicate-possible_duplicate-FAR_2', 'FAR-ignored-columns']);
    expect(view).toMatchObject({
      empty: false, resolved: 0, total: 3, sheetOverrides: 0, hidden: 1, convertSheets: [], problemRowCount: 3, nothingToDecide: false,
      hiddenSentence: '1 optional review item is hidden. Switch to Comprehensive Review to inspect split-asset suggestions and informational warnings.',
    });
    expect(view.links.map((link) => link.label)).toEqual(['1 grouped red reason', '1 single red row', '1 duplicate acknowledgement']);
    const [missingDates] = view.mustFix;
    expect(view.mustFix).toHaveLength(1);
    expect(missingDates).toMatchObject({
      levelLabel: 'Blocking', statusPill: 'Blocks export until decided', acknowledgedPill: null, reviewOnly: false,
      rowsLine: '2 affected rows - FAR',
      reviewFix: { label: 'Review rows', action: 'review_rows' },
      narrative: { unchanged: 'If unchanged: 2 rows will NOT be imported.' },
    });
    expect(missingDates.fixes.map((fix) => [fix.fix.label, fix.tooltip])).toEqual([
      ['Include without purchase dates — pause depreciation and flag Register Health',
        'Import these assets without inventing dates. Future book depreciation stays paused and Register Health remains red until corrected.'],
      ['Move all to Anomaly List', 'Keep the rows traceable outside active class sheets.'],
    ]);
    // The informational columns item is hidden in Focused Review but may be ignored in bulk.
    expect(cardsOf(view.check)).toEqual([
      ['duplicate-possible_duplicate-FAR_2', 'Acknowledge this group to import', null, true, ['Accept warning and include these assets']],
    ]);
    expect(view.acceptable.map((item) => item.id)).toEqual(['duplicate-possible_duplicate-FAR_2']);
    expect(view.ignorable.map((item) => item.id)).toEqual(['FAR-ignored-columns']);

    const comprehensive = shown(result, initial, 'comprehensive').view;
    expect(comprehensive.hiddenSentence).toBeNull();
    expect(comprehensive.check.map((card) => [card.item.id, card.ignorable])).toEqual([
      ['duplicate-possible_duplicate-FAR_2', false], ['FAR-ignored-columns', true],
    ]);
    expect(comprehensive.check[1]).toMatchObject({ levelLabel: 'Informational', statusPill: 'Will import as shown', rowsLine: '0 affected rows - FAR' });

    // Accepting the warnings acknowledges the duplicate group: it leaves Focused Review and
    // shows accepted in Comprehensive Review, its accept fix gone; one row is still held by
    // the normal import's validation.
    const accepted = after(initial, { kind: 'accept_all', items: view.acceptable });
    expect(accepted.view.notice).toMatch(/^Accepted 1 warning group — values stay exactly as the register states\./);
    const focusedAfter = shown(result, accepted, 'focused').view;
    expect(focusedAfter.check).toEqual([]);
    expect(focusedAfter).toMatchObject({ resolved: 1, total: 3, acceptable: [] });
    expect(focusedAfter.links.map((link) => link.label)).toEqual(['1 grouped red reason', '1 single red row']);
    expect(cardsOf(shown(result, accepted, 'comprehensive').view.check)[0]).toEqual(
      ['duplicate-possible_duplicate-FAR_2', 'Warning itself imports; red reason still blocks', 'Accepted — red reason still blocks', true, []],
    );
  });

  it.each<[string, Partial<ReturnType<typeof bandsView>>, string[], Array<[string, number]>]>([
    // Class decisions are taken in the class sections: the sheet item is counted, not carded.
    ['messy-class-tabs.xlsx', { problemRowCount: 5, hidden: 0, hiddenSentence: null }, ['1 class decision', '1 grouped red reason', '2 single red rows'], [['Vehicles', 2]]],
    ['messy-section-headings.xlsx', { problemRowCount: 2 }, ['1 class decision', '2 single red rows'], [['Register', 3]]],
    ['messy-section-rows.xlsx', { problemRowCount: 7, hidden: 1 }, ['2 grouped red reasons', '1 single red row'], [['Register', 7]]],
  ])('%s', async (fileName, figures, links, structural) => {
    const result = await scanned(fileName);
    const state = reviewStateFromScan(result);
    const { items, view } = shown(result, state, 'focused');
    expect(view).toMatchObject(figures);
    expect(view.links.map((link) => link.label)).toEqual(links);
    const data = reviewBandsData(state, items, result, TAKE_ON);
    expect(data.bands.structuralGroups.map((group) => [group.sourceSheet, group.rows.length])).toEqual(structural);
    const carded = [...view.mustFix, ...view.check].map((card) => card.item.issueType);
    expect(carded).not.toContain('sheet_class_decision');
    // Every held-out row is listed once: problem rows, structural rows or a pending class label.
    const listed = data.bands.individualRows.length + data.bands.reasonGroups.reduce((n, group) => n + group.rows.length, 0)
      + data.bands.structuralGroups.reduce((n, group) => n + group.rows.length, 0) + data.bands.pendingSourceLabelRowCount;
    expect(listed).toBe(data.bands.mustFixRowIds.length);
  });

  it('moves an accepted class conflict to the Check band, still held by its red reason', async () => {
    const result = await scanned('messy-class-tabs.xlsx');
    const initial = reviewStateFromScan(result);
    const before = shown(result, initial, 'focused').view;
    const conflict = before.mustFix.find((card) => card.item.issueType === 'class_conflict')!;
    expect(conflict.fixes.map((fix) => fix.fix.label)).toEqual(['Keep the source class', 'Use Tolvar’s suggested class']);
    expect(before.check).toEqual([]);
    const kept = after(initial, {
      kind: 'acknowledge', item: { id: conflict.item.id, title: conflict.item.title, rowIds: conflict.item.affectedRowIds }, decision: 'Kept source class (Motor vehicles)', notice: 'Kept.',
    });
    const view = shown(result, kept, 'comprehensive').view;
    expect(view.mustFix.map((card) => card.item.issueType)).not.toContain('class_conflict');
    expect(cardsOf(view.check)).toEqual([
      [conflict.item.id, 'Warning itself imports; red reason still blocks', 'Accepted — red reason still blocks', false, ['Keep the source class', 'Use Tolvar’s suggested class']],
    ]);
    expect(view).toMatchObject({ resolved: 1, total: 2 });
  });
});

describe('bulk offers and the clear band', () => {
  const state = reviewTestState();
  const scanLike = { rows: state.rows, disposalPairs: state.disposalPairs, sheetReviews: [], importSafety: importSafety([{ ready: true, unclassified: false }], []) };
  const termsItem = (sheet: string): IssueGroup => ({
    id: `${sheet}-depreciation-terms`, issueType: 'depreciation_terms', severity: 'high', issueLevel: 'advisory', title: `${sheet} - Depreciation rate found`,
    description: '', sheetName: sheet, affectedRowIds: [], affectedRowCount: 0, acknowledged: false,
    suggestedFixes: [
      { id: `${sheet}-convert`, label: 'Convert dep rate to useful life', description: '', action: 'set_depreciation_treatment', depreciationTreatment: 'convert_rate_to_life', sheetName: sheet, columnIndex: 2 },
      { id: `${sheet}-review-column`, label: 'Review column', description: '', action: 'review_rows' },
    ],
  });

  it('offers the conversion of every sheet\'s rates with two or more sheets, and names the review button by its fix', () => {
    const items = [...reviewItems(state, [], TAKE_ON), termsItem('Computers'), termsItem('Vehicles')];
    const view = bandsView(reviewBandsData(state, items, scanLike, TAKE_ON), items, state);
    expect(view.convertSheets).toEqual(['Computers', 'Vehicles']);
    const byId = new Map([...view.mustFix, ...view.check].map((card) => [card.item.id, card]));
    expect(byId.get('Computers-depreciation-terms')?.reviewFix.label).toBe('Review rows');
    expect(byId.get('Computers-depreciation-terms')?.reviewFix.id).toBe('Computers-review-column');
    // A "keep" fix is the review: its button opens the dialog rather than accepting.
    expect(byId.get('possible-disposals')?.reviewFix).toMatchObject({ label: 'Review disposal-pair treatment', action: 'review_rows', id: 'keep-possible-disposals-as-review' });
    expect(byId.get('possible-disposals')?.fixes).toEqual([]);
    expect(byId.get('disposal-evidence')?.reviewFix.label).toBe('Review disposal treatment');

    const one = [...reviewItems(state, [], TAKE_ON), termsItem('Computers')];
    expect(bandsView(reviewBandsData(state, one, scanLike, TAKE_ON), one, state).convertSheets).toEqual([]);
  });

  it('says nothing needs a decision when no row is held back and only hidden items remain', () => {
    const ready = deepFreeze({ ...state, rows: state.rows.filter((row) => row.sourceSheet === 'Computers' && row.status === 'ready').map((row) => ({
      ...row, detectedClass: 'Computer', suggestedClass: 'Computer', values: { ...row.values, purchaseDate: '2022-01-01', usefulLife: 3 },
    })) });
    const info: IssueGroup = {
      id: 'Computers-ignored-columns', issueType: 'ignored_columns', severity: 'info', issueLevel: 'informational', title: 'Computers - Columns not imported',
      description: '', sheetName: 'Computers', affectedRowIds: [], affectedRowCount: 0, suggestedFixes: [], acknowledged: false,
    };
    const data = reviewBandsData(ready, [info], scanLike, TAKE_ON);
    expect(data.bands.mustFixRowIds).toEqual([]);
    const focused = bandsView(data, [info], ready);
    expect(focused).toMatchObject({ nothingToDecide: true, hidden: 1, hiddenSentence: hiddenItemsSentence(1), mustFix: [], check: [] });
    const comprehensive = bandsView(data, [info], { ...ready, view: { ...ready.view, mode: 'comprehensive' } });
    expect(comprehensive).toMatchObject({ nothingToDecide: false, hiddenSentence: null });
    expect(comprehensive.check.map((card) => card.acknowledgedPill)).toEqual([null]);
    expect(hiddenItemsSentence(2)).toBe('2 optional review items are hidden. Switch to Comprehensive Review to inspect split-asset suggestions and informational warnings.');
    expect(bandsView(reviewBandsData(ready, [], scanLike, TAKE_ON), [], ready).empty).toBe(true);
  });
});
