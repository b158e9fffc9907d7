import { describe, expect, it } from 'vitest';
import { seededRandom } from '../engine/generatedRegister.ts';
import { disposalEvidence } from './disposalEvidence.ts';
import { assetRow, deepFreeze, type RowSpec } from './disposalTestRows.ts';
import { allCandidatePairs, DUPLICATE_MESSAGES, duplicateGroups, groupDuplicates } from './duplicateGroups.ts';
import type { StagedRow } from './stagedRow.ts';

const groupsOf = (specs: RowSpec[]) => duplicateGroups(deepFreeze(specs.map(assetRow)));

describe('two rows compared', () => {
  type Side = Partial<RowSpec>;
  const base = { description: 'Atlas Copco compressor', purchaseDate: '2021-03-10', cost: 10_000, assetClass: 'Machinery' };
  it.each<[string, Side, Side, string | null, string | null, string[]]>([
    ['exact duplicate', { referenceCode: 'M-1' }, { referenceCode: 'm 1' }, 'exact_duplicate', 'high',
      ['same asset reference', 'same description', 'same purchase date', 'same cost (within tolerance)', 'same sheet']],
    ['probable duplicate by reference', { referenceCode: 'M-1', description: 'Dell Latitude 5420 laptop' },
      { referenceCode: 'M-1', description: 'Dell Latitude 5420 laptop black', purchaseDate: '2022-01-01', cost: 10_050 }, 'probable_duplicate', 'high',
      ['same asset reference', 'very similar description', 'same cost (within tolerance)', 'same sheet']],
    ['"Pump motor unit" and "Pump housing unit"', { referenceCode: 'P-7', description: 'Pump motor unit', cost: 8_000 },
      { referenceCode: 'P-7', description: 'Pump housing unit', purchaseDate: '2021-03-13', cost: 2_500 }, 'possible_split_asset', 'medium',
      ['same asset reference', 'descriptions share a common root', 'purchase dates within 7 days', 'different but related costs', 'same sheet']],
    ['a reference and a cost only', { referenceCode: 'X1' }, { referenceCode: 'X1', description: 'Boardroom table', purchaseDate: '2019-01-01' },
      'duplicate_asset_id', 'medium',
      ['same asset reference', 'same cost (within tolerance)', 'same sheet', 'similar cost is the only evidence besides the reference — descriptions and dates differ']],
    ['a reference alone', { referenceCode: 'X1' }, { referenceCode: 'X1', description: 'Boardroom table', purchaseDate: '2019-01-01', cost: 77 },
      'duplicate_asset_id', 'medium', ['same asset reference', 'different but related costs', 'same sheet']],
    ['a reference and a similar description', { referenceCode: 'X1' }, { referenceCode: 'X1', purchaseDate: '2019-01-01', cost: 77 },
      'duplicate_asset_id', 'high', ['same asset reference', 'same description', 'different but related costs', 'same sheet']],
    ['a reference, a cost and a near date', { referenceCode: 'X1' }, { referenceCode: 'X1', description: 'Boardroom table', purchaseDate: '2021-03-12' },
      'duplicate_asset_id', 'high', ['same asset reference', 'purchase dates within 7 days', 'same cost (within tolerance)', 'same sheet']],
    ['different references, split components', { referenceCode: 'P-1', description: 'Pump motor unit', cost: 8_000 },
      { referenceCode: 'P-2', description: 'Pump housing unit', cost: 2_500 }, 'possible_split_asset', 'low',
      ['descriptions share a common root', 'same purchase date', 'different but related costs', 'same sheet']],
    ['different references, the same line', { referenceCode: 'A' }, { referenceCode: 'B' }, null, null, []],
    ['no references, the same cost line', {}, {}, 'duplicate_cost_line', 'high',
      ['same description', 'same purchase date', 'same cost (within tolerance)', 'same sheet']],
    ['no reference on one side only counts as none', { referenceCode: 'Q-9' }, {}, 'duplicate_cost_line', 'high',
      ['same description', 'same purchase date', 'same cost (within tolerance)', 'same sheet']],
    ['no references, very similar, days apart, other sheet of the class', { description: 'Atlas Copco GA30 compressor unit' },
      { sheet: 'Plant', description: 'Atlas Copco GA30 compressor', purchaseDate: '2021-03-13' }, 'probable_duplicate', 'medium',
      ['very similar description', 'purchase dates within 7 days', 'same cost (within tolerance)', 'same asset class']],
    ['no references, same description days apart elsewhere', {}, { sheet: 'Plant', assetClass: 'Other PPE', purchaseDate: '2021-03-17' },
      'duplicate_cost_line', 'medium', ['same description', 'purchase dates within 7 days', 'same cost (within tolerance)']],
    ['no references, eight days apart elsewhere', {}, { sheet: 'Plant', assetClass: 'Other PPE', purchaseDate: '2021-03-18' },
      null, null, []],
    ['no references, split components', { description: 'Pump motor unit', cost: 8_000 },
      { description: 'Pump housing unit', cost: 2_500 }, 'possible_split_asset', 'medium',
      ['descriptions share a common root', 'same purchase date', 'different but related costs', 'same sheet']],
    ['no references, similar with the same cost, years apart', {}, { purchaseDate: '2015-01-01', cost: 10_040 }, 'possible_duplicate', 'low',
      ['same description', 'same cost (within tolerance)', 'same sheet']],
    ['no references, past the cost tolerance', {}, { purchaseDate: '2015-01-01', cost: 10_060 }, null, null, []],
    ['no references, similar and same cost but neither sheet nor class', {}, { sheet: 'Plant', assetClass: 'Other PPE', purchaseDate: '2015-01-01' },
      null, null, []],
  ])('%s', (_, a, b, type, confidence, reasons) => {
    const groups = groupsOf([{ ...base, row: 2, ...a }, { ...base, row: 3, ...b }]);
    if (type === null) {
      expect(groups).toEqual([]);
      return;
    }
    expect(groups).toEqual([{
      type, confidence, reasons, rowIds: ['FAR_2', b.sheet ? `${b.sheet}_3` : 'FAR_3'], sheetNames: b.sheet ? ['FAR', b.sheet] : ['FAR'],
      message: DUPLICATE_MESSAGES[type as keyof typeof DUPLICATE_MESSAGES], blocking: false, reviewRequired: true,
    }]);
  });
});

describe('duplicate groups', () => {
  it('joins a chain A–B–C into one group of three although A and C do not match', () => {
    const groups = groupsOf([
      { row: 2, referenceCode: 'K-4', description: 'Forklift', cost: 90_000, purchaseDate: '2018-07-01' },
      { row: 3, referenceCode: 'K-4', description: 'Boardroom table', cost: 4_000, purchaseDate: '2020-01-01' },
      { row: 4, description: 'Boardroom table', cost: 4_000, purchaseDate: '2020-01-01' },
    ]);
    expect(groups.map((group) => [group.type, group.confidence, group.rowIds])).toEqual([
      ['duplicate_cost_line', 'high', ['FAR_2', 'FAR_3', 'FAR_4']],
    ]);
    expect(groups[0]!.reasons).toEqual(['same description', 'same purchase date', 'same cost (within tolerance)', 'same sheet']);
    expect(groupsOf([
      { row: 2, referenceCode: 'K-4', description: 'Forklift', cost: 90_000, purchaseDate: '2018-07-01' },
      { row: 4, description: 'Boardroom table', cost: 4_000, purchaseDate: '2020-01-01' },
    ])).toEqual([]);
  });

  it('leaves out rows without a class, in a pair, with strong disposal evidence or not active', () => {
    const line = { description: 'Generator', cost: 50_000, purchaseDate: '2020-06-01' };
    const groups = groupsOf([
      { ...line, row: 2 },
      { ...line, row: 3, assetClass: null },
      { ...line, row: 4, possibleDisposalPairId: 'disposal_pair_1', disposalPairRole: 'positive' },
      { ...line, row: 5, disposalEvidence: disposalEvidence({ sheetName: 'Disposals' }) },
      { ...line, row: 6, status: 'excluded' },
      { ...line, row: 7, rowType: 'total', status: 'excluded' },
      { ...line, row: 8, disposalEvidence: disposalEvidence({ description: 'sold' }) },
    ]);
    expect(groups.map((group) => group.rowIds)).toEqual([['FAR_2', 'FAR_8']]);
    expect(groupsOf([{ ...line, row: 2 }])).toEqual([]);
  });

  it('sorts groups by type, then size, then first row id, and lists sheets as first seen', () => {
    const groups = groupsOf([
      { sheet: 'B', row: 2, description: 'Split pump motor', cost: 100, purchaseDate: '2020-01-01' },
      { sheet: 'B', row: 3, description: 'Split pump casing', cost: 900, purchaseDate: '2020-01-01' },
      { sheet: 'B', row: 4, description: 'Forklift', cost: 7_000, purchaseDate: '2020-02-01' },
      { sheet: 'A', row: 2, description: 'Forklift', cost: 7_000, purchaseDate: '2020-02-01' },
      { sheet: 'A', row: 5, description: 'Scissor lift', cost: 3_000, purchaseDate: '2020-03-01' },
      { sheet: 'A', row: 6, description: 'Scissor lift', cost: 3_000, purchaseDate: '2020-03-01' },
      { sheet: 'A', row: 7, description: 'Scissor lift', cost: 3_000, purchaseDate: '2020-03-01' },
    ]);
    expect(groups.map((group) => [group.type, group.rowIds, group.sheetNames])).toEqual([
      ['duplicate_cost_line', ['A_5', 'A_6', 'A_7'], ['A']],
      ['duplicate_cost_line', ['B_4', 'A_2'], ['B', 'A']],
      ['possible_split_asset', ['B_2', 'B_3'], ['B']],
    ]);
  });

  it('takes the group type from its highest-ranked pair, with that type\'s confidence and reasons', () => {
    const groups = groupsOf([
      { row: 2, referenceCode: 'K1', description: 'Cold room compressor', cost: 20_000, purchaseDate: '2020-01-01' },
      { row: 3, referenceCode: 'K1', description: 'Cold room compressor', cost: 20_000, purchaseDate: '2020-01-01' },
      { row: 4, referenceCode: 'K1', description: 'Cold room panels', cost: 45_000, purchaseDate: '2020-01-03' },
    ]);
    expect(groups).toHaveLength(1);
    expect(groups[0]).toMatchObject({
      type: 'exact_duplicate', confidence: 'high', rowIds: ['FAR_2', 'FAR_3', 'FAR_4'],
      reasons: ['same asset reference', 'same description', 'same purchase date', 'same cost (within tolerance)', 'same sheet'],
    });
  });
});

/** A messy register of a few hundred rows drawn from small pools, so that words, references, dates and costs collide often. */
function generatedRows(seed: number, count: number): StagedRow[] {
  const random = seededRandom(seed);
  const pick = <T>(list: readonly T[]) => list[Math.floor(random() * list.length)]!;
  const words = ['pump', 'motor', 'unit', 'housing', 'dell', 'laptop', 'office', 'desk', 'oak', 'chair', 'toyota', 'hilux', 'compressor', 'cold', 'room', 'panel', 'A', ''];
  const classes = ['Machinery', 'Computer', 'Furniture & fittings', 'Motor vehicles', null];
  const rows: StagedRow[] = [];
  for (let i = 0; i < count; i += 1) {
    const description = Array.from({ length: 1 + Math.floor(random() * 4) }, () => pick(words)).join(' ');
    const costBase = pick([100, 2_500, 8_000, 10_000, 10_040, 10_060, 50_000]);
    const day = 1 + Math.floor(random() * 20);
    rows.push(assetRow({
      sheet: pick(['Plant', 'IT', 'Other']),
      row: i + 2,
      description,
      referenceCode: random() < 0.5 ? undefined : pick(['P-1', 'p 1', 'P-2', 'IT-9', ' ']),
      purchaseDate: random() < 0.15 ? pick(['', '03/04/2020', 'unknown']) : `2020-0${pick([1, 2])}-${String(day).padStart(2, '0')}`,
      cost: random() < 0.1 ? undefined : costBase + (random() < 0.3 ? Math.round(random() * 60) : 0),
      assetClass: pick(classes),
      status: random() < 0.05 ? 'excluded' : 'ready',
    }));
  }
  return rows;
}

describe('comparing only rows that share a key', () => {
  it.each([1, 2, 3, 4, 5, 6, 7, 8])('gives the groups of comparing every pair (generated register %i)', (seed) => {
    const rows = deepFreeze(generatedRows(seed, 250));
    const indexed = duplicateGroups(rows);
    expect(indexed.length).toBeGreaterThan(3);
    expect(indexed).toEqual(groupDuplicates(rows, allCandidatePairs));
  });
});
