// The record an accountant workbook export leaves in the company document.
import type { ClaimWorkspace } from '../../lib/claim/claimWorkspace.ts';
import type { WorkbookExport } from '../../lib/evidenceWorkbook/saveWorkbook.ts';

export interface ClaimSupportExportEvent {
  [key: string]: unknown;
  id: string;
  periodId: string;
  mode: 'final' | 'draft';
  exportedAt: string;
  eligibilitySignoffEventId: string | null;
  vat201ReviewEventId: string | null;
  summarySnapshot: Record<string, number>;
  filename: string;
  workbookInputFingerprint: string;
}

export function buildClaimSupportExportEvent(workspace: ClaimWorkspace, result: WorkbookExport): ClaimSupportExportEvent {
  const s = workspace.claimSummary;
  const periodId = workspace.selectedPeriod?.id ?? '';
  return {
    id: `claim-export-${result.generatedAt}-${periodId || 'no-period'}`,
    periodId,
    mode: result.mode,
    exportedAt: result.generatedAt,
    eligibilitySignoffEventId: s.eligibilityReview.currentSignoff?.id ?? null,
    vat201ReviewEventId: workspace.vat201Review.currentReview?.id ?? null,
    summarySnapshot: {
      totalPurchasedLitres: s.totalPurchasedLitres,
      allocatedIssueLitres: s.allocatedIssueLitres,
      automaticallyEligibleIssueLitres: s.automaticallyEligibleIssueLitres,
      automaticallyNonEligibleIssueLitres: s.automaticallyNonEligibleIssueLitres,
      manuallyReviewedEligibleIssueLitres: s.reviewedEligibleIssueLitres + s.reviewedMixedEligibleLitres,
      manuallyReviewedNonEligibleIssueLitres: s.reviewedNonEligibleIssueLitres + s.reviewedMixedNonEligibleLitres,
      reviewedEligibleIssueLitres: s.eligibleIssueLitres,
      reviewedNonEligibleIssueLitres: s.nonEligibleIssueLitres,
      unresolvedIssueLitres: s.unresolvedIssueLitres,
      recordedKnownLossLitres: s.recordedKnownLossLitres,
      unexplainedShortageLitres: s.unexplainedShortageLitres,
      signedTankVarianceLitres: s.signedTankVarianceLitres,
      totalControlledTankOutflowLitres: s.totalControlledTankOutflowLitres,
      refundRate: s.refundRate,
      estimatedRefundAmount: s.estimatedRefundAmount,
    },
    filename: result.filename,
    workbookInputFingerprint: result.workbookInputFingerprint,
  };
}

/** The page's line after a workbook export that was not cancelled. */
export function exportedMessage(result: WorkbookExport, periodStatus: string | undefined): string {
  return `${result.filename} was generated${result.savedPath ? ` at ${result.savedPath}` : ''} and its ${result.mode} export event was recorded. Period status remains ${periodStatus ?? 'unchanged'}.`;
}
