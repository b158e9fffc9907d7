// The append-only trail of eligibility item decisions of one period, newest first,
// each marked against the period's review line of its issue.
import type { ClaimSummary } from '../../lib/claim/claimSummary.ts';
import { isItemReviewEventShape, type ItemReviewEvent } from '../../lib/claim/itemReviews.ts';
import type { DieselDocument } from '../../lib/model/document.ts';

export type ReviewEventLabel = 'Current' | 'Stale' | 'Superseded';

export interface ReviewActivityEntry {
  event: ItemReviewEvent;
  label: ReviewEventLabel;
  previous: ItemReviewEvent | null;
}

export function reviewActivity(doc: DieselDocument, periodId: string, summary: ClaimSummary): ReviewActivityEntry[] {
  const events = (doc.eligibilityReviewEvents ?? []).filter(isItemReviewEventShape).filter((e) => e.periodId === periodId);
  const byId = new Map(events.map((e) => [e.id, e]));
  const lines = new Map(summary.eligibilityReview.lines.map((l) => [l.movement.id, l]));
  return events
    .slice()
    .reverse()
    .map((event) => {
      const line = lines.get(event.movementId);
      let label: ReviewEventLabel = 'Superseded';
      if (line?.currentReview?.id === event.id) label = 'Current';
      else if (line?.latestReview?.id === event.id && !line.currentReview) label = 'Stale';
      return { event, label, previous: event.priorReviewEventId ? (byId.get(event.priorReviewEventId) ?? null) : null };
    });
}
