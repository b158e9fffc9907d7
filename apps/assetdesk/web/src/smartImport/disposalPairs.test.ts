import { describe, expect, it } from 'vitest';
import { findDisposalPairs } from './disposalPairs.ts';
import { assetRow, deepFreeze, type RowSpec } from './disposalTestRows.ts';

const pairsOf = (specs: RowSpec[]) => findDisposalPairs(deepFreeze(specs.map(assetRow)));
const brief = (specs: RowSpec[]) => pairsOf(specs).disposalPairs.map((pair) => [pair.positiveRowId, pair.negativeRowId]);

describe('disposal pairs', () => {
  it.each<[string, RowSpec[], string[][]]>([
    ['a reference and the sheet are enough', [
      { row: 2, referenceCode: 'FA-01', description: 'Forklift', cost: 80_000, assetClass: 'Machinery' },
      { row: 40, referenceCode: 'fa-01 ', description: 'Reversal', cost: -5_000, assetClass: 'Other PPE' },
    ], [['FAR_2', 'FAR_40']]],
    ['a description and the sheet are not', [
      { row: 2, description: 'Forklift', cost: 80_000, assetClass: 'Machinery' },
      { row: 40, description: 'Forklift', cost: -5_000, assetClass: 'Other PPE' },
    ], []],
    ['a description with two other items is', [
      { row: 2, description: 'Forklift', cost: 80_000, purchaseDate: '2020-01-01' },
      { row: 40, description: 'forklift.', cost: -5_000, purchaseDate: '2020-01-01', assetClass: 'Other PPE' },
    ], [['FAR_2', 'FAR_40']]],
    ['a serial across sheets with the same class', [
      { sheet: 'Vehicles', row: 5, serialOrRegistration: 'CA 123-456', description: 'Hilux', cost: 300_000, assetClass: 'Motor vehicles' },
      { sheet: 'Disposals', row: 3, serialOrRegistration: 'ca 123-456', description: 'Sold', cost: -300_000, assetClass: 'Motor vehicles' },
    ], [['Vehicles_5', 'Disposals_3']]],
    ['the richest match wins', [
      { row: 2, referenceCode: 'A1', description: 'Pump', cost: 9_000 },
      { row: 3, referenceCode: 'A1', description: 'Pump', cost: 10_000, purchaseDate: '2021-05-01' },
      { row: 30, referenceCode: 'A1', description: 'Pump', cost: -10_000, purchaseDate: '2021-05-01' },
    ], [['FAR_3', 'FAR_30']]],
    ['the first of equals wins, and a positive row pairs once', [
      { row: 2, referenceCode: 'A1', cost: 1_000 },
      { row: 3, referenceCode: 'A1', cost: 1_000 },
      { row: 20, referenceCode: 'A1', cost: -1_000 },
      { row: 21, referenceCode: 'A1', cost: -1_000 },
      { row: 22, referenceCode: 'A1', cost: -1_000 },
    ], [['FAR_2', 'FAR_20'], ['FAR_3', 'FAR_21']]],
    ['excluded rows never pair', [
      { row: 2, referenceCode: 'A1', cost: 1_000, status: 'excluded' },
      { row: 3, referenceCode: 'A1', cost: -1_000 },
    ], []],
    ['a "Scrapped" contra directly beneath its asset', [
      { row: 7, description: 'Compressor', cost: 12_500, accDepreciationAtTakeOn: 6_000 },
      { row: 8, description: 'Scrapped', cost: -12_500, accDepreciationAtTakeOn: -6_000, assetClass: null },
    ], [['FAR_7', 'FAR_8']]],
    ['not when the asset itself says scrapped', [
      { row: 7, description: 'Compressor scrapped', cost: 12_500 },
      { row: 8, description: 'Scrapped', cost: -12_500, assetClass: null },
    ], []],
    ['not when the contra sits two rows down', [
      { row: 6, description: 'Compressor', cost: 12_500 },
      { row: 8, description: 'Scrapped', cost: -12_500, assetClass: null },
    ], []],
    ['not when the costs do not cancel', [
      { row: 7, description: 'Compressor', cost: 12_500 },
      { row: 8, description: 'Scrapped', cost: -12_000, assetClass: null },
    ], []],
    ['not when the contra\'s accumulated depreciation does not cancel', [
      { row: 7, description: 'Compressor', cost: 12_500, accDepreciationAtTakeOn: 6_000 },
      { row: 8, description: 'Scrapped', cost: -12_500, accDepreciationAtTakeOn: -5_000, assetClass: null },
    ], []],
  ])('%s', (_, specs, expected) => {
    expect(brief(specs)).toEqual(expected);
  });

  it('numbers pairs in order of finding and marks both rows for review', () => {
    const { rows, disposalPairs } = pairsOf([
      { row: 2, referenceCode: 'B2', description: 'Lathe', cost: 40_000 },
      { row: 3, referenceCode: 'C3', description: 'Drill', cost: 3_000 },
      { row: 4, description: 'Ordinary', cost: 500 },
      { row: 10, referenceCode: 'C3', description: 'Drill sold', cost: -3_000 },
      { row: 11, referenceCode: 'B2', description: 'Lathe', cost: -40_000 },
    ]);
    expect(disposalPairs).toEqual([
      { id: 'disposal_pair_1', positiveRowId: 'FAR_3', negativeRowId: 'FAR_10',
        evidence: ['same Asset ID', 'same class', 'same sheet', 'same cost amount but opposite sign'] },
      { id: 'disposal_pair_2', positiveRowId: 'FAR_2', negativeRowId: 'FAR_11',
        evidence: ['same Asset ID', 'same description', 'same class', 'same sheet', 'same cost amount but opposite sign'] },
    ]);
    expect(rows.map((row) => [row.possibleDisposalPairId, row.disposalPairRole, row.status, row.reviewReason])).toEqual([
      ['disposal_pair_2', 'positive', 'needs_review', 'Possible disposal pair detected.'],
      ['disposal_pair_1', 'positive', 'needs_review', 'Possible disposal pair detected.'],
      [undefined, undefined, 'ready', ''],
      ['disposal_pair_1', 'negative', 'needs_review', 'Possible negative disposal row. Review before exporting.'],
      ['disposal_pair_2', 'negative', 'needs_review', 'Possible negative disposal row. Review before exporting.'],
    ]);
    expect(rows.filter((row) => row.possibleDisposalPairId).every((row) => row.needsReview)).toBe(true);
  });

  it('gives the adjacent contra its own evidence', () => {
    const { disposalPairs } = pairsOf([
      { row: 7, description: 'Compressor', cost: 12_500 },
      { row: 8, description: 'Scrapped', cost: -12_500, assetClass: null },
    ]);
    expect(disposalPairs[0]!.evidence).toEqual([
      'adjacent contra row directly beneath the asset', 'disposal wording on the contra row',
      'same cost amount but opposite sign', 'same sheet',
    ]);
  });

  it('lists location and nearby rows as evidence', () => {
    const { disposalPairs } = pairsOf([
      { row: 2, referenceCode: 'X', location: 'Depot', cost: 100 },
      { row: 7, referenceCode: 'X', location: 'depot', cost: -60 },
    ]);
    expect(disposalPairs[0]!.evidence).toEqual(['same Asset ID', 'same class', 'same sheet', 'same location/department', 'nearby row position']);
  });
});
