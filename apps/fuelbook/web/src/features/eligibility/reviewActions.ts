// The two writes of the eligibility review, as functions of the latest document: one
// issue's decision and the period sign-off. Each rebuilds the period's review, compares
// the key the reviewer saw with the live one and appends the engine's event only when
// they still match; a refusal leaves the document as it was.
import { buildItemReviewEvent, type ItemReviewEvent, type ReviewDecision } from '../../lib/claim/itemReviews.ts';
import { buildSignoffEvent } from '../../lib/claim/signoff.ts';
import type { DieselDocument } from '../../lib/model/document.ts';
import { readPercentText } from '@tolvar/web/form/numberText.ts';
import { buildPeriodReviewContext, itemReviewKey, signoffPreviewKey, type PeriodReviewContext } from './periodReviewContext.ts';
import { usLitres } from './reviewTexts.ts';

export const ITEM_CHANGED = 'This item changed before the review was saved. Review the refreshed facts and try again.';
export const PERIOD_CHANGED = 'The period changed before sign-off. Review the refreshed figures and confirm again.';
export const SIGNOFF_SAVED = 'Period eligibility sign-off saved. The item review set and exact litre snapshot are retained.';

export type WriteResult<T> = { ok: true; doc: DieselDocument; event: T } | { ok: false; message: string };

/** The typed percentage as the engine takes it: absent when blank, NaN when unreadable. */
export function percentageOf(text: string): number | undefined {
  const read = readPercentText(text, { negatives: true, max: Number.POSITIVE_INFINITY });
  if (read.kind === 'blank') return undefined;
  return read.kind === 'value' ? read.value : Number.NaN;
}

export interface ItemReviewInput {
  eventId: string;
  reviewedAt: string;
  decision: ReviewDecision;
  eligiblePercentage: number | undefined;
  reviewerInitials: string;
  note: string;
}

/** The event built against a line as shown, before anything is written. */
export function draftItemReview(context: PeriodReviewContext, movementId: string, input: ItemReviewInput) {
  const line = context.report.lines.find((l) => l.movement.id === movementId);
  if (!line) return { ok: false as const, message: ITEM_CHANGED };
  return buildItemReviewEvent({ ...input, period: context.report.period, line });
}

export function appendItemReview(
  doc: DieselDocument, periodId: string, movementId: string, expectedKey: string, input: ItemReviewInput,
): WriteResult<ItemReviewEvent> {
  const context = buildPeriodReviewContext(doc, periodId, input.reviewedAt);
  const line = context?.report.lines.find((l) => l.movement.id === movementId);
  if (!context || !line || itemReviewKey(line) !== expectedKey) return { ok: false, message: ITEM_CHANGED };
  const built = buildItemReviewEvent({ ...input, period: context.report.period, line });
  if (!built.ok) return built;
  return { ok: true, event: built.event, doc: { ...doc, eligibilityReviewEvents: [...doc.eligibilityReviewEvents, built.event] } };
}

/** "1,001 L confirmed as 100% eligible", "… as 0% eligible" or the two portions. */
export function savedReviewDetail(event: Pick<ItemReviewEvent, 'eligibleMl' | 'nonEligibleMl' | 'movementLitresMl'>): string {
  const total = event.movementLitresMl;
  if (event.eligibleMl === total) return `${usLitres(total)} confirmed as 100% eligible`;
  if (event.nonEligibleMl === total) return `${usLitres(total)} confirmed as 0% eligible`;
  return `${usLitres(event.eligibleMl)} eligible · ${usLitres(event.nonEligibleMl)} non-eligible`;
}

export interface SignoffInput {
  eventId: string;
  signedOffAt: string;
  reviewerInitials: string;
  note: string;
}

/** Appends the sign-off; a Draft period moves to InReview, any other status stays. */
export function appendSignoff(doc: DieselDocument, periodId: string, expectedKey: string, input: SignoffInput): WriteResult<unknown> {
  const context = buildPeriodReviewContext(doc, periodId, input.signedOffAt);
  if (!context || signoffPreviewKey(context) !== expectedKey) return { ok: false, message: PERIOD_CHANGED };
  const built = buildSignoffEvent({ ...input, report: context.report });
  if (!built.ok) return built;
  const periods = doc.periods.map((p) => (p.id === periodId && p.status === 'Draft' ? { ...p, status: 'InReview' as const } : p));
  return { ok: true, event: built.event, doc: { ...doc, periods, eligibilitySignoffEvents: [...doc.eligibilitySignoffEvents, built.event] } };
}
