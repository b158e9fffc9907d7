import { describe, expect, it } from 'vitest';
import { FINANCIAL_BASIS_LABELS } from './depreciationDecisions.ts';
import { deriveExportValues, normaliseNegativeCarrying } from './deriveExportValues.ts';
import { applyFinancialBases, applyFinancialBasis } from './financialBasis.ts';
import { assetRow, deepFreeze } from './termsTestRows.ts';

describe('financial basis', () => {
  it.each([
    ['cost and acc dep, source carrying shown', 'cost_and_acc_dep', { cost: 10_000, accDepreciationAtTakeOn: 6000.333, carryingAmount: 4100 },
      { carryingAmount: 3999.67 }, 'Selected basis: cost (R10000.00) and accumulated depreciation (R6000.33); derived carrying value R3999.67 (source carrying was R4100.00).'],
    ['cost and acc dep, no carrying', 'cost_and_acc_dep', { cost: 10_000, accDepreciationAtTakeOn: 6000 },
      { carryingAmount: 4000 }, 'Selected basis: cost (R10000.00) and accumulated depreciation (R6000.00); derived carrying value R4000.00.'],
    ['cost and carrying, source acc dep shown', 'cost_and_carrying', { cost: 10_000, accDepreciationAtTakeOn: 6000, carryingAmount: 4100 },
      { accDepreciationAtTakeOn: 5900 }, 'Selected basis: cost (R10000.00) and carrying value (R4100.00); derived accumulated depreciation R5900.00 (source acc dep was R6000.00).'],
    ['cost and a negative carrying', 'cost_and_carrying', { cost: 500, carryingAmount: -20 },
      { accDepreciationAtTakeOn: 520 }, 'Selected basis: cost (R500.00) and carrying value (-R20.00); derived accumulated depreciation R520.00.'],
  ] as const)('%s', (_, basis, values, derived, note) => {
    const result = applyFinancialBasis(deepFreeze({ ...values }), basis);
    expect(result).toEqual({ values: { ...values, ...derived }, note, applied: true });
  });

  it.each([
    ['cost_and_acc_dep', { cost: 10_000, carryingAmount: 4000 }, 'Cost and accumulated depreciation are both required.'],
    ['cost_and_carrying', { accDepreciationAtTakeOn: 10_000, carryingAmount: 4000 }, 'Cost and carrying value are both required.'],
  ] as const)('%s needs both balances', (basis, values, note) => {
    const frozen = deepFreeze({ ...values });
    expect(applyFinancialBasis(frozen, basis)).toEqual({ values: frozen, note, applied: false });
  });

  it('applies each row\'s latest decision and notes every one', () => {
    const rows = deepFreeze([
      assetRow('S', 2, { cost: 100, accDepreciationAtTakeOn: 40, carryingAmount: 70 }),
      assetRow('S', 3, { cost: 100 }),
      assetRow('S', 4, { cost: 100, carryingAmount: 70 }),
    ]);
    const { rows: result, notes } = applyFinancialBases(rows, [
      { rowId: 'S_2', basis: 'cost_and_carrying' }, { rowId: 'S_2', basis: 'cost_and_acc_dep' }, { rowId: 'S_3', basis: 'cost_and_acc_dep' },
    ]);
    expect(result[0].values.carryingAmount).toBe(60);
    expect([result[1], result[2]]).toEqual([rows[1], rows[2]]);
    expect(notes.map((n) => n.rowId)).toEqual(['S_2', 'S_3']);
    expect(notes[1].note).toBe('Cost and accumulated depreciation are both required.');
    expect(FINANCIAL_BASIS_LABELS.cost_and_carrying).toBe('Use cost and source carrying value (derive accumulated depreciation)');
  });
});

describe('negative carrying amounts', () => {
  it.each([
    [-300, 100_000, 0, 'Normalised immaterial negative carrying amount -R300.00 to R0.00 (within tolerance R500.00).'],
    [-500, 100_000, 0, 'Normalised immaterial negative carrying amount -R500.00 to R0.00 (within tolerance R500.00).'],
    [-600, 100_000, -600, undefined],
    [-0.6, undefined, 0, 'Normalised immaterial negative carrying amount -R0.60 to R0.00 (within tolerance R1.00).'],
    [-2, 100, -2, undefined],
    [300, 100_000, 300, undefined],
  ])('%s on cost %s', (carrying, cost, expected, note) => {
    const rows = deepFreeze([assetRow('S', 2, { cost, carryingAmount: carrying })]);
    const result = normaliseNegativeCarrying(rows);
    expect(result.rows[0].values.carryingAmount).toBe(expected);
    expect(result.notes).toEqual(note ? [{ rowId: 'S_2', note }] : []);
    if (!note) expect(result.rows[0]).toBe(rows[0]);
  });
});

describe('export values', () => {
  it.each([
    ['a missing carrying amount', { cost: 10_000, accDepreciationAtTakeOn: 6000 }, { carryingAmount: 4000 }, 'Derived carrying amount as cost minus accumulated depreciation.', false],
    ['a missing acc dep', { cost: 10_000, carryingAmount: 4000.004 }, { accDepreciationAtTakeOn: 6000 }, 'Derived accumulated depreciation as cost minus carrying amount.', false],
    ['a missing cost', { accDepreciationAtTakeOn: 0.1, carryingAmount: 0.2 }, { cost: 0.3 }, 'Derived cost as accumulated depreciation plus carrying amount.', false],
    ['a carrying amount of 4 030', { cost: 10_000, accDepreciationAtTakeOn: 6000, carryingAmount: 4030 }, { carryingAmount: 4000 },
      'Normalised carrying amount within rounding tolerance of R50.00 (difference was R30.00).', false],
    ['a carrying amount of 3 950', { cost: 10_000, accDepreciationAtTakeOn: 6000, carryingAmount: 3950 }, { carryingAmount: 4000 },
      'Normalised carrying amount within rounding tolerance of R50.00 (difference was R50.00).', false],
    ['a carrying amount of 4 100', { cost: 10_000, accDepreciationAtTakeOn: 6000, carryingAmount: 4100 }, {},
      'Cost (R10000.00) minus accumulated depreciation (R6000.00) does not equal carrying amount (R4100.00). Difference: R100.00.', true],
    ['a carrying amount of 4 050.01', { cost: 10_000, accDepreciationAtTakeOn: 6000, carryingAmount: 4050.01 }, {},
      'Cost (R10000.00) minus accumulated depreciation (R6000.00) does not equal carrying amount (R4050.01). Difference: R50.01.', true],
  ])('%s', (_, values, derived, note, mismatch) => {
    const result = deriveExportValues(deepFreeze({ ...values }));
    expect(result).toEqual({ values: { ...values, ...derived }, notes: [note], materialMismatch: mismatch });
  });

  it.each([
    ['balances that agree', { cost: 10_000, accDepreciationAtTakeOn: 6000, carryingAmount: 4000 }],
    ['balances that agree to the cent', { cost: 0.3, accDepreciationAtTakeOn: 0.1, carryingAmount: 0.2 }],
    ['cost alone', { cost: 10_000 }],
    ['nothing', {}],
  ])('changes nothing with %s', (_, values) => {
    const frozen = deepFreeze({ ...values });
    expect(deriveExportValues(frozen)).toEqual({ values: frozen, notes: [], materialMismatch: false });
  });
});
