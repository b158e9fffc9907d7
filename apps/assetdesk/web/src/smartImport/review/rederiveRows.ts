// The staged rows worked out again from every decision taken so far: corrected
// columns, sheet and source class decisions, depreciation terms, balances, the
// classes confirmed on rows and the rows brought in without a purchase date, in that
// order. Each step is the
// decision's own operation and gives the same rows when run twice, so the rows can be
// re-derived after every decision without one decision undoing another.
import { applyRowClasses, applySheetClassDecisions, applySourceClassDecisions } from '../classDecisions.ts';
import { applyCompletionDecisions } from '../completionEvidence.ts';
import { applyDepreciationTreatment } from '../depreciationTreatment.ts';
import { applyFinancialBases } from '../financialBasis.ts';
import { applyMappingOverrides } from '../mappingOverrides.ts';
import { reviewStatus } from '../reviewStatus.ts';
import type { SheetMapping } from '../sheetMapping.ts';
import type { StagedRow } from '../stagedRow.ts';
import { convertLives } from '../suspiciousLives.ts';
import { applyMissingDateDecisions } from './missingDates.ts';
import { markReadyRowsReviewed, type ReviewDecisions } from './reviewState.ts';

/**
 * The rows with every decision applied. With `markReviewed` (the decisions that re-derive
 * the rows) exactly the ready rows end up reviewed for export; otherwise each row keeps
 * the Reviewed tick the user gave it.
 */
export function rederiveRows(
  rows: readonly StagedRow[], mappings: readonly SheetMapping[], decisions: ReviewDecisions, markReviewed: boolean,
): StagedRow[] {
  let next = applyMappingOverrides(rows, decisions.mappingOverrides);
  next = applySheetClassDecisions(next, decisions.sheetClassDecisions);
  next = applySourceClassDecisions(next, decisions.sourceClassDecisions);
  // A class decision gives a row its class; whether it still needs review follows from that.
  next = next.map((row) => (row.rowType === 'asset' ? reviewStatus(row) : row));
  next = applyDepreciationTreatment(next, mappings, decisions.treatmentOverrides);
  next = convertLives(next, decisions.lifeChanges);
  next = applyCompletionDecisions(next, decisions.completionDecisions);
  next = applyFinancialBases(next, decisions.financialBases).rows;
  next = applyRowClasses(next, decisions.rowClassDecisions);
  // After the row classes, so a row given its class by hand can take the decision too.
  next = applyMissingDateDecisions(next, decisions.missingDateDecisions);
  return markReviewed ? markReadyRowsReviewed(next) : next;
}
