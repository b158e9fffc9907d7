// A row's status worked out again after a later change: what still needs the
// user's eye, and whether it may go to the clean workbook as it stands.
import type { StagedRow } from './stagedRow.ts';

export const rowClass = (row: StagedRow): string | null => row.detectedClass ?? row.suggestedClass;

export function reviewStatus(row: StagedRow): StagedRow {
  if (row.status === 'excluded') return row;
  const assetClass = rowClass(row);
  const fallback = row.detectionSource === 'description_fallback';
  const paired = row.possibleDisposalPairId !== undefined;
  const needsReview = assetClass === null || paired || fallback || row.confidence === 'low' || row.mappingWarnings.length > 0;
  const reasons = [
    ...(fallback ? ['Description fallback should be reviewed.'] : []),
    ...(paired ? ['Possible disposal pair should be reviewed.'] : []),
    ...row.mappingWarnings,
  ];
  return {
    ...row,
    status: assetClass === null ? 'unclassified' : needsReview ? 'needs_review' : 'ready',
    needsReview,
    reviewReason: reasons.join(' '),
    reviewedForExport: needsReview ? false : row.reviewedForExport,
  };
}
