import { describe, expect, it } from 'vitest';
import { accDepSign, financialSignals, labelledAsDisposed } from './financialSignals.ts';
import type { StagedValues } from './stagedRow.ts';
import { assetRow, deepFreeze, mappingOf } from './termsTestRows.ts';

const headers = ['Description', 'Purchased', 'Cost', 'Acc dep', 'NBV', 'Residual'];
const full = deepFreeze(mappingOf('FAR', headers, {
  description: 'Description', purchaseDate: 'Purchased', cost: 'Cost', accumulatedDepreciation: 'Acc dep', carryingAmount: 'NBV', residualValue: 'Residual',
}));
const dated = (n: number, values: StagedValues, extra = {}) => assetRow('FAR', n, { description: `Asset ${n}`, purchaseDate: '2020-01-01', ...values }, extra);
const kinds = (rows: Parameters<typeof financialSignals>[0], mapping = full) =>
  financialSignals(deepFreeze(rows), mapping).map((s) => [s.type, s.severity, s.rowId ?? null]);

describe('financial signals of a sheet', () => {
  it.each([
    ['balances that reconcile', { cost: 10_000, accDepreciationAtTakeOn: 6000, carryingAmount: 4000 }, []],
    ['a difference within tolerance', { cost: 10_000, accDepreciationAtTakeOn: 6000, carryingAmount: 4050 }, []],
    ['a material difference', { cost: 10_000, accDepreciationAtTakeOn: 6000, carryingAmount: 4100 }, [['cost_accdep_nbv_mismatch', 'high']]],
    ['acc dep above cost', { cost: 10_000, accDepreciationAtTakeOn: 10_051 }, [['accdep_exceeds_cost', 'high']]],
    ['acc dep above cost within tolerance', { cost: 10_000, accDepreciationAtTakeOn: 10_050 }, []],
    ['residual above cost', { cost: 10_000, residualValue: 10_001 }, [['residual_exceeds_cost', 'high']]],
    ['book value above cost', { cost: 10_000, carryingAmount: 10_001 }, [['nbv_exceeds_cost', 'high']]],
    ['book value below residual', { cost: 10_000, carryingAmount: 900, residualValue: 1000 }, [['nbv_below_residual', 'medium']]],
    ['a zero cost', { cost: 0, accDepreciationAtTakeOn: 100 }, [['zero_cost', 'medium'], ['accdep_exceeds_cost', 'high']]],
    ['no purchase date on an active asset', { cost: 10_000, accDepreciationAtTakeOn: 6000, purchaseDate: undefined }, [['missing_purchase_date', 'medium']]],
    ['no purchase date, acc dep at cost', { cost: 10_000, accDepreciationAtTakeOn: 9960, purchaseDate: undefined }, [['missing_purchase_date', 'info']]],
    ['no purchase date, carrying at residual', { cost: 10_000, carryingAmount: 1000, residualValue: 1000, purchaseDate: '' }, [['missing_purchase_date', 'info']]],
  ] as const)('%s', (_, values, expected) => {
    expect(kinds([dated(2, values)])).toEqual(expected.map(([type, severity]) => [type, severity, 'FAR_2']));
  });

  it('writes the mismatch with spaced thousands and decimals only where there are cents', () => {
    const [signal] = financialSignals([dated(2, { cost: 1_250_000, accDepreciationAtTakeOn: 500_000.5, carryingAmount: 760_000 })], full);
    expect(signal).toEqual({
      type: 'cost_accdep_nbv_mismatch', severity: 'high', rowId: 'FAR_2', sheetName: 'FAR', blocking: false, reviewRequired: true,
      message: 'Cost minus accumulated depreciation (R749 999.50) does not equal the book value shown (R760 000). Difference: R10 000.50. Please check which figures are correct.',
      difference: 10_000.5, actualValue: 760_000, expectedValue: 749_999.5,
    });
  });

  it('checks only the columns the sheet maps', () => {
    const costOnly = mappingOf('FAR', headers, { description: 'Description', cost: 'Cost' });
    expect(kinds([dated(2, { cost: 10_000, accDepreciationAtTakeOn: 20_000, carryingAmount: 30_000, residualValue: 40_000 })], costOnly)).toEqual([]);
  });

  it('reads an all-negative acc dep column as positive and says so once', () => {
    const signals = financialSignals([
      dated(2, { cost: 10_000, accDepreciationAtTakeOn: -6000, carryingAmount: 4000 }),
      dated(3, { cost: 10_000, accDepreciationAtTakeOn: -6000, carryingAmount: 4100 }),
    ], full);
    expect(signals.map((s) => [s.type, s.severity, s.rowId ?? null])).toEqual([
      ['negative_accdep_sign_convention', 'info', null], ['cost_accdep_nbv_mismatch', 'high', 'FAR_3'],
    ]);
    expect(signals[0]).toMatchObject({
      message: 'Accumulated depreciation appears as negative amounts in this register. We have read them as positive amounts. Nothing was changed in your file.',
      assumption: 'Accumulated depreciation was shown as negative and has been read as positive.', reviewRequired: false,
    });
  });

  it('flags mixed signs and each negative row, which skips its other checks', () => {
    expect(kinds([
      dated(2, { cost: 10_000, accDepreciationAtTakeOn: 6000, carryingAmount: 4000 }),
      dated(3, { cost: 10_000, accDepreciationAtTakeOn: -6000, carryingAmount: 99_000, purchaseDate: undefined }),
    ])).toEqual([['mixed_sign_accdep', 'medium', null], ['negative_accdep_row', 'high', 'FAR_3']]);
  });

  it.each([
    ['an excluded row', { status: 'excluded' as const }, {}],
    ['a row without class', { detectedClass: null }, {}],
    ['a row in an unresolved pair', { possibleDisposalPairId: 'disposal_pair_1' }, {}],
    ['a row described as sold', { assetDescription: 'Bakkie - SOLD' }, {}],
    ['a row with a write-off reason', { reviewReason: 'Asset w/off in 2023' }, {}],
    ['a row with strong disposal evidence', { disposalEvidence: { band: 'high' as const, score: 9, reasons: [], signals: [] } }, {}],
    ['a zero-value row', {}, { cost: 0, accDepreciationAtTakeOn: 0, carryingAmount: undefined }],
  ])('leaves out %s', (_, extra, values) => {
    expect(kinds([dated(2, { cost: 10_000, carryingAmount: 50_000, ...values }, extra)])).toEqual([]);
  });

  it('checks a row whose pair was settled as not a disposal', () => {
    const row = dated(2, { cost: 10_000, carryingAmount: 50_000 }, { possibleDisposalPairId: 'disposal_pair_1' });
    expect(financialSignals([row], full, { settledPairIds: new Set(['disposal_pair_1']) }).map((s) => s.type)).toEqual(['nbv_exceeds_cost']);
  });
});

describe('signs and disposal labels', () => {
  it.each([[[], 'none'], [[0, 0], 'none'], [[5, 0, 3], 'positive'], [[-5, 0], 'all_negative'], [[-5, 5], 'mixed']] as const)('%j is %s', (amounts, sign) => {
    expect(accDepSign(amounts)).toBe(sign);
  });
  it.each([
    ['Toyota sold 2023', true], ['Scrapped pump', true], ['Written off', true], ['Afgeskryf', true], ['Scrapbook printer', false], ['Resold stock', false],
  ])('%s: %s', (description, labelled) => {
    expect(labelledAsDisposed(assetRow('FAR', 2, { description }, { assetDescription: description }))).toBe(labelled);
  });
});
