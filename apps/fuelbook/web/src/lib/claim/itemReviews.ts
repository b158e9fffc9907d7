// An accountant's decision about one issue's litres, stored as an immutable event with
// the facts it was made on; the issue's current review, status and millilitre
// allocation are derived from the latest event and the live facts.
import type { LitreMovement } from '../model/document.ts';
import { activityClassification } from '../model/setup.ts';
import { apportionIssueMl } from './apportion.ts';
import { stableStringify, storedCanonicalText } from './canonicalJson.ts';
import { type ClaimDocument, indexDocument, reviewEventKey } from './documentIndex.ts';
import { blockingFactsOf, type EligibilityLine } from './eligibility.ts';
import { assetFacts, type ReviewContext, type ReviewPeriod, snapshotTextsOf } from './reviewContext.ts';
import { isNonBlank, isText, parsesAsTime } from './values.ts';

export type ReviewDecision = 'confirm_eligible' | 'confirm_non_eligible' | 'exclude' | 'keep_pending' | 'mixed_apportionment';
export type ReviewSource = 'individual' | 'batch';
export type IssueReviewStatus = 'automatic_eligible' | 'automatic_non_eligible' | 'unreviewed' | 'stale' | 'current_pending' | 'current_final';
export type AllocationSource = 'automatic' | 'stale_override' | 'human_batch' | 'human_individual' | 'unresolved';

export type ItemReviewEvent = {
  id: string;
  periodId: string;
  movementId: string;
  decision: ReviewDecision | string;
  eligiblePercentage?: number;
  eligibleMl: number;
  nonEligibleMl: number;
  unresolvedMl: number;
  reviewerInitials: string;
  reviewedAt: string;
  note: string;
  systemBucket: string;
  systemReasons: string[];
  systemBlockingFacts: string[];
  movementLitresMl: number;
  movementSnapshot: unknown;
  sourceAccountSnapshot: unknown;
  assetSnapshot: unknown;
  activitySnapshot: unknown;
  sheetSnapshot: unknown;
  meterSnapshot: unknown;
  purchaseSnapshot: unknown;
  issueExceptionSnapshot: unknown;
  reviewInputFingerprint: string;
  priorReviewEventId?: string;
  batchId?: string;
  source: ReviewSource | string;
};

export interface IssueReview {
  history: ItemReviewEvent[];
  latestReview: ItemReviewEvent | null;
  currentReview: ItemReviewEvent | null;
  status: IssueReviewStatus;
  allocationSource: AllocationSource;
  eligibleMl: number;
  nonEligibleMl: number;
  unresolvedMl: number;
}

const isTextList = (v: unknown): v is string[] => Array.isArray(v) && v.every(isText);
const isNumber = (v: unknown): v is number => typeof v === 'number';

export function isItemReviewEventShape(value: unknown): value is ItemReviewEvent {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return false;
  const e = value as Record<string, unknown>;
  return (
    ['id', 'periodId', 'movementId', 'decision', 'reviewerInitials', 'reviewedAt', 'note', 'systemBucket', 'reviewInputFingerprint', 'source']
      .every((k) => isText(e[k])) &&
    isTextList(e.systemReasons) && isTextList(e.systemBlockingFacts) &&
    ['eligibleMl', 'nonEligibleMl', 'unresolvedMl', 'movementLitresMl'].every((k) => isNumber(e[k]))
  );
}

const FINAL_BUCKETS = new Set(['fully_eligible', 'mixed', 'non_eligible']);
const hasPercentage = (e: ItemReviewEvent) => e.eligiblePercentage !== undefined && e.eligiblePercentage !== null;
const isAmount = (v: unknown) => Number.isSafeInteger(v) && (v as number) >= 0;

// An activity snapshot as the currency test compares it: its eligibility derived again.
function activityFacts(a: unknown) {
  if (typeof a !== 'object' || a === null) return null;
  const r = a as Record<string, unknown>;
  return { id: r.id, code: r.code, defaultEligibility: activityClassification(r as never), active: r.active };
}

/** Whether a stored event still holds against the live issue, its assessment and facts. */
export function isItemReviewCurrent(event: ItemReviewEvent, movement: LitreMovement, line: EligibilityLine, context: ReviewContext): boolean {
  const live = blockingFactsOf(line);
  const bucket = line.bucket;
  const decision = event.decision;
  const noteRequired =
    decision === 'mixed_apportionment' || decision === 'exclude' || decision === 'keep_pending' ||
    event.priorReviewEventId !== undefined ||
    (event.source === 'individual' &&
      ((bucket === 'fully_eligible' && decision !== 'confirm_eligible') || (bucket === 'non_eligible' && decision !== 'confirm_non_eligible'))) ||
    live.length > 0 ||
    (decision === 'confirm_eligible' && bucket !== 'fully_eligible') ||
    (decision === 'confirm_non_eligible' && bucket !== 'non_eligible');
  if (!isNonBlank(event.id) || !isNonBlank(event.periodId) || event.movementId !== movement.id) return false;
  if (!isNonBlank(event.reviewerInitials) || !parsesAsTime(event.reviewedAt) || !isText(event.note)) return false;
  if (noteRequired && event.note.trim() === '') return false;
  if (event.source !== 'individual' && event.source !== 'batch') return false;
  if (event.source === 'batch' && !isNonBlank(event.batchId)) return false;
  if (event.systemBucket !== bucket || storedCanonicalText(event.systemReasons) !== stableStringify(line.failedTests)) return false;
  if (storedCanonicalText(event.systemBlockingFacts) !== stableStringify(live) || event.movementLitresMl !== movement.litresMl) return false;
  const liveTexts = snapshotTextsOf(context);
  const same = (stored: unknown, liveText: string) => storedCanonicalText(stored) === liveText;
  if (
    !same(event.movementSnapshot, liveTexts.movementSnapshot) || !same(event.sourceAccountSnapshot, liveTexts.sourceAccountSnapshot) ||
    stableStringify(assetFacts(event.assetSnapshot as never)) !== stableStringify(assetFacts(context.assetSnapshot)) ||
    stableStringify(activityFacts(event.activitySnapshot)) !== stableStringify(activityFacts(context.activitySnapshot)) ||
    !same(event.sheetSnapshot, liveTexts.sheetSnapshot) || !same(event.meterSnapshot, liveTexts.meterSnapshot) ||
    !same(event.purchaseSnapshot, liveTexts.purchaseSnapshot) || !same(event.issueExceptionSnapshot, liveTexts.issueExceptionSnapshot)
  ) return false;
  const { eligibleMl, nonEligibleMl, unresolvedMl } = event;
  if (!isAmount(eligibleMl) || !isAmount(nonEligibleMl) || !isAmount(unresolvedMl)) return false;
  const total = movement.litresMl;
  if (eligibleMl + nonEligibleMl + unresolvedMl !== total) return false;
  switch (decision) {
    case 'confirm_eligible':
      return FINAL_BUCKETS.has(bucket) && live.length === 0 && !hasPercentage(event) && eligibleMl === total;
    case 'confirm_non_eligible':
    case 'exclude':
      return !hasPercentage(event) && nonEligibleMl === total;
    case 'keep_pending':
      return !hasPercentage(event) && unresolvedMl === total;
    case 'mixed_apportionment': {
      if (!FINAL_BUCKETS.has(bucket) || live.length > 0 || !hasPercentage(event)) return false;
      const split = apportionIssueMl(total, event.eligiblePercentage);
      const pct = event.eligiblePercentage as number;
      return split.ok && split.eligibleMl === eligibleMl && split.nonEligibleMl === nonEligibleMl && pct > 0 && pct < 100 && unresolvedMl === 0;
    }
    default:
      return false;
  }
}

/** The issue's review history, current review, status and allocation in the period. */
export function deriveIssueReview(doc: ClaimDocument, periodId: string, movement: LitreMovement, line: EligibilityLine, context: ReviewContext): IssueReview {
  const events = indexDocument(doc).reviewEventsByIssue.get(reviewEventKey(periodId, movement.id)) ?? [];
  const history = (events as unknown[]).filter(isItemReviewEventShape);
  const latest = events.length > 0 ? events[events.length - 1] : undefined;
  const latestReview = latest && isItemReviewEventShape(latest) ? latest : null;
  const currentReview =
    latestReview && latestReview.reviewInputFingerprint === context.reviewInputFingerprint && isItemReviewCurrent(latestReview, movement, line, context)
      ? latestReview
      : null;
  const blocking = blockingFactsOf(line);
  let status: IssueReviewStatus;
  if (events.length === 0) {
    if (blocking.length === 0 && line.bucket === 'fully_eligible') status = 'automatic_eligible';
    else if (blocking.length === 0 && line.bucket === 'non_eligible') status = 'automatic_non_eligible';
    else status = 'unreviewed';
  } else if (!currentReview) status = 'stale';
  else status = currentReview.decision === 'keep_pending' ? 'current_pending' : 'current_final';

  const ml = movement.litresMl;
  let allocation: [number, number, number];
  if (currentReview) allocation = [currentReview.eligibleMl, currentReview.nonEligibleMl, currentReview.unresolvedMl];
  else if (status === 'automatic_eligible') allocation = [ml, 0, 0];
  else if (status === 'automatic_non_eligible') allocation = [0, ml, 0];
  else allocation = [0, 0, ml];
  const allocationSource: AllocationSource =
    status === 'automatic_eligible' || status === 'automatic_non_eligible' ? 'automatic'
      : status === 'stale' ? 'stale_override'
        : currentReview ? (currentReview.source === 'batch' ? 'human_batch' : 'human_individual')
          : 'unresolved';
  return { history, latestReview, currentReview, status, allocationSource, eligibleMl: allocation[0], nonEligibleMl: allocation[1], unresolvedMl: allocation[2] };
}

export interface ReviewLineInput {
  movement: LitreMovement;
  systemResult: EligibilityLine;
  context: ReviewContext;
  latestReview: ItemReviewEvent | null;
  status: IssueReviewStatus;
}

export interface BuildItemReviewInput {
  eventId: string;
  period: ReviewPeriod;
  line: ReviewLineInput;
  decision: ReviewDecision;
  eligiblePercentage?: number;
  reviewerInitials: string;
  reviewedAt: string;
  note: string;
  source?: ReviewSource;
  batchId?: string;
}

export type ItemReviewResult = { ok: true; event: ItemReviewEvent } | { ok: false; message: string };

export function buildItemReviewEvent(input: BuildItemReviewInput): ItemReviewResult {
  const fail = (message: string): ItemReviewResult => ({ ok: false, message });
  const { line, decision } = input;
  const source = input.source ?? 'individual';
  const note = (input.note ?? '').trim();
  const initials = (input.reviewerInitials ?? '').trim().toUpperCase();
  if (input.period.status === 'Locked') return fail('This claim period is locked and review actions are read-only.');
  if (!isNonBlank(input.eventId)) return fail('A review event ID is required.');
  if (!parsesAsTime(input.reviewedAt)) return fail('A valid review timestamp is required.');
  if (!initials) return fail('Reviewer initials are required.');
  if (
    source === 'individual' && !note &&
    ((line.status === 'automatic_eligible' && decision !== 'confirm_eligible') ||
      (line.status === 'automatic_non_eligible' && decision !== 'confirm_non_eligible'))
  ) return fail('A rationale is required to override an automatic classification.');

  const blocking = blockingFactsOf(line.systemResult);
  const bucket = line.systemResult.bucket;
  const ml = line.movement.litresMl;
  const prior = line.latestReview;
  let allocation: [number, number, number];
  let percentage: number | undefined;
  switch (decision) {
    case 'confirm_eligible':
      if (blocking.length > 0) return fail(`Resolve ${blocking[0].toLowerCase()} before confirming eligibility.`);
      if (bucket === 'pending_review') return fail('Resolve the pending system assessment before confirming eligibility.');
      if (bucket === 'mixed' && !note) return fail('A rationale is required to confirm mixed use as 100% eligible.');
      if (bucket === 'non_eligible' && !note) return fail('A rationale is required to override the automatic 0% classification.');
      allocation = [ml, 0, 0];
      break;
    case 'confirm_non_eligible':
      if (!note && (bucket !== 'non_eligible' || prior || blocking.length > 0)) return fail('Add a reason for the conservative non-eligible decision.');
      allocation = [0, ml, 0];
      break;
    case 'exclude':
      if (!note) return fail('Add a reason for excluding this issue.');
      allocation = [0, ml, 0];
      break;
    case 'keep_pending':
      if (!note) return fail('Add a note explaining what information is still needed.');
      allocation = [0, 0, ml];
      break;
    case 'mixed_apportionment': {
      if (blocking.length > 0) return fail(`Resolve ${blocking[0].toLowerCase()} before apportioning eligibility.`);
      if (bucket === 'pending_review') return fail('Resolve the pending system assessment before apportioning eligibility.');
      const split = apportionIssueMl(ml, input.eligiblePercentage);
      if (!split.ok) return fail(split.message);
      if (split.eligiblePercentage <= 0 || split.eligiblePercentage >= 100) {
        return fail('Use Confirm non-eligible for 0% or Confirm 100% eligible for 100%. Mixed-use apportionment must be between 1% and 99%.');
      }
      if (!note) return fail('Enter the rationale for the mixed-use percentage. The app does not choose the legal percentage.');
      allocation = [split.eligibleMl, split.nonEligibleMl, 0];
      percentage = split.eligiblePercentage;
      break;
    }
    default:
      return fail('Choose a review decision.');
  }
  if (prior && !note) return fail('Add a note when changing or replacing a prior review.');
  if (source === 'batch' && !isNonBlank(input.batchId)) return fail('Batch review events require a batch ID.');
  if (source === 'batch' && blocking.length > 0) return fail('Batch review cannot confirm an item while system facts are blocking.');

  const c = line.context;
  const event: ItemReviewEvent = {
    id: input.eventId,
    periodId: input.period.id,
    movementId: line.movement.id,
    decision,
    ...(percentage !== undefined ? { eligiblePercentage: percentage } : {}),
    eligibleMl: allocation[0],
    nonEligibleMl: allocation[1],
    unresolvedMl: allocation[2],
    reviewerInitials: initials,
    reviewedAt: input.reviewedAt,
    note,
    systemBucket: bucket,
    systemReasons: line.systemResult.failedTests.slice(),
    systemBlockingFacts: blocking,
    movementLitresMl: ml,
    movementSnapshot: c.movementSnapshot,
    sourceAccountSnapshot: c.sourceAccountSnapshot,
    assetSnapshot: c.assetSnapshot,
    activitySnapshot: c.activitySnapshot,
    sheetSnapshot: c.sheetSnapshot,
    meterSnapshot: c.meterSnapshot,
    purchaseSnapshot: c.purchaseSnapshot,
    issueExceptionSnapshot: c.issueExceptionSnapshot,
    reviewInputFingerprint: c.reviewInputFingerprint,
    ...(prior ? { priorReviewEventId: prior.id } : {}),
    ...(source === 'batch' ? { batchId: input.batchId } : {}),
    source,
  };
  return { ok: true, event };
}
