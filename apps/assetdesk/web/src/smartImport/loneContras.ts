// Negative contra lines that reverse nothing in the listing: the source sheet's own
// total includes them, so leaving them out changes that total by exactly their amount.
import { inDisposalPair, isActiveAsset } from './rowFacts.ts';
import type { StagedRow } from './stagedRow.ts';

export const LONE_CONTRA_EXCLUDED_REASON =
  'Excluded as a reconciling item: a negative contra line that the source sheet\'s own total includes. Until the source register is corrected, the clean register\'s class total is higher than the source total by exactly this amount — the Import Summary names it so the difference is explained, not hidden.';

/** Active asset rows outside any pair, with a negative cost and disposal evidence. */
export function loneContraRows(rows: readonly StagedRow[]): StagedRow[] {
  return rows.filter((row) => isActiveAsset(row) && !inDisposalPair(row) && (row.values.cost ?? 0) < 0
    && row.disposalEvidence !== undefined && row.disposalEvidence.band !== 'not_disposal');
}

/** The rows with every lone contra row excluded as a reconciling item. */
export function excludeLoneContraRows(rows: readonly StagedRow[]): StagedRow[] {
  const contras = new Set(loneContraRows(rows).map((row) => row.id));
  return rows.map((row) => (contras.has(row.id)
    ? { ...row, status: 'excluded', needsReview: false, reviewedForExport: false, reviewReason: LONE_CONTRA_EXCLUDED_REASON }
    : row));
}
