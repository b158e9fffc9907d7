import { describe, expect, it } from 'vitest';
import { addCompletionEvidence, addMonths, applyCompletionDecisions, rowsAwaitingCompletionDecision } from './completionEvidence.ts';
import type { DepreciationChargeBand } from './depreciationChargeBand.ts';
import { almostFullyDepreciated, CARRYING_CONFLICT, fullyDepreciated, hasDepreciableBalance } from './fullyDepreciated.ts';
import type { StagedValues } from './stagedRow.ts';
import { assetRow, deepFreeze, mappingOf } from './termsTestRows.ts';

describe('fully depreciated', () => {
  it.each([
    ['acc dep equal to cost', { cost: 100_000, accDepreciationAtTakeOn: 99_600 }, true, false, 'Accumulated depreciation equals cost.'],
    ['acc dep short of cost by more than 0.5 %', { cost: 100_000, accDepreciationAtTakeOn: 99_400 }, false, false, ''],
    ['carrying amount of R0.80', { cost: 100, carryingAmount: 0.8 }, true, false, 'Carrying amount is nil.'],
    ['carrying amount at residual', { cost: 10_000, carryingAmount: 1000, residualValue: 1000 }, true, false, 'Carrying amount equals residual value.'],
    ['carrying nil but cost less acc dep far off', { cost: 10_000, accDepreciationAtTakeOn: 4000, carryingAmount: 0 }, false, true, CARRYING_CONFLICT],
    ['carrying nil and balances agree', { cost: 10_000, accDepreciationAtTakeOn: 10_000, carryingAmount: 0 }, true, false, 'Accumulated depreciation equals cost.'],
    ['carrying at residual, balances agree', { cost: 10_000, accDepreciationAtTakeOn: 9000, carryingAmount: 1000, residualValue: 1000 }, true, false, 'Carrying amount equals residual value.'],
    ['carrying of 4 000', { cost: 10_000, carryingAmount: 4000 }, false, false, ''],
    ['no carrying, cost less acc dep at residual', { cost: 10_000, accDepreciationAtTakeOn: 8000, residualValue: 2000 }, true, false, 'Cost less accumulated depreciation equals residual value.'],
    ['no carrying, cost less acc dep of 4 000', { cost: 10_000, accDepreciationAtTakeOn: 6000 }, false, false, ''],
    ['cost alone at residual', { cost: 5000, residualValue: 5000 }, true, false, 'Cost equals residual value.'],
    ['cost alone of nil', { cost: 0 }, true, false, 'Cost is nil.'],
    ['cost alone', { cost: 5000 }, false, false, ''],
    ['nothing', {}, false, false, ''],
  ] as const)('%s', (_, values, fully, conflict, reason) => {
    expect(fullyDepreciated(assetRow('S', 2, values))).toEqual({ fullyDepreciated: fully, conflict, reason });
  });

  it.each([
    [{ cost: 5000 }, true],
    [{ carryingAmount: 0 }, false],
    [{}, false],
    [{ cost: 100_000, accDepreciationAtTakeOn: 100_000 }, false],
  ])('depreciable balance of %j: %s', (values, expected) => {
    expect(hasDepreciableBalance(assetRow('S', 2, values))).toBe(expected);
  });

  it.each([
    [{ cost: 100_000, accDepreciationAtTakeOn: 99_000 }, true],
    [{ cost: 100_000, accDepreciationAtTakeOn: 98_999 }, false],
    [{ cost: 5000, carryingAmount: 150, residualValue: 50 }, true],
    [{ cost: 5000, carryingAmount: 150, accDepreciationAtTakeOn: 4000 }, false],
    [{ cost: 5000 }, false],
  ])('almost fully depreciated %j: %s', (values, expected) => {
    expect(almostFullyDepreciated(assetRow('S', 2, values))).toBe(expected);
  });
});

const headers = ['Description', 'Purchased', 'Cost', 'Rate', 'Acc dep', 'NBV', '2024-03-31', '2024-04-30'];
const band = (start = '2024-03-31'): DepreciationChargeBand => ({
  columnIndices: [6, 7], sourceHeaders: [start, '2024-04-30'], sourcePeriodStart: start, sourcePeriodEnd: '2024-04-30', companionHeaderRow: 2, sourceLabel: 'Depreciation charge',
});
const columns = { description: 'Description', purchaseDate: 'Purchased', cost: 'Cost', depreciationRate: 'Rate', accumulatedDepreciation: 'Acc dep', carryingAmount: 'NBV' };
const mapping = (sheet: string, withBand = false, start?: string) =>
  deepFreeze(mappingOf(sheet, headers, columns, withBand ? { periodicDepreciationChargeBand: band(start) } : {}));

function row(sheet: string, n: number, cells: Record<string, unknown>, values: StagedValues, extra = {}) {
  return assetRow(sheet, n, values, { rawRow: Object.fromEntries(headers.map((header) => [header, cells[header] ?? ''])), detectedClass: 'Machinery', ...extra });
}

describe('completion evidence', () => {
  it.each([
    ['an overshoot of R0.004', 100_000.004, 'accumulated_depreciation_overshoot_clamped'],
    ['an overshoot of R0.005', 100_000.005, 'accumulated_depreciation_overshoot_clamped'],
    ['an overshoot of R0.01', 100_000.01, undefined],
    ['acc dep equal to cost', 100_000, 'accumulated_depreciation_equals_cost'],
  ])('marks %s automatically or not at all', (_, accumulated, mode) => {
    const rows = deepFreeze([row('Plant', 2, { 'Acc dep': accumulated }, { cost: 100_000, accDepreciationAtTakeOn: accumulated })]);
    const [result] = addCompletionEvidence(rows, [mapping('Plant')]);
    expect(result.depreciationCompletionEvidence?.mode).toBe(mode);
    expect(result.values.depreciationCompleteAtTakeOn).toBe(mode ? true : undefined);
    if (mode) {
      expect(result.depreciationCompletionEvidence).toEqual({
        outcome: 'automatic', mode, sourceSheet: 'Plant', sourceRow: 2, sourceHeader: 'Acc dep', sourceValue: String(accumulated),
      });
    }
  });

  it.each([
    ['0%', true], ['0', true], [0, true], ['0.00 %', true], ['000', true],
    ['0.5%', false], [0.005, false], ['', false], ['O%', false],
  ])('reads a rate cell %j as an explicit zero: %s', (rate, marked) => {
    const rows = deepFreeze([row('Plant', 2, { Rate: rate }, { cost: 50_000, accDepreciationAtTakeOn: 20_000 })]);
    const [result] = addCompletionEvidence(rows, [mapping('Plant')]);
    expect(result.values.depreciationCompleteAtTakeOn === true).toBe(marked);
    if (marked) {
      expect(result.depreciationCompletionEvidence).toMatchObject({ outcome: 'automatic', mode: 'explicit_zero_rate', sourceHeader: 'Rate', sourceValue: String(rate) });
    }
  });

  it.each([
    ['the negative side of a pair', { possibleDisposalPairId: 'disposal_pair_1' }],
    ['a high disposal band', { disposalEvidence: { band: 'high' as const, score: 9, reasons: [], signals: [] } }],
    ['a class that is not depreciated', { detectedClass: 'Land' }],
    ['no class', { detectedClass: null }],
    ['an excluded row', { status: 'excluded' as const }],
    ['a heading', { rowType: 'class_heading' as const }],
  ])('leaves out %s', (_, extra) => {
    const rows = deepFreeze([row('Plant', 2, { Rate: '0%' }, { cost: 50_000 }, extra)]);
    expect(addCompletionEvidence(rows, [mapping('Plant')])[0].depreciationCompletionEvidence).toBeUndefined();
  });

  it('suggests rows with a remaining amount and no periodic charge', () => {
    const rows = deepFreeze([
      row('Plant', 2, { '2024-03-31': '', '2024-04-30': 0 }, { cost: 50_000, accDepreciationAtTakeOn: 30_000 }),
      row('Plant', 3, { '2024-03-31': '', '2024-04-30': 125 }, { cost: 50_000, accDepreciationAtTakeOn: 30_000 }),
      row('Plant', 4, { '2024-03-31': '', '2024-04-30': '' }, { cost: 50_000, carryingAmount: 0 }),
    ]);
    const result = addCompletionEvidence(rows, [mapping('Plant', true)]);
    expect(result[0].depreciationCompletionEvidence).toEqual({
      outcome: 'suggested', mode: 'zero_periodic_depreciation_charges', sourceSheet: 'Plant', sourceRow: 2, sourceHeader: 'Depreciation charge',
      sourceValue: 'blank, 0', sourcePeriodStart: '2024-03-31', sourcePeriodEnd: '2024-04-30',
    });
    expect(result[0].values.depreciationCompleteAtTakeOn).toBeUndefined();
    expect(result[1].depreciationCompletionEvidence).toBeUndefined();
    expect(result[2].depreciationCompletionEvidence).toBeUndefined();
  });

  describe('nominal life before the shared source period', () => {
    const mappings = [mapping('Plant', true), mapping('Vehicles', true)];
    const dated = (purchased: string, rate: unknown, cells: Record<string, unknown> = {}) =>
      row('Plant', 2, { Rate: rate, '2024-03-31': 100, '2024-04-30': 100, ...cells }, { cost: 50_000, accDepreciationAtTakeOn: 30_000, purchaseDate: purchased });

    it.each([
      ['a 20 % rate ending before the period', '2019-01-31', '20%', '2024-01-31'],
      ['an end on the month\'s last day', '2019-02-28', '20', '2024-02-28'],
      ['a 3 % rate ending in a short month', '1990-08-31', 3, '2023-12-31'],
    ])('suggests %s', (_, purchased, rate, end) => {
      const [result] = addCompletionEvidence([dated(purchased, rate)], mappings);
      expect(result.depreciationCompletionEvidence).toEqual({
        outcome: 'suggested', mode: 'nominal_life_before_shared_source_period', sourceSheet: 'Plant', sourceRow: 2, sourceHeader: 'Rate',
        sourceValue: String(rate), sourcePeriodStart: '2024-03-31', nominalLifeEndDate: end,
      });
    });

    it('suggests a row whose opening and closing acc dep agree', () => {
      const still = row('Plant', 2, {}, { cost: 50_000, accDepreciationAtTakeOn: 30_000, purchaseDate: '2019-01-31' },
        { rawRow: { Rate: '20%', '2024-03-31': 100, '2024-04-30': 100, 'Opening acc dep': 30_000, 'Closing acc dep': 30_000 } });
      expect(addCompletionEvidence([still], mappings)[0].depreciationCompletionEvidence?.mode).toBe('nominal_life_before_shared_source_period');
    });

    it.each([
      ['a life that ends in the period', [dated('2019-04-30', '20%')], mappings],
      ['no purchase date', [dated('', '20%')], mappings],
      ['a purchase date not yet read', [dated('31/01/2019', '20%')], mappings],
      ['no rate', [dated('2019-01-31', '')], mappings],
      ['one sheet with a band', [dated('2019-01-31', '20%')], [mappings[0], mapping('Vehicles')]],
      ['bands that start on different dates', [dated('2019-01-31', '20%')], [mappings[0], mapping('Vehicles', true, '2024-02-29')]],
      ['opening and closing acc dep that differ', [row('Plant', 2, { Rate: '20%', '2024-03-31': 100, '2024-04-30': 100 },
        { cost: 50_000, accDepreciationAtTakeOn: 30_000, purchaseDate: '2019-01-31' },
        { rawRow: { Rate: '20%', '2024-03-31': 100, '2024-04-30': 100, 'Opening acc dep': 29_000, 'Closing acc dep': 30_000 } })], mappings],
    ])('suggests nothing with %s', (_, rows, withMappings) => {
      expect(addCompletionEvidence(deepFreeze(rows), withMappings)[0].depreciationCompletionEvidence).toBeUndefined();
    });
  });

  it('keeps a source marker, and works out found evidence again', () => {
    const marked = row('Plant', 2, {}, { cost: 50_000, depreciationCompleteAtTakeOn: true });
    const stale = row('Plant', 3, {}, { cost: 50_000, accDepreciationAtTakeOn: 20_000, depreciationCompleteAtTakeOn: true }, {
      depreciationCompletionEvidence: { outcome: 'automatic', mode: 'explicit_zero_rate', sourceSheet: 'Plant', sourceRow: 3, sourceHeader: 'Rate', sourceValue: '0%' },
    });
    const suggested = row('Plant', 4, {}, { cost: 50_000, accDepreciationAtTakeOn: 20_000 }, {
      depreciationCompletionEvidence: { outcome: 'suggested', mode: 'zero_periodic_depreciation_charges', sourceSheet: 'Plant', sourceRow: 4, sourceHeader: 'x', sourceValue: 'blank' },
    });
    const result = addCompletionEvidence(deepFreeze([marked, stale, suggested]), [mapping('Plant')]);
    expect(result[0].depreciationCompletionEvidence).toEqual({
      outcome: 'accepted', mode: 'existing_marker', sourceSheet: 'Plant', sourceRow: 2, sourceHeader: 'Depreciation Complete at Take-on', sourceValue: 'TRUE',
    });
    expect([result[1].depreciationCompletionEvidence, result[1].values.depreciationCompleteAtTakeOn]).toEqual([undefined, undefined]);
    expect(result[2].depreciationCompletionEvidence).toBeUndefined();
  });
});

describe('completion decisions', () => {
  const rows = deepFreeze(addCompletionEvidence([
    row('Plant', 2, { '2024-03-31': '', '2024-04-30': '' }, { cost: 50_000, accDepreciationAtTakeOn: 30_000 }),
    row('Plant', 3, { '2024-03-31': 0, '2024-04-30': 0 }, { cost: 50_000, accDepreciationAtTakeOn: 30_000 }),
    row('Plant', 4, { 'Acc dep': 50_000 }, { cost: 50_000, accDepreciationAtTakeOn: 50_000 }),
  ], [mapping('Plant', true)]));

  it('marks a suggested row and accepts its evidence; nothing else', () => {
    expect(rowsAwaitingCompletionDecision(rows).map((r) => r.id)).toEqual(['Plant_2', 'Plant_3']);
    const decided = applyCompletionDecisions(rows, [
      { rowId: 'Plant_2', decision: 'mark_depreciation_complete' }, { rowId: 'Plant_4', decision: 'mark_depreciation_complete' },
    ]);
    expect(decided[0].values.depreciationCompleteAtTakeOn).toBe(true);
    expect(decided[0].depreciationCompletionEvidence?.outcome).toBe('accepted');
    expect(decided[2]).toBe(rows[2]);
    expect(rowsAwaitingCompletionDecision(decided).map((r) => r.id)).toEqual(['Plant_3']);
    const again = addCompletionEvidence(decided, [mapping('Plant', true)]);
    expect(again[0].depreciationCompletionEvidence?.outcome).toBe('accepted');
    expect(again[2].depreciationCompletionEvidence?.outcome).toBe('automatic');
  });

  it('does not wait on a suggested row whose balances already show it written off', () => {
    const written = { ...rows[0], values: { ...rows[0].values, carryingAmount: 0, accDepreciationAtTakeOn: 50_000 } };
    expect(rowsAwaitingCompletionDecision([written])).toEqual([]);
  });
});

describe('adding months', () => {
  it.each([
    ['2019-01-31', 1, '2019-02-28'], ['2020-01-31', 1, '2020-02-29'], ['2019-11-15', 3, '2020-02-15'], ['2019-05-31', 60, '2024-05-31'],
  ])('%s plus %i', (iso, months, end) => {
    expect(addMonths(iso, months)).toBe(end);
  });
});
