// "VAT201 review history": every stored review of the period, newest first, with its
// snapshot figures and whether it is current, the stale latest or superseded.
import { reviewTime } from '../../components/reviewTime.ts';
import { isVat201ReviewEventShape, type Vat201Review, type Vat201ReviewEvent } from '../../lib/claim/vat201Review.ts';
import type { DieselDocument } from '../../lib/model/document.ts';
import { litresText, optionalLitres, randText, rateText } from './vat201Texts.ts';

export function periodReviewHistory(doc: DieselDocument, periodId: string): Vat201ReviewEvent[] {
  return (Array.isArray(doc.vat201ReviewEvents) ? doc.vat201ReviewEvents : [])
    .filter(isVat201ReviewEventShape)
    .filter((e) => e.periodId === periodId)
    .reverse();
}

export function historyLabel(event: Vat201ReviewEvent, report: Pick<Vat201Review, 'currentReview' | 'latestReview'>): string {
  if (report.currentReview?.id === event.id) return 'Current';
  if (report.latestReview?.id === event.id) return 'Latest — stale';
  return 'Superseded';
}

export function Vat201History({ events, report }: { events: Vat201ReviewEvent[]; report: Vat201Review }) {
  if (events.length === 0) return null;
  return (
    <details className="card" data-guide-target="vat201-history">
      <summary className="cursor-pointer font-semibold">VAT201 review history ({events.length})</summary>
      <ol className="mt-2 space-y-3">
        {events.map((e) => {
          const label = historyLabel(e, report);
          const s = e.claimSummarySnapshot;
          return (
            <li key={e.id} className="space-y-1 border-0 border-l-2 border-solid border-line pl-2 text-sm" data-vat201-review={e.id}>
              <p className="font-semibold">
                {e.reviewerInitials} · {reviewTime(e.reviewedAt)}{' '}
                <span className={label === 'Current' ? 'status status-ok' : label === 'Superseded' ? 'status status-muted' : 'status status-warn'}>{label}</span>
              </p>
              <p>{e.note}</p>
              <p>Classified eligible: {litresText(s.reviewedEligibleIssueLitres)}</p>
              <p>Automatic eligible: {optionalLitres(s.automaticallyEligibleIssueLitres, 'Not recorded (legacy)')}</p>
              <p>Manual eligible: {optionalLitres(s.manuallyReviewedEligibleIssueLitres, 'Not recorded (legacy)')}</p>
              <p>Rate: {rateText(e.refundRate)}</p>
              <p>Refund: {randText(s.estimatedRefundAmount)}</p>
              <p>Readiness: {e.readinessSnapshot.status}</p>
            </li>
          );
        })}
      </ol>
    </details>
  );
}
