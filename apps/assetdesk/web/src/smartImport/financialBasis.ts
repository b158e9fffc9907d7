// The user's choice of which two balances of a row to trust; the third is derived
// from them and the note says what was taken and what the source showed.
import { isAmount, noteMoney } from './balanceAmounts.ts';
import { latestByKey, type FinancialBasis, type FinancialBasisDecision } from './depreciationDecisions.ts';
import type { StagedRow, StagedValues } from './stagedRow.ts';
import { roundToCents } from '@tolvar/web/money.ts';

export interface FinancialBasisResult {
  values: StagedValues;
  note: string;
  applied: boolean;
}

export interface RowNote {
  rowId: string;
  note: string;
}

export function applyFinancialBasis(values: StagedValues, basis: FinancialBasis): FinancialBasisResult {
  const { cost, accDepreciationAtTakeOn: accumulated, carryingAmount: carrying } = values;
  if (basis === 'cost_and_acc_dep') {
    if (!isAmount(cost) || !isAmount(accumulated)) return { values, note: 'Cost and accumulated depreciation are both required.', applied: false };
    const derived = roundToCents(cost - accumulated);
    const source = isAmount(carrying) ? ` (source carrying was ${noteMoney(carrying)}).` : '.';
    return {
      values: { ...values, carryingAmount: derived },
      note: `Selected basis: cost (${noteMoney(cost)}) and accumulated depreciation (${noteMoney(accumulated)}); derived carrying value ${noteMoney(derived)}${source}`,
      applied: true,
    };
  }
  if (!isAmount(cost) || !isAmount(carrying)) return { values, note: 'Cost and carrying value are both required.', applied: false };
  const derived = roundToCents(cost - carrying);
  const source = isAmount(accumulated) ? ` (source acc dep was ${noteMoney(accumulated)}).` : '.';
  return {
    values: { ...values, accDepreciationAtTakeOn: derived },
    note: `Selected basis: cost (${noteMoney(cost)}) and carrying value (${noteMoney(carrying)}); derived accumulated depreciation ${noteMoney(derived)}${source}`,
    applied: true,
  };
}

/** Each row's latest basis applied; every decision leaves a note, applied or not. */
export function applyFinancialBases(rows: readonly StagedRow[], decisions: readonly FinancialBasisDecision[]): { rows: StagedRow[]; notes: RowNote[] } {
  const byRow = latestByKey(decisions, (decision) => decision.rowId);
  const notes: RowNote[] = [];
  const next = rows.map((row) => {
    const decision = byRow.get(row.id);
    if (!decision) return row;
    const result = applyFinancialBasis(row.values, decision.basis);
    notes.push({ rowId: row.id, note: result.note });
    return result.applied ? { ...row, values: result.values } : row;
  });
  return { rows: next, notes };
}
