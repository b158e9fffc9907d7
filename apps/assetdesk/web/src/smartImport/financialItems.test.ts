// Financial items of a sheet from the signals its rows raise: which item each row
// lands in, the missing-date split, and the sign of accumulated depreciation.
import { describe, expect, it } from 'vitest';
import { financialItems } from './financialItems.ts';
import { financialSignals } from './financialSignals.ts';
import { assetRow, deepFreeze, sheetMapping } from './reviewTestRows.ts';
import type { StagedRow, StagedValues } from './stagedRow.ts';

const HEADERS = ['Description', 'Cost', 'Acc dep', 'NBV', 'Purchase date', 'Life'];
const mapping = deepFreeze(sheetMapping('FAR', HEADERS, {
  description: 0, cost: 1, accumulatedDepreciation: 2, carryingAmount: 3, purchaseDate: 4, usefulLifeYears: 5,
}));
const row = (n: number, values: StagedValues, className = 'Computer'): StagedRow =>
  assetRow('FAR', n, { detectedClass: className, values: { description: `Asset ${n}`, purchaseDate: '2022-01-01', ...values } });

function itemsOf(rows: StagedRow[]) {
  const frozen = deepFreeze(rows);
  return financialItems('FAR', financialSignals(frozen, mapping), frozen);
}

describe('financial items of a sheet', () => {
  it('puts mismatched rows in the reconciliation item only, even when a value also exceeds cost', () => {
    const items = itemsOf([
      row(2, { cost: 10000, accDepreciationAtTakeOn: 6000, carryingAmount: 4100 }),
      row(3, { cost: 10000, accDepreciationAtTakeOn: 0, carryingAmount: 12000 }),
      row(4, { cost: 10000, accDepreciationAtTakeOn: 6000, carryingAmount: 4030 }),
      row(5, { cost: 0, accDepreciationAtTakeOn: 0, carryingAmount: 100 }),
    ]);
    expect(items.map((item) => [item.id, item.issueType, item.severity, item.issueLevel, item.affectedRowIds])).toEqual([
      ['FAR-financial-reconciliation', 'financial_reconciliation', 'high', 'advisory', ['FAR_2', 'FAR_3', 'FAR_5']],
      ['FAR-zero-cost', 'financial_integrity', 'medium', 'advisory', ['FAR_5']],
    ]);
    expect(items[0].title).toBe('FAR - Book value does not reconcile');
    expect(items[0].description).toBe('Cost minus accumulated depreciation (R4 000) does not equal the book value shown (R4 100). Difference: R100. Please check which figures are correct.');
    expect(items[0].suggestedFixes.map((fix) => [fix.action, fix.financialBasis])).toEqual([
      ['apply_financial_basis', 'cost_and_acc_dep'], ['apply_financial_basis', 'cost_and_carrying'], ['review_rows', undefined], ['exclude_rows', undefined],
    ]);
  });

  it('a value above cost without a mismatch is an integrity item at its highest severity', () => {
    const noCarrying = deepFreeze(sheetMapping('FAR', HEADERS, { description: 0, cost: 1, accumulatedDepreciation: 2, purchaseDate: 4 }));
    const rows = deepFreeze([row(2, { cost: 1000, accDepreciationAtTakeOn: 1200 })]);
    const [item] = financialItems('FAR', financialSignals(rows, noCarrying), rows);
    expect(item).toMatchObject({
      id: 'FAR-financial-integrity', severity: 'high', title: 'FAR - Financial values need review',
      description: 'Accumulated depreciation exceeds cost. Depreciation should normally stop at cost less residual.',
    });
  });

  it('splits missing purchase dates into written-off and still-depreciating rows', () => {
    const items = itemsOf([
      row(2, { cost: 5000, accDepreciationAtTakeOn: 5000, carryingAmount: 0, purchaseDate: undefined }),
      row(3, { cost: 100000, accDepreciationAtTakeOn: 99000, carryingAmount: 1000, purchaseDate: undefined }, 'Motor vehicles'),
      row(4, { cost: 20000, accDepreciationAtTakeOn: 5000, carryingAmount: 15000, purchaseDate: undefined, usefulLife: 5 }),
    ]);
    expect(items.map((item) => [item.id, item.severity, item.issueLevel, item.affectedRowIds])).toEqual([
      ['FAR-missing-purchase-date-fully-depreciated', 'info', 'informational', ['FAR_2', 'FAR_3']],
      ['FAR-missing-purchase-date', 'medium', 'blocking', ['FAR_4']],
    ]);
    expect(items[0].description).toMatch(/By class: Computer: 1, Motor vehicles: 1\.$/);
    expect(items[1].suggestedFixes.map((fix) => fix.action)).toEqual([
      'include_missing_date_pause', 'use_confirmed_remaining_life', 'move_all_to_anomalies', 'review_rows',
    ]);
  });

  it('offers the confirmed remaining life only when every row has a positive life', () => {
    const [item] = itemsOf([
      row(2, { cost: 20000, accDepreciationAtTakeOn: 5000, carryingAmount: 15000, purchaseDate: undefined, usefulLife: 5 }),
      row(3, { cost: 20000, accDepreciationAtTakeOn: 5000, carryingAmount: 15000, purchaseDate: undefined }),
    ]);
    expect(item.suggestedFixes.map((fix) => fix.action)).not.toContain('use_confirmed_remaining_life');
  });

  it('tells the sign of accumulated depreciation as a sheet item without rows', () => {
    const negative = itemsOf([row(2, { cost: 1000, accDepreciationAtTakeOn: -400, carryingAmount: 600 })]);
    expect(negative.map((item) => [item.id, item.severity, item.affectedRowCount])).toEqual([['FAR-accdep-sign-convention', 'info', 0]]);
    const mixed = itemsOf([
      row(2, { cost: 1000, accDepreciationAtTakeOn: -400, carryingAmount: 600 }),
      row(3, { cost: 1000, accDepreciationAtTakeOn: 400, carryingAmount: 600 }),
    ]);
    expect(mixed.map((item) => [item.id, item.severity])).toEqual([['FAR-financial-integrity', 'high'], ['FAR-accdep-mixed-sign', 'medium']]);
  });
});
