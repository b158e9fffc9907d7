// The eligibility review of a claim period: every issue with its allocation, the exact
// millilitre totals, whether they conserve the issued litres, what blocks sign-off, and
// the period sign-off itself, an immutable event fingerprinted over the issues, their
// reviews, the totals, the tank controls and the open exceptions of the period.
import type { DieselDocument, ExceptionRecord, LitreMovement, PeriodStatus } from '../model/document.ts';
import { openPeriodExceptions } from '../model/tankWeeks.ts';
import { canonicalRecordOfTexts, compareCodeUnits, compareText, stableStringify } from './canonicalJson.ts';
import type { EligibilityLine, EligibilityReport } from './eligibility.ts';
import { deriveIssueReview, type IssueReview } from './itemReviews.ts';
import { buildReviewContext, type ReviewContext } from './reviewContext.ts';
import { isNonBlank, isRecord, isText, orNull, parsesAsTime } from './values.ts';

export const SIGNOFF_TAG = 'diesel-eligibility-signoff-v1';

export interface ReviewPeriodRecord {
  id: string;
  periodType: string;
  startDate: string;
  endDate: string;
  label: string;
  status: PeriodStatus;
  reviewerNotes: string;
}

export interface ClaimControls {
  recordedKnownLossMl: number;
  unexplainedShortageMl: number;
  tankSurplusMl: number;
  signedTankVarianceMl: number;
}

export interface EligibilityReviewLine extends IssueReview {
  movement: LitreMovement;
  systemResult: EligibilityLine;
  context: ReviewContext;
}

export interface SignoffSnapshot {
  provisionalSystemEligibleMl: number;
  automaticallyEligibleMl?: number;
  automaticallyNonEligibleMl?: number;
  reviewedEligibleMl: number;
  reviewedNonEligibleMl: number;
  reviewedMixedEligibleMl: number;
  reviewedMixedNonEligibleMl: number;
  unresolvedMl: number;
  staleReviewMl: number;
  unreviewedMl: number;
  allocatedIssueMl: number;
  controls: ClaimControls;
}

export interface RequiredReviewException {
  id: string;
  kind: string;
  status: string;
  updatedAt: string;
  relatedMovementId: string | null;
  relatedSheetId: string | null;
  relatedTankWeekId: string | null;
  auditOverride: { status: string; reviewerNote: string; updatedAt: string } | null;
}

export type SignoffEvent = {
  id: string;
  periodId: string;
  reviewerInitials: string;
  signedOffAt: string;
  note: string;
  issueMovementIds: string[];
  currentReviewEventIds: string[];
  signoffFingerprint: string;
  snapshot: SignoffSnapshot;
  priorSignoffEventId?: string;
};

export type SignoffStatus = 'signed_off' | 'signed_off_stale' | 'ready_to_sign_off' | 'not_ready';

export interface EligibilityReviewReport {
  period: ReviewPeriodRecord;
  lines: EligibilityReviewLine[];
  controls: ClaimControls;
  allocatedIssueMl: number;
  provisionalSystemEligibleMl: number;
  automaticallyEligibleMl: number;
  automaticallyNonEligibleMl: number;
  reviewedEligibleMl: number;
  reviewedNonEligibleMl: number;
  reviewedMixedEligibleMl: number;
  reviewedMixedNonEligibleMl: number;
  classifiedEligibleMl: number;
  classifiedNonEligibleMl: number;
  unreviewedMl: number;
  staleReviewMl: number;
  unresolvedMl: number;
  conservationOk: boolean;
  canSignOff: boolean;
  signoffBlockers: string[];
  liveSignoffFingerprint: string;
  latestSignoff: SignoffEvent | null;
  currentSignoff: SignoffEvent | null;
  signoffStatus: SignoffStatus;
}


export function isSignoffEventShape(value: unknown): value is SignoffEvent {
  if (!isRecord(value)) return false;
  return (
    ['id', 'periodId', 'reviewerInitials', 'signedOffAt', 'note', 'signoffFingerprint'].every((k) => isText(value[k])) &&
    ['issueMovementIds', 'currentReviewEventIds'].every((k) => Array.isArray(value[k]) && (value[k] as unknown[]).every(isText)) &&
    isRecord(value.snapshot)
  );
}

/** The totals and controls a sign-off keeps. */
export function signoffSnapshotOf(report: Omit<EligibilityReviewReport, 'liveSignoffFingerprint' | 'latestSignoff' | 'currentSignoff' | 'signoffStatus'>): SignoffSnapshot {
  return {
    provisionalSystemEligibleMl: report.provisionalSystemEligibleMl,
    automaticallyEligibleMl: report.automaticallyEligibleMl,
    automaticallyNonEligibleMl: report.automaticallyNonEligibleMl,
    reviewedEligibleMl: report.reviewedEligibleMl,
    reviewedNonEligibleMl: report.reviewedNonEligibleMl,
    reviewedMixedEligibleMl: report.reviewedMixedEligibleMl,
    reviewedMixedNonEligibleMl: report.reviewedMixedNonEligibleMl,
    unresolvedMl: report.unresolvedMl,
    staleReviewMl: report.staleReviewMl,
    unreviewedMl: report.unreviewedMl,
    allocatedIssueMl: report.allocatedIssueMl,
    controls: report.controls,
  };
}

/** The snapshot as versions before the automatic totals stored it. */
function olderSnapshot(snapshot: SignoffSnapshot): SignoffSnapshot {
  const { automaticallyEligibleMl: _e, automaticallyNonEligibleMl: _n, ...rest } = snapshot;
  return rest;
}

/** The issues part of the fingerprint, shared by its current and older forms. */
function signoffIssuesText(lines: readonly EligibilityReviewLine[]): string {
  return stableStringify(lines
    .map((l) => ({
      movementId: l.movement.id,
      movementLitresMl: l.movement.litresMl,
      status: l.status,
      reviewEventId: l.latestReview?.id ?? null,
      reviewInputFingerprint: l.latestReview?.reviewInputFingerprint ?? l.context.reviewInputFingerprint,
      eligibleMl: l.eligibleMl,
      nonEligibleMl: l.nonEligibleMl,
      unresolvedMl: l.unresolvedMl,
    }))
    .sort((a, b) => compareText(a.movementId, b.movementId)));
}

export function signoffFingerprint(
  period: Pick<ReviewPeriodRecord, 'id' | 'periodType' | 'startDate' | 'endDate'>,
  lines: readonly EligibilityReviewLine[],
  snapshot: SignoffSnapshot,
  requiredReviewExceptions: readonly RequiredReviewException[],
  olderForm = false,
  issuesText: string = signoffIssuesText(lines),
): string {
  return `${SIGNOFF_TAG}:${canonicalRecordOfTexts({
    period: stableStringify({ id: period.id, periodType: period.periodType, startDate: period.startDate, endDate: period.endDate }),
    issues: issuesText,
    snapshot: stableStringify(olderForm ? olderSnapshot(snapshot) : snapshot),
    requiredReviewExceptions: stableStringify(requiredReviewExceptions),
  })}`;
}

const liveIssueIds = (lines: readonly EligibilityReviewLine[]) => lines.map((l) => l.movement.id).sort(compareCodeUnits);
const liveCurrentReviewIds = (lines: readonly EligibilityReviewLine[]) =>
  lines.filter((l) => l.currentReview).map((l) => (l.currentReview as { id: string }).id).sort(compareCodeUnits);

export function isSignoffCurrent(
  event: SignoffEvent,
  period: Pick<ReviewPeriodRecord, 'id'>,
  lines: readonly EligibilityReviewLine[],
  liveSnapshot: SignoffSnapshot,
  liveFingerprint: string,
  olderFormFingerprint: string | (() => string),
): boolean {
  const stored = event.snapshot as unknown as Record<string, unknown>;
  const older = stored.automaticallyEligibleMl === undefined && stored.automaticallyNonEligibleMl === undefined;
  if (older && !(liveSnapshot.automaticallyEligibleMl === 0 && liveSnapshot.automaticallyNonEligibleMl === 0)) return false;
  return (
    isNonBlank(event.id) &&
    event.periodId === period.id &&
    isNonBlank(event.reviewerInitials) &&
    parsesAsTime(event.signedOffAt) &&
    isText(event.note) &&
    event.signoffFingerprint === (older ? (typeof olderFormFingerprint === 'function' ? olderFormFingerprint() : olderFormFingerprint) : liveFingerprint) &&
    stableStringify(event.issueMovementIds) === stableStringify(liveIssueIds(lines)) &&
    stableStringify(event.currentReviewEventIds) === stableStringify(liveCurrentReviewIds(lines)) &&
    stableStringify(event.snapshot) === stableStringify(older ? olderSnapshot(liveSnapshot) : liveSnapshot)
  );
}

export function requiredReviewExceptions(
  doc: Pick<DieselDocument, 'exceptions' | 'movements' | 'sheets' | 'tankWeeks' | 'auditOverrides'>,
  periodStart: string,
  periodEnd: string,
): RequiredReviewException[] {
  const overrides = Array.isArray(doc.auditOverrides) ? doc.auditOverrides : [];
  const open: ExceptionRecord[] = openPeriodExceptions(doc.exceptions, {
    periodStart, periodEnd, movements: doc.movements, sheets: doc.sheets, tankWeeks: doc.tankWeeks,
  });
  return open
    .map((e) => {
      const override = overrides.find((o) => o.issueId === `exception-open:${e.id}`);
      return {
        id: e.id, kind: e.kind, status: e.status, updatedAt: e.updatedAt,
        relatedMovementId: orNull(e.relatedMovementId), relatedSheetId: orNull(e.relatedSheetId), relatedTankWeekId: orNull(e.relatedTankWeekId),
        auditOverride: override ? { status: override.status, reviewerNote: override.reviewerNote, updatedAt: override.updatedAt } : null,
      };
    })
    .sort((a, b) => compareText(a.id, b.id));
}

export interface EligibilityReviewInput {
  doc: DieselDocument;
  period: ReviewPeriodRecord;
  issues: readonly LitreMovement[];
  systemReport: EligibilityReport;
  controls: Partial<ClaimControls>;
}

export function buildEligibilityReviewReport(input: EligibilityReviewInput): EligibilityReviewReport {
  const { doc, period, systemReport } = input;
  const controls: ClaimControls = {
    recordedKnownLossMl: input.controls.recordedKnownLossMl ?? 0,
    unexplainedShortageMl: input.controls.unexplainedShortageMl ?? 0,
    tankSurplusMl: input.controls.tankSurplusMl ?? 0,
    signedTankVarianceMl: input.controls.signedTankVarianceMl ?? 0,
  };
  const systemLines = new Map<string, EligibilityLine>();
  for (const l of systemReport.lines) if (!systemLines.has(l.movementId)) systemLines.set(l.movementId, l);
  const issues = input.issues.slice().sort((a, b) => compareCodeUnits(a.date, b.date) || compareText(a.id, b.id));
  const lines: EligibilityReviewLine[] = issues.map((movement) => {
    const systemResult = systemLines.get(movement.id) ?? {
      movementId: movement.id, litresMl: movement.litresMl, bucket: 'pending_review', failedTests: ['System assessment unavailable'],
    };
    const context = buildReviewContext(doc, period, movement, systemResult);
    return { movement, systemResult, context, ...deriveIssueReview(doc, period.id, movement, systemResult, context) };
  });

  const t = {
    allocatedIssueMl: 0, provisionalSystemEligibleMl: 0, automaticallyEligibleMl: 0, automaticallyNonEligibleMl: 0,
    reviewedEligibleMl: 0, reviewedNonEligibleMl: 0, reviewedMixedEligibleMl: 0, reviewedMixedNonEligibleMl: 0,
    unreviewedMl: 0, staleReviewMl: 0, unresolvedMl: 0,
  };
  let unreviewed = 0;
  let stale = 0;
  let pending = 0;
  for (const l of lines) {
    const ml = l.movement.litresMl;
    t.allocatedIssueMl += ml;
    if (l.systemResult.bucket === 'fully_eligible') t.provisionalSystemEligibleMl += ml;
    if (l.status === 'automatic_eligible') t.automaticallyEligibleMl += l.eligibleMl;
    if (l.status === 'automatic_non_eligible') t.automaticallyNonEligibleMl += l.nonEligibleMl;
    const decision = l.currentReview?.decision;
    if (decision === 'confirm_eligible') t.reviewedEligibleMl += l.eligibleMl;
    if (decision === 'confirm_non_eligible' || decision === 'exclude') t.reviewedNonEligibleMl += l.nonEligibleMl;
    if (decision === 'mixed_apportionment') {
      t.reviewedMixedEligibleMl += l.eligibleMl;
      t.reviewedMixedNonEligibleMl += l.nonEligibleMl;
    }
    if (l.status === 'unreviewed') {
      t.unreviewedMl += ml;
      unreviewed += 1;
    }
    if (l.status === 'stale') {
      t.staleReviewMl += ml;
      stale += 1;
    }
    if (l.status === 'current_pending') pending += 1;
    t.unresolvedMl += l.unresolvedMl;
  }
  const classifiedEligibleMl = t.automaticallyEligibleMl + t.reviewedEligibleMl + t.reviewedMixedEligibleMl;
  const classifiedNonEligibleMl = t.automaticallyNonEligibleMl + t.reviewedNonEligibleMl + t.reviewedMixedNonEligibleMl;
  const conservationOk = classifiedEligibleMl + classifiedNonEligibleMl + t.unresolvedMl === t.allocatedIssueMl;

  const signoffBlockers: string[] = [];
  if (lines.length === 0) signoffBlockers.push('There are no issue rows in this period to sign off.');
  if (unreviewed > 0) {
    signoffBlockers.push(`Sign-off is blocked: ${unreviewed} ${unreviewed === 1 ? 'issue' : 'issues'} still need accountant attention.`);
  }
  if (stale > 0) signoffBlockers.push('Stale item reviews must be reviewed again.');
  if (pending > 0) signoffBlockers.push('Pending-information items are not final reviews.');
  if (!conservationOk) signoffBlockers.push('Issue allocations do not conserve exact millilitres.');
  const canSignOff = signoffBlockers.length === 0;

  const partial = {
    period, lines, controls, ...t, classifiedEligibleMl, classifiedNonEligibleMl, conservationOk, canSignOff, signoffBlockers,
  };
  const snapshot = signoffSnapshotOf(partial);
  const required = requiredReviewExceptions(doc, period.startDate, period.endDate);
  const issuesText = signoffIssuesText(lines);
  const liveSignoffFingerprint = signoffFingerprint(period, lines, snapshot, required, false, issuesText);

  const records = (Array.isArray(doc.eligibilitySignoffEvents) ? doc.eligibilitySignoffEvents : []).filter(
    (e) => isRecord(e) && e.periodId === period.id,
  );
  const latestRecord = records.length > 0 ? records[records.length - 1] : undefined;
  const latestSignoff = latestRecord && isSignoffEventShape(latestRecord) ? latestRecord : null;
  const currentSignoff =
    latestSignoff && canSignOff &&
    isSignoffCurrent(latestSignoff, period, lines, snapshot, liveSignoffFingerprint, () => signoffFingerprint(period, lines, snapshot, required, true, issuesText))
      ? latestSignoff
      : null;
  const signoffStatus: SignoffStatus = currentSignoff ? 'signed_off' : latestRecord ? 'signed_off_stale' : canSignOff ? 'ready_to_sign_off' : 'not_ready';
  return { ...partial, liveSignoffFingerprint, latestSignoff, currentSignoff, signoffStatus };
}

export interface BuildSignoffInput {
  eventId: string;
  report: EligibilityReviewReport;
  reviewerInitials: string;
  signedOffAt: string;
  note: string;
  /** The last sign-off record of the period, well formed or not (defaults to the report's). */
  latestRecordId?: string;
}

export type SignoffResult = { ok: true; event: SignoffEvent } | { ok: false; message: string };

export function buildSignoffEvent(input: BuildSignoffInput): SignoffResult {
  const { report } = input;
  const fail = (message: string): SignoffResult => ({ ok: false, message });
  const initials = (input.reviewerInitials ?? '').trim().toUpperCase();
  if (report.period.status === 'Locked') return fail('This claim period is locked and sign-off is read-only.');
  if (report.currentSignoff) return fail('The current eligibility review is already signed off.');
  if (!isNonBlank(input.eventId)) return fail('A sign-off event ID is required.');
  if (!parsesAsTime(input.signedOffAt)) return fail('A valid sign-off timestamp is required.');
  if (!initials) return fail('Reviewer initials are required.');
  if (!report.canSignOff) return fail(report.signoffBlockers[0] ?? 'The eligibility review is not ready to sign off.');
  const prior = input.latestRecordId ?? report.latestSignoff?.id;
  const event: SignoffEvent = {
    id: input.eventId,
    periodId: report.period.id,
    reviewerInitials: initials,
    signedOffAt: input.signedOffAt,
    note: (input.note ?? '').trim(),
    issueMovementIds: liveIssueIds(report.lines),
    currentReviewEventIds: liveCurrentReviewIds(report.lines),
    signoffFingerprint: report.liveSignoffFingerprint,
    snapshot: signoffSnapshotOf(report),
    ...(prior ? { priorSignoffEventId: prior } : {}),
  };
  return { ok: true, event };
}
