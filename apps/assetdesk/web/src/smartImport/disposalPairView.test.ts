import { describe, expect, it } from 'vitest';
import { withPairOverrides, type DisposalPairOverride } from './disposalDecisions.ts';
import { findDisposalPairs } from './disposalPairs.ts';
import {
  confirmHighConfidencePairs, exportPairStatus, filterPairViews, leaveUnreviewedPairsUnresolved, pairCancels, pairConfidence,
  pairViews, reviewTotals, NON_CANCELLING_PAIR_NOTE,
} from './disposalPairView.ts';
import { assetRow, deepFreeze, type RowSpec } from './disposalTestRows.ts';

function viewsOf(specs: RowSpec[], overrides: DisposalPairOverride[] = []) {
  const { rows, disposalPairs } = findDisposalPairs(specs.map(assetRow));
  return pairViews(deepFreeze(rows), deepFreeze(disposalPairs), deepFreeze(overrides));
}

describe('pair confidence', () => {
  it.each<[number, number | undefined, boolean, string]>([
    [10_000, -9_960, true, 'tolerance of 10,000 is 50'],
    [10_000, -9_940, false, 'net 60 is past 50'],
    [100, -99.2, true, 'small costs have a tolerance of 1'],
    [100, -98.9, false, 'net 1.10 is past 1'],
    [10_000, undefined, false, 'a missing side counts as 0'],
  ])('+%d and %d cancel: %s (%s)', (positive, negative, cancels) => {
    expect(pairCancels(positive, negative)).toBe(cancels);
  });

  it.each<[string, string[], boolean, string]>([
    ['identified, cancelling, three supporting items', ['same Asset ID', 'same description', 'same class', 'same sheet', 'same cost amount but opposite sign'], true, 'high'],
    ['description and sheet do not support', ['same description', 'same acquisition date', 'same sheet', 'nearby row position'], true, 'medium'],
    ['the adjacent contra identifies', ['adjacent contra row directly beneath the asset', 'disposal wording on the contra row', 'same cost amount but opposite sign', 'same sheet'], true, 'high'],
    ['identified and cancelling with little else', ['same Asset ID', 'same sheet'], true, 'medium'],
    ['not cancelling but three items', ['same Asset ID', 'same class', 'same sheet'], false, 'medium'],
    ['not cancelling, two items', ['same Asset ID', 'same sheet'], false, 'low'],
  ])('%s', (_, evidence, cancels, confidence) => {
    expect(pairConfidence(evidence, cancels)).toBe(confidence);
  });
});

describe('pair views', () => {
  const register: RowSpec[] = [
    { row: 2, referenceCode: 'FA-1', description: 'Forklift', cost: 10_000, accDepreciationAtTakeOn: 4_000, purchaseDate: '2019-03-01' },
    { row: 3, referenceCode: 'FA-2', description: 'Lathe', cost: 10_000 },
    { sheet: 'Disposals', row: 4, referenceCode: 'FA-1', description: 'Forklift sold', cost: -9_960, accDepreciationAtTakeOn: -4_000, purchaseDate: '2019-03-01' },
    { sheet: 'Disposals', row: 5, referenceCode: 'FA-2', description: 'Lathe scrapped', cost: -9_940 },
  ];

  it('shows both rows side by side with their net effect', () => {
    const { pairs } = viewsOf(register);
    expect(pairs.map((view) => [view.pairId, view.sourceSheet, view.assetCode, view.positiveCost, view.negativeCost,
      view.netCostEffect, view.netAccDepEffect, view.confidence, view.cancelsToZero, view.note, view.status])).toEqual([
      ['disposal_pair_1', 'FAR / Disposals', 'FA-1', 10_000, -9_960, 40, 0, 'high', true, undefined, 'unreviewed'],
      ['disposal_pair_2', 'FAR / Disposals', 'FA-2', 10_000, -9_940, 60, undefined, 'low', false, NON_CANCELLING_PAIR_NOTE, 'unreviewed'],
    ]);
    expect(pairs[0]).toMatchObject({ positiveDescription: 'Forklift', negativeDescription: 'Forklift sold', positiveAccDep: 4_000, negativeAccDep: -4_000 });
    expect(pairs[0]!.matchReasons).toEqual(['same Asset ID', 'same acquisition date', 'same class']);
    expect('netAccDepEffect' in pairs[1]!).toBe(false);
  });

  it('sums the pairs, with accumulated depreciation only when a pair carries it', () => {
    expect(viewsOf(register).summary).toEqual({
      pairs: 2, highConfidencePairs: 1, otherPairs: 1, totalPositiveCost: 20_000, totalNegativeCost: -19_900, netCost: 100,
      totalPositiveAccDep: 4_000, totalNegativeAccDep: -4_000, netAccDep: 0,
    });
    expect(viewsOf(register.filter((spec) => spec.referenceCode === 'FA-2')).summary).toEqual({
      pairs: 1, highConfidencePairs: 0, otherPairs: 1, totalPositiveCost: 10_000, totalNegativeCost: -9_940, netCost: 60,
    });
  });

  it('leaves out a pair whose rows are not staged', () => {
    const { rows, disposalPairs } = findDisposalPairs(register.map(assetRow));
    expect(pairViews(rows.filter((row) => row.sourceSheet === 'FAR'), disposalPairs, []).pairs).toEqual([]);
  });

  it('takes the status from the last override of each pair, and counts the review', () => {
    const overrides = withPairOverrides(
      [{ pairId: 'disposal_pair_1', status: 'unresolved' }],
      [{ pairId: 'disposal_pair_1', status: 'confirmed_disposal' }],
    );
    const { pairs } = viewsOf(register, overrides);
    expect(pairs.map((view) => view.status)).toEqual(['confirmed_disposal', 'unreviewed']);
    expect(reviewTotals(pairs)).toEqual({
      totalPairs: 2, confirmedDisposals: 1, remainingToReview: 1, unresolved: 0, highConfidenceCancelling: 1, netCost: 100, netAccDep: 0,
    });
    expect(exportPairStatus('unreviewed')).toBe('unresolved');
    expect(exportPairStatus('not_disposal')).toBe('not_disposal');
  });

  it.each([
    ['confirmed', ['disposal_pair_1']], ['not_disposal', ['disposal_pair_3']], ['unresolved', ['disposal_pair_2']],
    ['all', ['disposal_pair_1', 'disposal_pair_2', 'disposal_pair_3', 'disposal_pair_4']], ['needs_review', ['disposal_pair_4']],
    ['anything else', ['disposal_pair_4']],
  ])('the %s filter', (filter, expected) => {
    const specs: RowSpec[] = [1, 2, 3, 4].flatMap((n) => [
      { row: n, referenceCode: `R${n}`, cost: 100 }, { row: 20 + n, referenceCode: `R${n}`, cost: -100 },
    ]);
    const { pairs } = viewsOf(specs, [
      { pairId: 'disposal_pair_1', status: 'confirmed_disposal' }, { pairId: 'disposal_pair_2', status: 'unresolved' },
      { pairId: 'disposal_pair_3', status: 'not_disposal' },
    ]);
    expect(filterPairViews(pairs, filter).map((view) => view.pairId)).toEqual(expected);
  });

  it('bulk: confirms every high-confidence pair that cancels, leaves every unreviewed one unresolved', () => {
    const { pairs } = viewsOf(register);
    expect(confirmHighConfidencePairs(pairs)).toEqual([{ pairId: 'disposal_pair_1', status: 'confirmed_disposal' }]);
    const decided = viewsOf(register, [{ pairId: 'disposal_pair_1', status: 'not_disposal' }]).pairs;
    expect(leaveUnreviewedPairsUnresolved(decided)).toEqual([{ pairId: 'disposal_pair_2', status: 'unresolved' }]);
  });
});
