// The VAT201 diesel review of a claim period: what still blocks it, the snapshots and
// fingerprint of everything it covers, whether the stored review is still current, and
// the building of a new review event. A review made before the period was locked stays
// current; any changed figure, purchase, tank control, readiness or audit fact makes
// it stale.
import type { ClaimPeriod, DieselDocument } from '../model/document.ts';
import { reviewPeriodTankWeeks } from '../model/tankWeeks.ts';
import { type AuditIssue, buildAuditIssues } from './auditIssues.ts';
import { compareText, stableStringify } from './canonicalJson.ts';
import type { ClaimSummary } from './claimSummary.ts';
import type { SignoffEvent } from './signoff.ts';
import {
  auditSnapshotOf, type AuditSnapshot, claimSummarySnapshotOf, type ClaimSummarySnapshot, isOlderClaimSummarySnapshot,
  olderClaimSummarySnapshot, olderReadinessSnapshot, purchasesSnapshotOf, readinessSnapshotOf, type ReadinessSnapshot, tankControlsSnapshotOf,
} from './vat201Snapshots.ts';
import { isNonBlank, isRecord, isText, parsesAsTime } from './values.ts';

export const VAT201_TAG = 'diesel-vat201-review-v1';

export interface Vat201Blocker {
  id: string;
  message: string;
  nonBypassable: boolean;
}

export interface AcceptedRiskNote {
  issueId: string;
  title: string;
  severity: string;
  reviewerNote: string;
}

export type Vat201ReviewEvent = {
  id: string;
  periodId: string;
  reviewerInitials: string;
  reviewedAt: string;
  note: string;
  eligibilitySignoffEventId: string;
  claimSummarySnapshot: ClaimSummarySnapshot;
  refundRate: number;
  readinessSnapshot: ReadinessSnapshot;
  auditSnapshot: AuditSnapshot;
  vat201Fingerprint: string;
  priorVat201ReviewEventId?: string;
};

export type Vat201Status = 'reviewed_current' | 'reviewed_stale' | 'ready_to_review' | 'blocked';

export interface Vat201Review {
  period: ClaimPeriod | null;
  summary: ClaimSummary;
  auditIssues: AuditIssue[];
  claimSummarySnapshot: ClaimSummarySnapshot;
  readinessSnapshot: ReadinessSnapshot;
  auditSnapshot: AuditSnapshot;
  acceptedRisks: AcceptedRiskNote[];
  currentEligibilitySignoff: SignoffEvent | null;
  blockers: Vat201Blocker[];
  canReview: boolean;
  liveFingerprint: string;
  latestReview: Vat201ReviewEvent | null;
  currentReview: Vat201ReviewEvent | null;
  status: Vat201Status;
}

export function vat201Fingerprint(record: unknown): string {
  return `${VAT201_TAG}:${stableStringify(record)}`;
}

const isFinite = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);

export function isVat201ReviewEventShape(value: unknown): value is Vat201ReviewEvent {
  if (!isRecord(value)) return false;
  if (!['id', 'periodId', 'reviewerInitials', 'reviewedAt', 'note', 'eligibilitySignoffEventId', 'vat201Fingerprint'].every((k) => isText(value[k]))) return false;
  if (!isFinite(value.refundRate)) return false;
  if (value.priorVat201ReviewEventId !== undefined && !isText(value.priorVat201ReviewEventId)) return false;
  const s = value.claimSummarySnapshot;
  if (!isRecord(s) || !['periodId', 'periodStart', 'periodEnd'].every((k) => isText(s[k]))) return false;
  const optional = new Set(['automaticallyEligibleIssueLitres', 'automaticallyNonEligibleIssueLitres', 'manuallyReviewedEligibleIssueLitres', 'manuallyReviewedNonEligibleIssueLitres']);
  const numbers = [
    'totalPurchasedLitres', 'allocatedIssueLitres', 'automaticallyEligibleIssueLitres', 'automaticallyNonEligibleIssueLitres',
    'manuallyReviewedEligibleIssueLitres', 'manuallyReviewedNonEligibleIssueLitres', 'reviewedEligibleIssueLitres', 'reviewedNonEligibleIssueLitres',
    'unresolvedIssueLitres', 'recordedKnownLossLitres', 'unexplainedShortageLitres', 'tankSurplusLitres', 'signedTankVarianceLitres', 'estimatedRefundAmount',
  ];
  if (!numbers.every((k) => isFinite(s[k]) || (optional.has(k) && s[k] === undefined))) return false;
  const r = value.readinessSnapshot;
  if (!isRecord(r) || !isText(r.status) || !Array.isArray(r.checks)) return false;
  if (!r.checks.every((c) => isRecord(c) && isText(c.id) && typeof c.passed === 'boolean' && isText(c.failureSeverity) && isText(c.detail))) return false;
  const a = value.auditSnapshot;
  return isRecord(a) && Array.isArray(a.issues) &&
    a.issues.every((i) => isRecord(i) && isText(i.id) && isText(i.severity) && isText(i.status) && isText(i.reviewerNote));
}

const READINESS_AUDIT_PREFIX: Record<string, string> = {
  'vat-number': 'client-vat-missing:',
  'diesel-registered': 'client-not-registered:',
  'vat-period': 'period-empty:',
  'purchases-in-period': 'purchases-none-in-period:',
  'open-exceptions': 'exception-open:',
  'tank-week-coverage': 'tank-issue-week-missing:',
  'tank-weeks-accepted': 'tank-week-closing-unaccepted:',
  'tank-week-adjustments': 'tank-week-adjustment-invalid:',
};
const COVERED_CHECKS = new Set(['pending-review', 'eligibility-conservation', 'eligibility-signoff', 'refund-rate']);

export interface Vat201ReviewInput {
  doc: DieselDocument;
  period: ClaimPeriod | null;
  summary: ClaimSummary;
  auditIssues?: AuditIssue[];
  now?: string;
}

export function buildVat201Review(input: Vat201ReviewInput): Vat201Review {
  const { doc, period: P, summary: S } = input;
  const V = S.eligibilityReview;
  const R = P ? (Array.isArray(doc.periods) ? doc.periods : []).find((p) => p.id === P.id) : undefined;
  const auditIssues = input.auditIssues ?? buildAuditIssues(doc, {
    periodStart: P?.startDate, periodEnd: P?.endDate, periodId: P?.id, periodLabel: P?.label, overrides: doc.auditOverrides, now: input.now,
  });
  const blockers: Vat201Blocker[] = [];
  const add = (id: string, message: string, nonBypassable = true) => {
    if (!blockers.some((b) => b.id === id)) blockers.push({ id, message, nonBypassable });
  };

  if (!P || P.id !== doc.selectedPeriodId || !R) add('selected-period', 'Select a valid VAT claim period before reviewing VAT201 support.');
  if (P && R && (P.periodType !== R.periodType || P.startDate !== R.startDate || P.endDate !== R.endDate || P.status !== R.status)) {
    add('selected-period-changed', 'The selected period definition changed. Refresh the review before continuing.');
  }
  if (P && (S.periodId !== P.id || S.periodStart !== P.startDate || S.periodEnd !== P.endDate || V.period.id !== P.id)) {
    add('period-summary-mismatch', 'The claim summary does not match the selected period. Refresh the review before continuing.');
  }
  if (P?.status === 'Locked') add('period-locked', 'This claim period is locked and VAT201 review is read-only.');
  if (!V.currentSignoff) {
    add('eligibility-signoff', V.latestSignoff
      ? 'The period eligibility sign-off is stale and must be completed again.'
      : 'Complete the period eligibility sign-off before reviewing VAT201 support.');
  }
  if (V.unreviewedMl !== 0 || S.unreviewedIssueLitres !== 0) add('unreviewed-eligibility', 'Every issue item must have a current final review.');
  if (V.staleReviewMl !== 0 || S.staleReviewIssueLitres !== 0) add('stale-eligibility', 'Stale eligibility item reviews must be completed again.');
  if (V.unresolvedMl !== 0 || S.unresolvedIssueLitres !== 0) add('unresolved-eligibility', 'VAT201 review requires zero unresolved eligibility litres.');
  const parts = V.automaticallyEligibleMl + V.automaticallyNonEligibleMl + V.reviewedEligibleMl + V.reviewedMixedEligibleMl +
    V.reviewedNonEligibleMl + V.reviewedMixedNonEligibleMl + V.unresolvedMl;
  if (!S.eligibilityAllocationConserved || !V.conservationOk || parts !== V.allocatedIssueMl) {
    add('eligibility-conservation', 'Automatic, manually reviewed, and unresolved amounts must conserve exact issue millilitres.');
  }
  if (!Number.isFinite(S.refundRate) || S.refundRate <= 0 || S.refundRate > 1000) {
    add('refund-rate', 'Enter a valid non-zero refund rate before reviewing VAT201 support.');
  }
  const negativeKeys = new Set<string>();
  if (P) {
    const tank = reviewPeriodTankWeeks(P.startDate, P.endDate, doc.accounts, doc.movements, doc.tankWeeks);
    for (const problem of tank.adjustmentProblems) {
      if (problem.reason !== 'negative_stock') continue;
      const key = `tank-week-adjustment-invalid:${problem.week.id}`;
      negativeKeys.add(key);
      add(`audit:${key}`, `${problem.week.isoWeek} has negative expected closing stock, which is a non-bypassable control.`);
    }
  }

  const overrides = new Map<string, { status: string; reviewerNote: string }>();
  for (const o of Array.isArray(doc.auditOverrides) ? doc.auditOverrides : []) if (o && typeof o.issueId === 'string') overrides.set(o.issueId, o);
  const acceptedNote = (issue: AuditIssue): string => {
    const o = overrides.get(issue.id);
    return o && o.status === 'AcceptedRisk' && issue.status === 'AcceptedRisk' ? (o.reviewerNote ?? '').trim() : '';
  };
  const acceptedRisks: AcceptedRiskNote[] = [];
  const relevant = auditIssues
    .filter((i) => i.severity === 'Critical' || i.severity === 'High' || i.status === 'AcceptedRisk')
    .sort((a, b) => compareText(a.id, b.id));
  for (const issue of relevant) {
    const note = acceptedNote(issue);
    if (issue.status === 'AcceptedRisk' && note) acceptedRisks.push({ issueId: issue.id, title: issue.title, severity: issue.severity, reviewerNote: note });
    const text = `${issue.title}\n${issue.explanationPlainEnglish}`.toLowerCase();
    if (negativeKeys.has(issue.id) || text.includes('negative expected closing stock')) {
      add(`audit:${issue.id}`, `${issue.title} is a non-bypassable negative-stock control.`);
    } else if (issue.severity === 'Critical') {
      add(`audit:${issue.id}`, `${issue.title} is a critical control and must be corrected in the source records.`);
    } else if (issue.severity === 'High') {
      if (issue.status === 'AcceptedRisk' && !note) add(`audit:${issue.id}`, `${issue.title} needs a reviewer reason before the risk can be accepted.`, false);
      else if (issue.status === 'Resolved') {
        add(`audit:${issue.id}`, `${issue.title} is still produced by the live source records. Correct the source facts, or explicitly accept the remaining risk with a reason.`, false);
      } else if (issue.status !== 'AcceptedRisk') add(`audit:${issue.id}`, `${issue.title} must be resolved or accepted as a risk with a reason.`, false);
    }
  }
  for (const check of S.readiness.failedChecks) {
    if (COVERED_CHECKS.has(check.id)) continue;
    const prefix = READINESS_AUDIT_PREFIX[check.id];
    const matching = prefix ? auditIssues.filter((i) => i.id.startsWith(prefix)) : [];
    const handled = matching.length > 0 &&
      matching.every((i) => blockers.some((b) => b.id === `audit:${i.id}`) || (i.status === 'AcceptedRisk' && acceptedNote(i) !== ''));
    if (!handled) add(`readiness:${check.id}`, `${check.label}: ${check.detail}`, check.failureSeverity === 'high');
  }

  const claimSummarySnapshot = claimSummarySnapshotOf(S);
  const readinessSnapshot = readinessSnapshotOf(S);
  const auditSnapshot = auditSnapshotOf(auditIssues, doc.auditOverrides);
  const currentSignoff = V.currentSignoff;
  const exactEligibility = {
    allocatedIssueMl: V.allocatedIssueMl, automaticallyEligibleMl: V.automaticallyEligibleMl, automaticallyNonEligibleMl: V.automaticallyNonEligibleMl,
    reviewedEligibleMl: V.reviewedEligibleMl, reviewedMixedEligibleMl: V.reviewedMixedEligibleMl, reviewedNonEligibleMl: V.reviewedNonEligibleMl,
    reviewedMixedNonEligibleMl: V.reviewedMixedNonEligibleMl, unresolvedMl: V.unresolvedMl, conservationOk: V.conservationOk,
  };
  const record = {
    period: P ? { id: P.id, periodType: P.periodType, startDate: P.startDate, endDate: P.endDate } : null,
    currentEligibilitySignoff: currentSignoff ? { id: currentSignoff.id, signoffFingerprint: currentSignoff.signoffFingerprint } : null,
    exactEligibility,
    claimSummary: claimSummarySnapshot,
    refundRate: S.refundRate,
    purchases: P ? purchasesSnapshotOf(doc, P.startDate, P.endDate) : [],
    tankControls: tankControlsSnapshotOf(doc, P?.startDate ?? '', P?.endDate ?? ''),
    readiness: readinessSnapshot,
    audit: auditSnapshot,
  };
  const liveFingerprint = vat201Fingerprint(record);
  const olderApplies = claimSummarySnapshot.automaticallyEligibleIssueLitres === 0 && claimSummarySnapshot.automaticallyNonEligibleIssueLitres === 0 &&
    claimSummarySnapshot.manuallyReviewedEligibleIssueLitres === claimSummarySnapshot.reviewedEligibleIssueLitres &&
    claimSummarySnapshot.manuallyReviewedNonEligibleIssueLitres === claimSummarySnapshot.reviewedNonEligibleIssueLitres;
  const { automaticallyEligibleMl: _e, automaticallyNonEligibleMl: _n, ...olderExact } = exactEligibility;
  const olderSummary = olderClaimSummarySnapshot(claimSummarySnapshot);
  const olderReadiness = olderReadinessSnapshot(readinessSnapshot);
  const olderFingerprint = vat201Fingerprint({ ...record, exactEligibility: olderExact, claimSummary: olderSummary, readiness: olderReadiness });

  const records = P ? (Array.isArray(doc.vat201ReviewEvents) ? doc.vat201ReviewEvents : []).filter((e) => isRecord(e) && e.periodId === P.id) : [];
  const latestRecord = records.length > 0 ? records[records.length - 1] : undefined;
  const latestReview = latestRecord && isVat201ReviewEventShape(latestRecord) ? latestRecord : null;
  const same = (a: unknown, b: unknown) => stableStringify(a) === stableStringify(b);
  let currentReview: Vat201ReviewEvent | null = null;
  if (latestReview && currentSignoff && blockers.every((b) => b.id === 'period-locked')) {
    const older = isOlderClaimSummarySnapshot(latestReview.claimSummarySnapshot as unknown as Record<string, unknown>);
    const formOk = older
      ? olderApplies && latestReview.vat201Fingerprint === olderFingerprint && same(latestReview.claimSummarySnapshot, olderSummary) &&
        same(latestReview.readinessSnapshot, olderReadiness)
      : latestReview.vat201Fingerprint === liveFingerprint && same(latestReview.claimSummarySnapshot, claimSummarySnapshot) &&
        same(latestReview.readinessSnapshot, readinessSnapshot);
    const current = isNonBlank(latestReview.id) && latestReview.periodId === S.periodId && parsesAsTime(latestReview.reviewedAt) &&
      latestReview.eligibilitySignoffEventId === currentSignoff.id && formOk && latestReview.refundRate === S.refundRate &&
      same(latestReview.auditSnapshot, auditSnapshot) && isNonBlank(latestReview.reviewerInitials) && isNonBlank(latestReview.note);
    if (current) currentReview = latestReview;
  }
  const canReview = blockers.length === 0;
  const status: Vat201Status = currentReview ? 'reviewed_current' : latestRecord ? 'reviewed_stale' : canReview ? 'ready_to_review' : 'blocked';
  return {
    period: P, summary: S, auditIssues, claimSummarySnapshot, readinessSnapshot, auditSnapshot, acceptedRisks,
    currentEligibilitySignoff: currentSignoff, blockers, canReview, liveFingerprint, latestReview, currentReview, status,
  };
}

export interface BuildVat201ReviewInput {
  eventId: string;
  report: Vat201Review;
  reviewerInitials: string;
  reviewedAt: string;
  note: string;
}

export type Vat201ReviewResult = { ok: true; event: Vat201ReviewEvent } | { ok: false; message: string };

export function buildVat201ReviewEvent(input: BuildVat201ReviewInput): Vat201ReviewResult {
  const { report } = input;
  const fail = (message: string): Vat201ReviewResult => ({ ok: false, message });
  const initials = (input.reviewerInitials ?? '').trim().toUpperCase();
  const note = (input.note ?? '').trim();
  if (!report.period) return fail('Select a VAT claim period before reviewing VAT201 support.');
  if (!isNonBlank(input.eventId)) return fail('A VAT201 review event ID is required.');
  if (!parsesAsTime(input.reviewedAt)) return fail('A valid VAT201 review timestamp is required.');
  if (report.period.status === 'Locked') return fail('This claim period is locked and VAT201 review is read-only.');
  if (!report.canReview) return fail(report.blockers[0]?.message ?? 'VAT201 support is not ready for review.');
  if (!report.currentEligibilitySignoff) return fail('A current eligibility sign-off is required.');
  if (!initials) return fail('Reviewer initials are required.');
  if (!note) return fail('Add a VAT201 review note describing the support checked.');
  const event: Vat201ReviewEvent = {
    id: input.eventId,
    periodId: report.period.id,
    reviewerInitials: initials,
    reviewedAt: input.reviewedAt,
    note,
    eligibilitySignoffEventId: report.currentEligibilitySignoff.id,
    claimSummarySnapshot: report.claimSummarySnapshot,
    refundRate: report.summary.refundRate,
    readinessSnapshot: report.readinessSnapshot,
    auditSnapshot: report.auditSnapshot,
    vat201Fingerprint: report.liveFingerprint,
    ...(report.latestReview ? { priorVat201ReviewEventId: report.latestReview.id } : {}),
  };
  return { ok: true, event };
}
