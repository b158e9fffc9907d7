// The review position of one claim period, rebuilt from the document on every change,
// and the two comparison keys that tell whether what the reviewer saw still holds when
// the decision or the sign-off is written.
import { buildAuditIssues, type AuditIssue } from '../../lib/claim/auditIssues.ts';
import { stableStringify } from '../../lib/claim/canonicalJson.ts';
import { calculateClaimSummary, type ClaimSummary } from '../../lib/claim/claimSummary.ts';
import type { EligibilityReviewLine, EligibilityReviewReport } from '../../lib/claim/signoff.ts';
import type { ClaimPeriod, DieselDocument } from '../../lib/model/document.ts';

export interface PeriodReviewContext {
  period: ClaimPeriod;
  summary: ClaimSummary;
  report: EligibilityReviewReport;
  /** Critical and high audit issues, and every accepted risk, with the stored overrides applied. */
  highRiskIssues: AuditIssue[];
}

export function buildPeriodReviewContext(doc: DieselDocument, periodId: string | null | undefined, now: string): PeriodReviewContext | null {
  const period = (Array.isArray(doc.periods) ? doc.periods : []).find((p) => p.id === periodId);
  if (!period) return null;
  const options = { periodStart: period.startDate, periodEnd: period.endDate, periodLabel: period.label, periodId: period.id, now };
  const summary = calculateClaimSummary(doc, options);
  const highRiskIssues = buildAuditIssues(doc, { ...options, overrides: doc.auditOverrides, summary }).filter(
    (i) => i.severity === 'Critical' || i.severity === 'High' || i.status === 'AcceptedRisk',
  );
  return { period, summary, report: summary.eligibilityReview, highRiskIssues };
}

export function itemReviewKey(line: EligibilityReviewLine): string {
  return stableStringify({
    movementId: line.movement.id,
    reviewInputFingerprint: line.context.reviewInputFingerprint,
    latestReviewEventId: line.latestReview?.id ?? null,
    status: line.status,
  });
}

export function signoffPreviewKey(context: PeriodReviewContext): string {
  const { report, summary } = context;
  return stableStringify({
    liveSignoffFingerprint: report.liveSignoffFingerprint,
    latestSignoffEventId: report.latestSignoff?.id ?? null,
    currentSignoffEventId: report.currentSignoff?.id ?? null,
    readiness: summary.readiness.checks.map((c) => ({ id: c.id, passed: c.passed, failureSeverity: c.failureSeverity, detail: c.detail })),
    highRisk: context.highRiskIssues
      .map((i) => ({ id: i.id, severity: i.severity, status: i.status }))
      .sort((a, b) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0)),
  });
}
