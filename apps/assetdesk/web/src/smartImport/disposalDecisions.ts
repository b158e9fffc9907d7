// The accountant's decisions on disposal pairs and on rows sent to the anomaly list.
// Each list holds one decision per key (pair or row); a later one replaces it.

export type DisposalPairStatus = 'unreviewed' | 'confirmed_disposal' | 'not_disposal' | 'unresolved';

/** The accountant's verdict on one disposal pair. */
export interface DisposalPairOverride {
  /** "disposal_pair_{n}". */
  pairId: string;
  status: Exclude<DisposalPairStatus, 'unreviewed'>;
}

export type AnomalyReason =
  | 'transfer_or_reclassification' | 'unmatched_negative_movement' | 'unresolved_disposal_pair'
  | 'non_zero_disposal_pair' | 'zero_value_blank_row' | 'missing_purchase_date_moved'
  | 'sale_or_proceeds_row' | 'financial_values_unresolved' | 'other_unresolved_movement';

export const ANOMALY_REASON_LABELS: Readonly<Record<AnomalyReason, string>> = {
  transfer_or_reclassification: 'Transfer / reclassification movement',
  unmatched_negative_movement: 'Unmatched negative movement',
  unresolved_disposal_pair: 'Unresolved disposal pair',
  non_zero_disposal_pair: 'Disposal pair does not cancel to zero',
  zero_value_blank_row: 'Zero-value / blank row',
  missing_purchase_date_moved: 'Missing purchase date (moved by accountant)',
  sale_or_proceeds_row: 'Sale / proceeds row',
  financial_values_unresolved: 'Financial values unresolved',
  other_unresolved_movement: 'Other unresolved movement',
};

/** The accountant moved a row off the active import onto the anomaly list. */
export interface AnomalyDecision {
  rowId: string;
  reason: AnomalyReason;
  /** Why, in the accountant's or the review item's words; shown on the anomaly list. */
  note: string;
}

/** The overrides with each of `changes` replacing the earlier override of its pair. */
export function withPairOverrides(
  overrides: readonly DisposalPairOverride[], changes: readonly DisposalPairOverride[],
): DisposalPairOverride[] {
  const changed = new Set(changes.map((change) => change.pairId));
  const latest = new Map(changes.map((change) => [change.pairId, change]));
  return [...overrides.filter((override) => !changed.has(override.pairId)), ...latest.values()];
}

/** The decisions with each of `changes` replacing the earlier decision on its row. */
export function withAnomalyDecisions(
  decisions: readonly AnomalyDecision[], changes: readonly AnomalyDecision[],
): AnomalyDecision[] {
  const changed = new Set(changes.map((change) => change.rowId));
  const latest = new Map(changes.map((change) => [change.rowId, change]));
  return [...decisions.filter((decision) => !changed.has(decision.rowId)), ...latest.values()];
}
