// What a VAT201 review records of its period: the claim figures, the readiness and
// audit state, the purchases and the tank controls, each in a fixed order so that the
// review's fingerprint changes exactly when one of those facts does.
import type { DieselDocument } from '../model/document.ts';
import type { AuditIssue } from './auditIssues.ts';
import { compareText } from './canonicalJson.ts';
import type { ClaimSummary } from './claimSummary.ts';
import { isPeriodRange, purchasesInPeriod } from './periodLists.ts';
import { orNull } from './values.ts';

export interface ClaimSummarySnapshot {
  periodId: string;
  periodStart: string;
  periodEnd: string;
  totalPurchasedLitres: number;
  allocatedIssueLitres: number;
  automaticallyEligibleIssueLitres?: number;
  automaticallyNonEligibleIssueLitres?: number;
  manuallyReviewedEligibleIssueLitres?: number;
  manuallyReviewedNonEligibleIssueLitres?: number;
  reviewedEligibleIssueLitres: number;
  reviewedNonEligibleIssueLitres: number;
  unresolvedIssueLitres: number;
  recordedKnownLossLitres: number;
  unexplainedShortageLitres: number;
  tankSurplusLitres: number;
  signedTankVarianceLitres: number;
  estimatedRefundAmount: number;
}

export interface ReadinessSnapshot {
  status: string;
  checks: { id: string; passed: boolean; failureSeverity: string; detail: string }[];
}

export interface AuditSnapshot {
  issues: { id: string; severity: string; status: string; reviewerNote: string }[];
}

export function claimSummarySnapshotOf(s: ClaimSummary): ClaimSummarySnapshot {
  return {
    periodId: s.periodId,
    periodStart: s.periodStart,
    periodEnd: s.periodEnd,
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
    tankSurplusLitres: s.tankSurplusLitres,
    signedTankVarianceLitres: s.signedTankVarianceLitres,
    estimatedRefundAmount: s.estimatedRefundAmount,
  };
}

export function readinessSnapshotOf(s: ClaimSummary): ReadinessSnapshot {
  return {
    status: s.readiness.status,
    checks: s.readiness.checks
      .map((c) => ({ id: c.id, passed: c.passed, failureSeverity: c.failureSeverity, detail: c.detail }))
      .sort((a, b) => compareText(a.id, b.id)),
  };
}

const isAuditRelevant = (i: AuditIssue) => i.severity === 'Critical' || i.severity === 'High' || i.status === 'AcceptedRisk';

export function auditSnapshotOf(issues: readonly AuditIssue[], overrides: DieselDocument['auditOverrides']): AuditSnapshot {
  const notes = new Map<string, string>();
  for (const o of Array.isArray(overrides) ? overrides : []) if (o && typeof o.issueId === 'string') notes.set(o.issueId, (o.reviewerNote ?? '').trim());
  return {
    issues: issues
      .filter(isAuditRelevant)
      .map((i) => ({ id: i.id, severity: i.severity, status: i.status, reviewerNote: notes.get(i.id) ?? '' }))
      .sort((a, b) => compareText(a.id, b.id)),
  };
}

const byId = (a: { id: string }, b: { id: string }) => compareText(a.id, b.id);

export function purchasesSnapshotOf(doc: DieselDocument, start: string, end: string) {
  return purchasesInPeriod(doc.purchases, start, end)
    .map((p) => ({
      id: p.id, date: p.date, supplier: p.supplier, invoiceNumber: p.invoiceNumber, litresMl: p.litresMl,
      amountExVat: p.amountExVat, vatAmount: p.vatAmount, amountInclVat: p.amountInclVat, destinationKind: p.destinationKind,
      destinations: (Array.isArray(p.destinations) ? p.destinations : [])
        .map((d) => ({ kind: d.kind, entityId: d.entityId, accountId: d.accountId, litresMl: d.litresMl }))
        .sort((a, b) => compareText(a.accountId ?? '', b.accountId ?? '') || compareText(a.entityId ?? '', b.entityId ?? '')),
      sourceDocumentReference: p.sourceDocumentReference, evidenceId: orNull(p.evidenceId),
    }))
    .sort(byId);
}

const CONTROL_KINDS = new Set(['tank', 'recorded_loss', 'unexplained_variance']);

export function tankControlsSnapshotOf(doc: DieselDocument, start: string, end: string) {
  if (!isPeriodRange(start, end)) return { controlAccounts: [], tankWeeks: [], movements: [] };
  const control = (Array.isArray(doc.accounts) ? doc.accounts : []).filter((a) => CONTROL_KINDS.has(a.kind));
  const controlIds = new Set(control.map((a) => a.id));
  const weeks = (Array.isArray(doc.tankWeeks) ? doc.tankWeeks : []).filter((w) => w.weekEnd >= start && w.weekEnd <= end);
  const weekIds = new Set(weeks.map((w) => w.id));
  const movements = doc.movements.filter(
    (m) => (m.tankWeekId !== undefined && weekIds.has(m.tankWeekId)) ||
      (m.date >= start && m.date <= end && (controlIds.has(m.sourceAccountId) || controlIds.has(m.destinationAccountId))),
  );
  return {
    controlAccounts: control.map((a) => ({ id: a.id, kind: a.kind, active: a.active, entityId: orNull(a.entityId) })).sort(byId),
    tankWeeks: weeks
      .map((w) => ({
        id: w.id, tankAccountId: w.tankAccountId, weekStart: w.weekStart, weekEnd: w.weekEnd, openingMl: w.openingMl,
        physicalClosingMl: w.physicalClosingMl, acceptedClosingMl: w.acceptedClosingMl, acceptedAt: orNull(w.acceptedAt), acceptedBy: orNull(w.acceptedBy),
      }))
      .sort(byId),
    movements: movements
      .map((m) => ({
        id: m.id, type: m.type, status: m.status, date: m.date, litresMl: m.litresMl, sourceAccountId: m.sourceAccountId,
        destinationAccountId: m.destinationAccountId, tankWeekId: orNull(m.tankWeekId), purchaseId: orNull(m.purchaseId),
        reversesMovementId: orNull(m.reversesMovementId), voidedByMovementId: orNull(m.voidedByMovementId),
      }))
      .sort(byId),
  };
}

const OLDER_SUMMARY_KEYS = [
  'automaticallyEligibleIssueLitres', 'automaticallyNonEligibleIssueLitres', 'manuallyReviewedEligibleIssueLitres', 'manuallyReviewedNonEligibleIssueLitres',
] as const;

/** The claim summary snapshot as versions before the automatic and manual totals stored it. */
export function olderClaimSummarySnapshot(s: ClaimSummarySnapshot): ClaimSummarySnapshot {
  const copy = { ...s };
  for (const k of OLDER_SUMMARY_KEYS) delete copy[k];
  return copy;
}

export function isOlderClaimSummarySnapshot(s: Record<string, unknown>): boolean {
  return OLDER_SUMMARY_KEYS.every((k) => s[k] === undefined);
}

/** The readiness snapshot with the passed texts those versions wrote. */
export function olderReadinessSnapshot(r: ReadinessSnapshot): ReadinessSnapshot {
  return {
    status: r.status,
    checks: r.checks.map((c) => {
      if (c.passed && c.id === 'pending-review') return { ...c, detail: 'Every issue litre has a current final item review.' };
      if (c.passed && c.id === 'eligibility-conservation') {
        return { ...c, detail: 'Reviewed eligible, reviewed non-eligible, and unresolved portions reconcile exactly to issued millilitres.' };
      }
      return c;
    }),
  };
}
