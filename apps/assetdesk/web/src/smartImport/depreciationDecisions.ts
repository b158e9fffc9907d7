// The user's depreciation decisions on a scanned register: how a sheet's term
// column becomes a useful life, which suggested rows were already written off at
// take-on, and which pair of balances a row's third balance is derived from.
// Plain records; the page keeps one list of each, the later decision for the same
// sheet or row replacing the earlier one.

export type DepreciationTreatment = 'leave_blank' | 'convert_rate_to_life' | 'use_column';

/** One per sheet. Without `columnIndex` the mapping's rate column, else its useful-life column, is read. */
export interface DepreciationTreatmentOverride {
  sheetName: string;
  treatment: DepreciationTreatment;
  /** 0-based column of the sheet's header. */
  columnIndex?: number;
}

/** One per row that carries suggested completion evidence. */
export interface DepreciationCompletionDecision {
  rowId: string;
  decision: 'mark_depreciation_complete';
}

export type FinancialBasis = 'cost_and_acc_dep' | 'cost_and_carrying';

/** One per row: the two balances to trust; the third is derived from them. */
export interface FinancialBasisDecision {
  rowId: string;
  basis: FinancialBasis;
}

export const FINANCIAL_BASIS_LABELS: Readonly<Record<FinancialBasis, string>> = {
  cost_and_acc_dep: 'Use cost and accumulated depreciation (derive carrying value)',
  cost_and_carrying: 'Use cost and source carrying value (derive accumulated depreciation)',
};

/** The last decision for each key, in the order the keys were first decided. */
export function latestByKey<T>(decisions: readonly T[], key: (decision: T) => string): Map<string, T> {
  const latest = new Map<string, T>();
  for (const decision of decisions) latest.set(key(decision), decision);
  return latest;
}
