// A person confirms or corrects one reviewed field of a run. Any change of a review
// removes the run's acknowledgement: it covered the reviews as they were.
import { CLOSE_FIELDS, ROW_FIELDS } from './fields.ts';
import { withoutAcknowledgement } from './runs.ts';
import type { FieldReview, FieldValue, Refusal, ReviewTarget, RowReview, WeeklyPdfImport } from './types.ts';
import { closeFieldValue, correctedRowValue } from './values.ts';

export type ReviewChange = { ok: true; run: WeeklyPdfImport; changed: boolean } | Refusal;

type Located = { ok: true; review: FieldReview; replace: (review: FieldReview) => WeeklyPdfImport } | Refusal;

export function locateReview(run: WeeklyPdfImport, target: ReviewTarget): Located {
  if (target.kind === 'row') {
    const n = target.printedRowNumber;
    const matches = (run.rows ?? []).filter((r) => r.printedRowNumber === n);
    if (matches.length === 0) return { ok: false, message: `Printed row ${n} is not part of this import.` };
    if (matches.length > 1) return { ok: false, message: `Printed row ${n} has ambiguous review provenance.` };
    const row = matches[0];
    const review = (ROW_FIELDS as readonly string[]).includes(target.field) ? row.fields?.[target.field] : undefined;
    if (!review) return { ok: false, message: `Printed row ${n} has no ${target.field} review field.` };
    return {
      ok: true,
      review,
      replace: (next) =>
        withoutAcknowledgement({
          ...run,
          rows: run.rows.map((r): RowReview => (r === row ? { ...r, fields: { ...r.fields, [target.field]: next } } : r)),
        }),
    };
  }
  const review = (CLOSE_FIELDS as readonly string[]).includes(target.field) ? run.close?.fields?.[target.field] : undefined;
  if (!review) return { ok: false, message: `The close page has no ${target.field} review field.` };
  return {
    ok: true,
    review,
    replace: (next) => withoutAcknowledgement({ ...run, close: { ...run.close, fields: { ...run.close.fields, [target.field]: next } } }),
  };
}

interface Stamp {
  reviewedBy?: string;
  reviewedAt?: string;
}

type StampCheck = { ok: true; stamp: Stamp } | Refusal;

/** Who reviewed and when, each only when given; a given but blank reviewer or time is refused. */
export function reviewerStamp(reviewer?: string | null, at?: string | null): StampCheck {
  if (reviewer !== undefined && reviewer !== null && reviewer.trim() === '') return { ok: false, message: 'Enter the reviewer name or initials.' };
  if (at !== undefined && at !== null && at.trim() === '') return { ok: false, message: 'The field review time is missing.' };
  const stamp: Stamp = {};
  if (reviewer) stamp.reviewedBy = reviewer.trim();
  if (at) stamp.reviewedAt = at.trim();
  return { ok: true, stamp };
}

/** The review with a new state and stamp; an earlier reviewer or time does not carry over. */
export function stamped(review: FieldReview, state: FieldReview['reviewState'], stamp: Stamp): FieldReview {
  const { reviewedBy: _by, reviewedAt: _at, ...rest } = review;
  return { ...rest, reviewState: state, ...stamp };
}

const hasValue = (value: FieldValue | undefined) => value !== null && value !== undefined;

export function confirmFieldReview(run: WeeklyPdfImport, target: ReviewTarget, reviewer?: string | null, at?: string | null): ReviewChange {
  const stamp = reviewerStamp(reviewer, at);
  if (!stamp.ok) return stamp;
  const located = locateReview(run, target);
  if (!located.ok) return located;
  const review = located.review;
  if (!hasValue(review.acceptedValue)) return { ok: false, message: 'This field has no accepted value to confirm.' };
  if (review.reviewState === 'confirmed' || review.reviewState === 'corrected') return { ok: true, run, changed: false };
  if (review.reviewState !== 'suggested' && review.reviewState !== 'preserved') {
    return { ok: false, message: 'This field is unreadable and cannot be confirmed as a value.' };
  }
  return { ok: true, run: located.replace(stamped(review, 'confirmed', stamp.stamp)), changed: true };
}

const INVALID_CORRECTION = 'The correction is not valid for this field.';

export function correctFieldReview(
  run: WeeklyPdfImport,
  target: ReviewTarget,
  value: FieldValue | undefined,
  reviewer?: string | null,
  at?: string | null,
): ReviewChange {
  const stamp = reviewerStamp(reviewer, at);
  if (!stamp.ok) return stamp;
  const located = locateReview(run, target);
  if (!located.ok) return located;
  const given = typeof value === 'string' ? (value.trim() === '' ? null : value.trim()) : (value ?? null);
  let accepted: FieldValue = null;
  if (given !== null) {
    accepted = target.kind === 'row' ? correctedRowValue(target.field, given) : closeFieldValue(target.field, given);
    if (accepted === null) return { ok: false, message: INVALID_CORRECTION };
  }
  const review = located.review;
  const next: FieldReview = { ...stamped(review, 'corrected', stamp.stamp), acceptedValue: accepted };
  const unchanged =
    Object.is(review.acceptedValue ?? null, accepted) &&
    review.reviewState === 'corrected' &&
    review.reviewedBy === next.reviewedBy &&
    review.reviewedAt === next.reviewedAt;
  if (unchanged) return { ok: true, run, changed: false };
  return { ok: true, run: located.replace(next), changed: true };
}
