import { describe, expect, it } from 'vitest';
import { assetRow, deepFreeze, type RowSpec } from '../disposalTestRows.ts';
import { BLOCKED_MESSAGE, GUIDED_MESSAGE, importSafety } from '../importSafety.ts';
import type { StagedRow } from '../stagedRow.ts';
import { item } from './gateTestData.ts';
import {
  CLEAR_SENTENCE, FOCUSED_SENTENCE, HIDDEN_SENTENCE, readinessSentence, REJECTED_SENTENCE,
} from './readinessSentence.ts';
import { type ReadinessOptions, readinessSummary } from './readinessSummary.ts';

const TAKE_ON = '2026-02-28';
const HIGH = (signals: string[] = []) => ({ band: 'high' as const, score: 80, reasons: [], signals });

function row(spec: Partial<RowSpec> & { row: number }, extra: Partial<StagedRow> = {}): StagedRow {
  return { ...assetRow({ description: `Asset ${spec.row}`, cost: 10_000, purchaseDate: '2024-01-10',
    assetClass: 'Computer', ...spec }), ...extra };
}
const nonAsset = (n: number, rowType: StagedRow['rowType'], text: string, extra: Partial<StagedRow> = {}) =>
  row({ row: n, rowType, status: 'excluded', assetClass: null, description: text, cost: undefined }, { rawRow: { value: text }, ...extra });

describe('readiness sentence', () => {
  const safe = importSafety([{ ready: true, unclassified: false }], []);
  it.each([
    ['automatic import blocked', { normalImportRejected: 3, focusedItems: 2, hiddenItems: 1 },
      importSafety([{ ready: false, unclassified: true }], []), BLOCKED_MESSAGE],
    ['guided import required', { normalImportRejected: 3, focusedItems: 2, hiddenItems: 1 },
      importSafety([{ ready: true, unclassified: false }], ['FAR']), GUIDED_MESSAGE],
    ['the normal import rejects rows', { normalImportRejected: 1, focusedItems: 2, hiddenItems: 1 }, safe, REJECTED_SENTENCE],
    ['Focused Review has items', { normalImportRejected: 0, focusedItems: 2, hiddenItems: 1 }, safe, FOCUSED_SENTENCE],
    ['only hidden items remain', { normalImportRejected: 0, focusedItems: 0, hiddenItems: 1 }, safe, HIDDEN_SENTENCE],
    ['nothing is left', { normalImportRejected: 0, focusedItems: 0, hiddenItems: 0 }, safe, CLEAR_SENTENCE],
  ])('%s', (_name, counts, safety, sentence) => {
    expect(readinessSentence(deepFreeze(counts), deepFreeze(safety))).toBe(sentence);
  });

  it('reads the five sentences as the screen shows them', () => {
    expect([REJECTED_SENTENCE, FOCUSED_SENTENCE, HIDDEN_SENTENCE, CLEAR_SENTENCE]).toEqual([
      'Some active assets would be rejected by the normal importer. Review the blocked rows before downloading.',
      'Review the focused items above before relying on the clean template.',
      'Only optional/comprehensive review items remain hidden. They do not block the clean template.',
      'Focused Review is clear. You can download the clean template, but Comprehensive Review remains available for optional checks.',
    ]);
  });
});

describe('readiness summary', () => {
  // One row per path into a category.
  const rows: [StagedRow, string][] = [
    [row({ row: 2 }), 'active_take_on'],
    [row({ row: 3, cost: 0.5, carryingAmount: 0, disposalEvidence: HIGH(['status_flag_full_disposal']) }), 'fully_disposed'],
    [nonAsset(4, 'zero_value_non_asset', 'Printer scrapped', { reviewReason: 'Excluded fully scrapped asset with no remaining take-on cost.' }), 'fully_disposed'],
    [nonAsset(5, 'class_heading', 'Disposals'), 'heading_blank_total_control'],
    [nonAsset(6, 'blank', ''), 'heading_blank_total_control'],
    [row({ row: 7, description: 'Grand total', cost: 90_000 }), 'heading_blank_total_control'],
    [row({ row: 8, possibleDisposalPairId: 'disposal_pair_1', disposalPairRole: 'positive' }), 'fully_disposed'],
    [row({ row: 9, cost: -10_000, possibleDisposalPairId: 'disposal_pair_1', disposalPairRole: 'negative' }), 'fully_disposed'],
    [row({ row: 10, description: 'Transfer to Head Office' }), 'genuine_unresolved'],
    [row({ row: 11, disposalDate: '2025-05-01' }), 'fully_disposed'],
    [row({ row: 12, status: 'needs_review', disposalEvidence: HIGH() }, { needsReview: true }), 'genuine_unresolved'],
    [row({ row: 13, status: 'ready', disposalEvidence: HIGH(['status_flag_partial_disposal']) }), 'active_take_on'],
    [row({ row: 14, status: 'unclassified', assetClass: null }, { needsReview: true }), 'genuine_unresolved'],
    [row({ row: 15, disposalDate: '2026-06-30' }), 'active_take_on'],
  ];
  const options: ReadinessOptions = deepFreeze({
    rows: rows.map(([staged]) => staged),
    issueGroups: [
      item('duplicate_asset', ['FAR_2', 'FAR_13'], { severity: 'high' }),
      item('financial_reconciliation', ['FAR_2'], { severity: 'medium' }),
      item('suspicious_useful_life', ['FAR_2'], { severity: 'high' }),
      item('fully_depreciated_blank_life', ['FAR_2', 'FAR_15'], { severity: 'info' }),
    ],
    sheetReviews: [{ rowCount: 14 }, { rowCount: 3 }],
    disposalOverrides: [{ pairId: 'disposal_pair_1', status: 'confirmed_disposal' }],
    anomalyDecisions: [{ rowId: 'FAR_10', reason: 'transfer_or_reclassification', note: 'Moved' }],
    confirmedTakeOnDate: TAKE_ON,
  });
  const summary = readinessSummary(options);

  it.each(rows.map(([staged, category]) => [staged.id, category]))('puts %s among %s', (id, category) => {
    expect(summary.categories[id]).toBe(category);
  });

  it('counts rows and items', () => {
    expect(summary).toMatchObject({
      rowsScanned: 17, assetRowsFound: 12, activeTakeOnAssets: 3, fullyDisposedOrScrapped: 5,
      partialDisposalsRetained: 1, blankRows: 1, headingRows: 1, totalControlRows: 1, zeroValueRows: 1,
      otherNonAssetRows: 0, genuineUnresolved: 3, timingUndetermined: 0, rowsNeedingReview: 2, rowsExcluded: 0,
      disposalRows: 5, anomalyRows: 1, duplicateOrSplitWarnings: 1, financialWarnings: 1, depreciationWarnings: 1,
      fullyDepreciatedBlankLife: 2, itemsBySeverity: { high: 2, medium: 1, low: 0, info: 1 },
      normalImportAccepted: 0, normalImportRejected: 0,
    });
  });

  it('counts the items each review mode shows and reads the sentence from them', () => {
    // Focused: the open duplicate, the medium financial and the high life items; the info item is hidden.
    expect(summary).toMatchObject({ focusedItems: 3, comprehensiveItems: 4, hiddenItems: 1 });
    const safe = importSafety([{ ready: true, unclassified: false }], []);
    expect(readinessSentence(summary, safe)).toBe(FOCUSED_SENTENCE);
    const hiddenOnly = readinessSummary({ ...options, issueGroups: [options.issueGroups[3]] });
    expect(readinessSentence(hiddenOnly, safe)).toBe(HIDDEN_SENTENCE);
    expect(readinessSentence(readinessSummary({ ...options, issueGroups: [] }), safe)).toBe(CLEAR_SENTENCE);
  });

  it('leaves a disposal date waiting on the take-on date undetermined', () => {
    const waiting = readinessSummary({ ...options, confirmedTakeOnDate: null });
    expect(waiting.categories.FAR_11).toBe('disposal_timing_undetermined');
    expect(waiting.timingUndetermined).toBe(2);
  });

  it('reads the rows ready for the template from the normal import once the workbook is built', () => {
    const built = readinessSummary({ ...options, rowsReadyForNormalImport: 2, rowsBlockedByNormalImport: 1 });
    expect(built).toMatchObject({ rowsReadyForTemplate: 2, normalImportAccepted: 2, normalImportRejected: 1 });
    expect(summary.rowsReadyForTemplate).toBe(2);
  });
});
