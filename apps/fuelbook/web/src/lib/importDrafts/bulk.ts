// Confirming many fields at once: the safe high-confidence suggestions, the readings
// nobody flagged, or every open field on the reviewer's attestation.
import { CLOSE_LITRE_FIELDS } from './fields.ts';
import { reviewerStamp, stamped } from './fieldReviews.ts';
import { isOpenReview, withoutAcknowledgement } from './runs.ts';
import type { FieldReview, RowReview, WeeklyPdfImport } from './types.ts';

type Decision = 'confirm' | 'skip' | 'leave';
type Decide = (review: FieldReview, field: string, row: RowReview | null) => Decision;

export interface BulkResult {
  run: WeeklyPdfImport;
  confirmedCount: number;
  skippedCount: number;
}

function confirmWhere(run: WeeklyPdfImport, decide: Decide, apply: (review: FieldReview) => FieldReview): BulkResult {
  let confirmedCount = 0;
  let skippedCount = 0;
  const visit = <F extends string>(fields: Partial<Record<F, FieldReview>>, row: RowReview | null) => {
    const out: Partial<Record<F, FieldReview>> = {};
    for (const [field, review] of Object.entries(fields) as [F, FieldReview | undefined][]) {
      if (!review) continue;
      const decision = isOpenReview(review) ? decide(review, field, row) : 'leave';
      if (decision === 'confirm') confirmedCount++;
      if (decision === 'skip') skippedCount++;
      out[field] = decision === 'confirm' ? apply(review) : review;
    }
    return out;
  };
  const rows = (run.rows ?? []).map((row) => ({ ...row, fields: visit(row.fields ?? {}, row) }));
  const close = { ...run.close, fields: visit(run.close?.fields ?? {}, null) };
  if (confirmedCount === 0) return { run, confirmedCount, skippedCount };
  return { run: withoutAcknowledgement({ ...run, rows, close }), confirmedCount, skippedCount };
}

const warned = (review: FieldReview) => (review.validationWarnings ?? []).length > 0;
const hasValue = (review: FieldReview | undefined) => review?.acceptedValue !== null && review?.acceptedValue !== undefined;

/** Whether any field of the row says the row is struck out or re-enters another. */
function proposesVoid(row: RowReview | null): boolean {
  if (!row) return false;
  const f = row.fields ?? {};
  return f.voided?.acceptedValue === true || hasValue(f.voidInitials) || hasValue(f.replacementRowNumber);
}

const NEVER_BULK = new Set(['meterReading', 'voided', 'voidInitials', 'replacementRowNumber']);

/** Confirms the warning-free high-confidence suggestions; meter, void and close litre fields always stay. */
export function confirmHighConfidenceFields(run: WeeklyPdfImport, reviewer?: string | null, at?: string | null): BulkResult {
  const stamp = reviewerStamp(reviewer, at);
  const s = stamp.ok ? stamp.stamp : {};
  return confirmWhere(
    run,
    (review, field, row) => {
      const safe =
        review.reviewState === 'suggested' &&
        review.confidence === 'high' &&
        review.suggestionStatus === 'high_confidence_suggestion' &&
        !warned(review);
      if (!safe || NEVER_BULK.has(field) || (row === null && CLOSE_LITRE_FIELDS.has(field)) || proposesVoid(row)) return 'skip';
      return 'confirm';
    },
    (review) => stamped(review, 'confirmed', s),
  );
}

/** Whether the field needs a human look: the reader warned, was unsure, or gave no sure status. */
export function isFlaggedReview(review: FieldReview): boolean {
  if (warned(review) || review.suggestionStatus === 'review_required') return true;
  return review.suggestionStatus === undefined && review.confidence !== 'high';
}

/** Confirms every open field that needs no human look; the close litre fields always stay. */
export function confirmUnflaggedFields(run: WeeklyPdfImport, reviewer?: string | null, at?: string | null): BulkResult {
  const stamp = reviewerStamp(reviewer, at);
  const s = stamp.ok ? stamp.stamp : {};
  return confirmWhere(
    run,
    (review, field, row) => (isFlaggedReview(review) || (row === null && CLOSE_LITRE_FIELDS.has(field)) ? 'skip' : 'confirm'),
    (review) => stamped(review, 'confirmed', s),
  );
}

/** Every open field confirmed on the reviewer's attestation that each was checked on paper. */
export function acceptFlaggedReadings(run: WeeklyPdfImport, reviewer: string, at?: string | null): { run: WeeklyPdfImport; confirmedCount: number } {
  const name = (reviewer ?? '').trim();
  if (!name) throw new Error('Enter the reviewer name or initials before accepting the flagged readings.');
  const stamp = reviewerStamp(name, at);
  const s = stamp.ok ? stamp.stamp : { reviewedBy: name };
  const result = confirmWhere(run, () => 'confirm', (review) => ({ ...stamped(review, 'confirmed', s), bulkAttested: true }));
  return { run: result.run, confirmedCount: result.confirmedCount };
}

const plural = (n: number, word: string) => `${n} ${word}${n === 1 ? '' : 's'}`;

/** Whether accepting may go on to the acknowledgement, and what to tell the reviewer. */
export function acceptReadingsOutcome(confirmed: number, skipped: number): { proceed: boolean; message: string } {
  const t = plural(confirmed, 'reading');
  if (skipped === 0) {
    return {
      proceed: true,
      message: `Accepted ${t} and recorded the acknowledgement. The draft may proceed to the normal Validate → Post gate; nothing was posted.`,
    };
  }
  const one = skipped === 1;
  return {
    proceed: false,
    message: `Accepted ${t}. ${plural(skipped, 'cell')} the reader was unsure about ${one ? 'stays' : 'stay'} for you — check ${one ? 'it' : 'them'} against the paper sheet, then accept.`,
  };
}
