// "Period review position": the ten figures of the period's exact allocation.
import { FigureTile } from '../../components/FigureTile.tsx';
import type { EligibilityReviewReport } from '../../lib/claim/signoff.ts';
import type { ClaimPeriod } from '../../lib/model/document.ts';
import { SIGNOFF_STATUS_LABELS, shortLitres } from './reviewTexts.ts';

export function ReviewPosition({ period, report, unexplainedShortageMl }: { period: ClaimPeriod; report: EligibilityReviewReport; unexplainedShortageMl: number }) {
  const count = (status: string) => report.lines.filter((l) => l.status === status).length;
  const chip = report.signoffStatus === 'signed_off' ? 'status status-ok' : report.signoffStatus === 'signed_off_stale' ? 'status status-risk' : 'status status-warn';
  const r = report;
  return (
    <section className="space-y-3" aria-labelledby="eligibility-position-heading">
      <div className="flex flex-wrap items-center gap-2">
        <h2 id="eligibility-position-heading" className="text-lg font-semibold text-ink">Period review position</h2>
        <span className="text-sm text-muted">{period.label} · {period.startDate} to {period.endDate}</span>
        <span className={chip} data-testid="signoff-status">{SIGNOFF_STATUS_LABELS[r.signoffStatus]}</span>
      </div>
      <div className="grid grid-cols-1 gap-2 sm:grid-cols-2 lg:grid-cols-5">
        <FigureTile label="Issue rows / litres" value={`${r.lines.length} · ${shortLitres(r.allocatedIssueMl)}`} detail="Exact current period issue allocation" />
        <FigureTile label="Automatically eligible" value={shortLitres(r.automaticallyEligibleMl)} detail={`${count('automatic_eligible')} item(s) at 100%`} />
        <FigureTile label="Automatically non-eligible" value={shortLitres(r.automaticallyNonEligibleMl)} detail={`${count('automatic_non_eligible')} item(s) at 0%`} />
        <FigureTile label="Needs attention" value={`${count('unreviewed')} · ${shortLitres(r.unreviewedMl)}`} flagged={r.unreviewedMl > 0} />
        <FigureTile label="Stale reviews" value={`${count('stale')} · ${shortLitres(r.staleReviewMl)}`} flagged={r.staleReviewMl > 0} />
        <FigureTile label="Reviewed eligible" value={shortLitres(r.reviewedEligibleMl + r.reviewedMixedEligibleMl)}
          detail={`Direct ${shortLitres(r.reviewedEligibleMl)} · mixed ${shortLitres(r.reviewedMixedEligibleMl)}`} />
        <FigureTile label="Reviewed non-eligible" value={shortLitres(r.reviewedNonEligibleMl + r.reviewedMixedNonEligibleMl)}
          detail={`Direct ${shortLitres(r.reviewedNonEligibleMl)} · mixed ${shortLitres(r.reviewedMixedNonEligibleMl)}`} />
        <FigureTile label="Mixed split" value={`${shortLitres(r.reviewedMixedEligibleMl)} / ${shortLitres(r.reviewedMixedNonEligibleMl)}`} detail="Eligible / non-eligible" />
        <FigureTile label="Unresolved / pending" value={shortLitres(r.unresolvedMl)} flagged={r.unresolvedMl > 0} guideTarget="eligibility-conservation"
          detail={r.conservationOk ? 'Conserved — exact millilitre conservation passed' : 'Allocation conservation failed'} />
        <FigureTile label="Accepted shortage" value={shortLitres(unexplainedShortageMl)} flagged={unexplainedShortageMl > 0} detail="Separately excluded; never item-eligible" />
      </div>
    </section>
  );
}
