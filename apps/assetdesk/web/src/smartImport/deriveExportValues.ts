// The balances a written row carries: an immaterial negative carrying amount read
// as nil, a missing third balance derived from the other two, and a rounding
// difference between them closed. A material difference is reported, never closed.
import { balanceTolerance, isAmount, noteMoney } from './balanceAmounts.ts';
import type { RowNote } from './financialBasis.ts';
import type { StagedRow, StagedValues } from './stagedRow.ts';
import { roundToCents } from '@tolvar/web/money.ts';

export interface ExportValues {
  values: StagedValues;
  notes: string[];
  /** Cost less accumulated depreciation differs from the carrying amount by more than the tolerance. */
  materialMismatch: boolean;
}

/** Rows whose negative carrying amount is within the tolerance of nil take nil. */
export function normaliseNegativeCarrying(rows: readonly StagedRow[]): { rows: StagedRow[]; notes: RowNote[] } {
  const notes: RowNote[] = [];
  const next = rows.map((row) => {
    const { carryingAmount: carrying, cost } = row.values;
    if (!isAmount(carrying) || carrying >= 0) return row;
    const tolerance = balanceTolerance(isAmount(cost) ? cost : undefined);
    if (-carrying > tolerance) return row;
    notes.push({ rowId: row.id, note: `Normalised immaterial negative carrying amount ${noteMoney(carrying)} to R0.00 (within tolerance ${noteMoney(tolerance)}).` });
    return { ...row, values: { ...row.values, carryingAmount: 0 } };
  });
  return { rows: next, notes };
}

export function deriveExportValues(values: StagedValues): ExportValues {
  const { cost, accDepreciationAtTakeOn: accumulated, carryingAmount: carrying } = values;
  const present = [cost, accumulated, carrying].filter(isAmount).length;
  if (present === 2) {
    if (!isAmount(carrying)) {
      return { values: { ...values, carryingAmount: roundToCents(cost! - accumulated!) }, notes: ['Derived carrying amount as cost minus accumulated depreciation.'], materialMismatch: false };
    }
    if (!isAmount(accumulated)) {
      return { values: { ...values, accDepreciationAtTakeOn: roundToCents(cost! - carrying) }, notes: ['Derived accumulated depreciation as cost minus carrying amount.'], materialMismatch: false };
    }
    return { values: { ...values, cost: roundToCents(accumulated + carrying) }, notes: ['Derived cost as accumulated depreciation plus carrying amount.'], materialMismatch: false };
  }
  if (present < 3) return { values, notes: [], materialMismatch: false };
  const expected = roundToCents(cost! - accumulated!);
  const difference = Math.abs(roundToCents(expected - carrying!));
  const tolerance = balanceTolerance(cost);
  if (difference === 0) return { values, notes: [], materialMismatch: false };
  if (difference <= tolerance) {
    return {
      values: { ...values, carryingAmount: expected },
      notes: [`Normalised carrying amount within rounding tolerance of ${noteMoney(tolerance)} (difference was ${noteMoney(difference)}).`],
      materialMismatch: false,
    };
  }
  return {
    values,
    notes: [`Cost (${noteMoney(cost!)}) minus accumulated depreciation (${noteMoney(accumulated!)}) does not equal carrying amount (${noteMoney(carrying!)}). Difference: ${noteMoney(difference)}.`],
    materialMismatch: true,
  };
}
