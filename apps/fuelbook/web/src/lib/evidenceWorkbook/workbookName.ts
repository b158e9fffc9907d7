// The evidence workbook's file name and the fingerprint of what it was built from.
import { stableStringify } from '../claim/canonicalJson.ts';
import type { ClaimWorkspace } from '../claim/claimWorkspace.ts';

export type WorkbookMode = 'final' | 'draft';

export const WORKBOOK_VERSION = 'diesel-accountant-evidence-v1';

/**
 * One part of the file name: NFKD; control and path characters, then every run of
 * characters other than letters, digits, ".", "_", " " and "-", become a space;
 * trimmed, trailing dots dropped, runs of blanks, dots and hyphens one underscore;
 * at most 80 characters; empty gives `fallback`.
 */
export function sanitizeWorkbookFilenamePart(value: string, fallback: string): string {
  const cleaned = value
    .normalize('NFKD')
    .replace(/[\u0000-\u001f<>:"/\\|?*]+/g, ' ')
    .replace(/[^\p{L}\p{N}._ -]+/gu, ' ')
    .trim()
    .replace(/[.\s]+$/u, '')
    .replace(/[\s.-]+/gu, '_')
    .replace(/_+/g, '_');
  const cut = Array.from(cleaned).slice(0, 80).join('');
  return cut === '' ? fallback : cut;
}

/** The selected period's label, else "{start} to {end}" of the claim summary. */
export function workbookPeriodLabel(workspace: ClaimWorkspace): string {
  return workspace.selectedPeriod?.label || `${workspace.claimSummary.periodStart} to ${workspace.claimSummary.periodEnd}`;
}

export function documentWorkbookFilename(workspace: ClaimWorkspace, mode: WorkbookMode): string {
  const s = workspace.claimSummary;
  const period = workspace.selectedPeriod?.label || `${s.periodStart}_${s.periodEnd}`;
  const business = sanitizeWorkbookFilenamePart(workspace.doc.business?.name ?? '', 'business');
  return `Tolvar_Diesel_Evidence_${business}_${sanitizeWorkbookFilenamePart(period, 'period')}${mode === 'draft' ? '_DRAFT' : ''}.xlsx`;
}

export function documentWorkbookInputFingerprint(workspace: ClaimWorkspace, mode: WorkbookMode): string {
  const { doc, selectedPeriod, claimSummary, supportRecords } = workspace;
  const periodId = selectedPeriod?.id;
  const ofPeriod = (events: readonly Record<string, unknown>[]) => events.filter((e) => e.periodId === periodId);
  const summary: Record<string, unknown> = { ...claimSummary };
  delete summary.generatedAt;
  return `${WORKBOOK_VERSION}:${stableStringify({
    mode,
    schemaVersion: doc.schemaVersion,
    business: doc.business,
    period: selectedPeriod,
    summary,
    purchases: workspace.periodPurchases,
    movements: workspace.periodMovements,
    tankWeeks: workspace.periodTankWeeks,
    weeklyPdfImports: workspace.periodWeeklyPdfImports,
    evidence: supportRecords.evidence,
    sheets: supportRecords.sheets,
    exceptions: supportRecords.exceptions,
    eligibilityReviewEvents: ofPeriod(doc.eligibilityReviewEvents),
    eligibilitySignoffEvents: ofPeriod(doc.eligibilitySignoffEvents),
    vat201ReviewEvents: ofPeriod(doc.vat201ReviewEvents),
  })}`;
}
