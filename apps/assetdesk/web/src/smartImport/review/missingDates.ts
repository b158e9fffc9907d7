// Active rows without a purchase date, brought in by the accountant's explicit decision:
// either with future depreciation paused or on the useful life confirmed as remaining at
// take-on. The rows take the import engine's own treatment and decision code, so the
// clean workbook carries the code in its decision column and the import honours it.
import {
  applyConfirmedRemainingLifeDecision, applyPausedMissingDateDecision, CONFIRMED_REMAINING_LIFE_LABEL,
  isConfirmedRemainingLifeDecision, isPausedMissingDateDecision, PAUSED_MISSING_DATE_LABEL,
} from '../../import/decisionCodes.ts';
import { latestByKey } from '../depreciationDecisions.ts';
import { rowClass } from '../reviewStatus.ts';
import type { StagedRow } from '../stagedRow.ts';
import type { MissingDateDecision, MissingDateTreatment } from './reviewState.ts';

/** What the audit trail records; the import reads these words to honour the rows' codes. */
export const MISSING_DATE_DECISION_TEXTS: Readonly<Record<MissingDateTreatment, string>> = {
  include_missing_date_pause: PAUSED_MISSING_DATE_LABEL,
  use_confirmed_remaining_life: CONFIRMED_REMAINING_LIFE_LABEL,
};

export const MISSING_DATE_NOTICES: Readonly<Record<MissingDateTreatment, string>> = {
  include_missing_date_pause: 'included with depreciation paused and Register Health flagged.',
  use_confirmed_remaining_life: 'remaining useful life confirmed prospectively from take-on.',
};

const isMissingDateCode = (code: string | undefined) => isPausedMissingDateDecision(code) || isConfirmedRemainingLifeDecision(code);

/**
 * The rows with each decision applied by the engine. A code left from an earlier pass is
 * taken off first, so a row that has since gained a purchase date (a corrected column)
 * loses it, and the latest decision for a row wins. Excluded and unclassified rows are
 * left as they are: the decision never brings a row back or readies a row without a class.
 */
export function applyMissingDateDecisions(rows: readonly StagedRow[], decisions: readonly MissingDateDecision[]): StagedRow[] {
  const cleared = rows.map((row) => {
    if (!isMissingDateCode(row.values.smartCleanerDecision)) return row;
    const { smartCleanerDecision: _dropped, ...values } = row.values;
    return { ...row, values };
  });
  if (decisions.length === 0) return cleared;
  const eligible = new Set(cleared.filter((row) => row.status !== 'excluded' && rowClass(row) !== null).map((row) => row.id));
  const paused = new Set<string>();
  const remaining = new Set<string>();
  for (const decision of latestByKey(decisions, (entry) => entry.rowId).values()) {
    if (!eligible.has(decision.rowId)) continue;
    (decision.treatment === 'include_missing_date_pause' ? paused : remaining).add(decision.rowId);
  }
  const decided = applyConfirmedRemainingLifeDecision(applyPausedMissingDateDecision(cleared, paused), remaining);
  // The engine drops the review reason of a row it readies; a staged row always carries one.
  return decided.map((row) => (row.reviewReason === undefined ? { ...row, reviewReason: '' } : row));
}
