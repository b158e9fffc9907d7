// The record an accountant workbook export leaves in the company document.
import type { ClaimSummary } from '../../lib/claim/claimSummary.ts';
import type { ClaimWorkspace } from '../../lib/claim/claimWorkspace.ts';
import { claimSummarySnapshotOf } from '../../lib/claim/vat201Snapshots.ts';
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

/** The claim figures an export event keeps: the reviewed snapshot's, with the controlled outflow and the rate. */
function summarySnapshotOf(s: ClaimSummary): Record<string, number> {
  const { periodId: _id, periodStart: _start, periodEnd: _end, tankSurplusLitres: _surplus, ...figures } = claimSummarySnapshotOf(s);
  return { ...figures, totalControlledTankOutflowLitres: s.totalControlledTankOutflowLitres, refundRate: s.refundRate } as Record<string, number>;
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
    summarySnapshot: summarySnapshotOf(s),
    filename: result.filename,
    workbookInputFingerprint: result.workbookInputFingerprint,
  };
}

/** The page's line after a workbook export that was not cancelled. */
export function exportedMessage(result: WorkbookExport, periodStatus: string | undefined): string {
  return `${result.filename} was generated${result.savedPath ? ` at ${result.savedPath}` : ''} and its ${result.mode} export event was recorded. Period status remains ${periodStatus ?? 'unchanged'}.`;
}
