// Whether a row's balances say the asset was already written off at take-on, and
// whether anything is left to depreciate. Balances are compared within the row's
// rounding tolerance (the larger of R1 and 0.5 % of cost).
import { balanceTolerance, isAmount } from './balanceAmounts.ts';
import type { StagedRow } from './stagedRow.ts';

export interface FullyDepreciatedReading {
  fullyDepreciated: boolean;
  conflict: boolean;
  reason: string;
}

export const CARRYING_CONFLICT = 'Carrying amount is near zero, but cost minus accumulated depreciation does not reconcile.';

const fully = (reason: string): FullyDepreciatedReading => ({ fullyDepreciated: true, conflict: false, reason });
const NOT_FULLY: FullyDepreciatedReading = { fullyDepreciated: false, conflict: false, reason: '' };

export function fullyDepreciated(row: StagedRow): FullyDepreciatedReading {
  const { cost, accDepreciationAtTakeOn: accumulated, residualValue: residual, carryingAmount: carrying } = row.values;
  const tolerance = balanceTolerance(isAmount(cost) ? cost : undefined);
  const near = (a: number, b: number | undefined) => isAmount(b) && Math.abs(a - b) <= tolerance;
  if (isAmount(cost) && cost > 0 && isAmount(accumulated) && near(accumulated, cost)) return fully('Accumulated depreciation equals cost.');
  const remaining = isAmount(cost) && isAmount(accumulated) ? cost - accumulated : undefined;
  if (isAmount(carrying)) {
    if (!near(carrying, 0) && !near(carrying, residual)) return NOT_FULLY;
    if (remaining !== undefined && !near(remaining, 0) && !near(remaining, residual) && !near(remaining, carrying)) {
      return { fullyDepreciated: false, conflict: true, reason: CARRYING_CONFLICT };
    }
    return fully(near(carrying, 0) ? 'Carrying amount is nil.' : 'Carrying amount equals residual value.');
  }
  if (remaining !== undefined) {
    if (near(remaining, 0)) return fully('Cost less accumulated depreciation is nil.');
    return near(remaining, residual) ? fully('Cost less accumulated depreciation equals residual value.') : NOT_FULLY;
  }
  if (isAmount(cost) && near(cost, residual)) return fully('Cost equals residual value.');
  if (isAmount(cost) && near(cost, 0)) return fully('Cost is nil.');
  return NOT_FULLY;
}

/** Some balance is present and the row is not fully depreciated. */
export function hasDepreciableBalance(row: StagedRow): boolean {
  const { cost, accDepreciationAtTakeOn, residualValue, carryingAmount } = row.values;
  const anyBalance = [cost, accDepreciationAtTakeOn, residualValue, carryingAmount].some(isAmount);
  return anyBalance && !fullyDepreciated(row).fullyDepreciated;
}

/** Every remaining amount the row shows is at most the larger of R100 and 1 % of cost. */
export function almostFullyDepreciated(row: StagedRow): boolean {
  const { cost, accDepreciationAtTakeOn: accumulated, carryingAmount: carrying } = row.values;
  const residual = isAmount(row.values.residualValue) ? row.values.residualValue : 0;
  const limit = Math.max(100, 0.01 * Math.abs(isAmount(cost) ? cost : 0));
  const remaining: number[] = [];
  if (isAmount(carrying)) remaining.push(carrying - residual);
  if (isAmount(cost) && isAmount(accumulated)) remaining.push(cost - accumulated - residual);
  return remaining.length > 0 && remaining.every((amount) => amount <= limit);
}
