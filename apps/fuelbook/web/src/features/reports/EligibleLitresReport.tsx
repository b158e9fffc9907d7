// The Eligible litres page: a read-only report of the selected period's allocation, its
// review control, a drill-down card per issue, and the evidence extract once a current
// VAT201 review exists. It writes nothing to the document. A busy month holds hundreds
// of issues: only the drill-down cards near the view are drawn.
import { useMemo } from 'react';
import { PeriodScopeNotice } from '../../components/PeriodScopeNotice.tsx';
import { WindowedCardList } from '../../components/WindowedCardList.tsx';
import { calculateClaimSummary } from '../../lib/claim/claimSummary.ts';
import type { EligibilityReviewLine } from '../../lib/claim/signoff.ts';
import { buildVat201Review } from '../../lib/claim/vat201Review.ts';
import { selectedPeriod } from '../../lib/model/periods.ts';
import { formatLitresPrecise, mlToLitres, now } from '../../lib/model/units.ts';
import type { Navigate } from '../../lib/pages.ts';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import { HUMAN_DECISION_LABELS, LINE_STATUS_LABELS, SUMMARY_CARDS, evidenceExtractFiles, offerDownload } from './eligibleReport.ts';

const DATE_TIME = new Intl.DateTimeFormat('en-ZA', { dateStyle: 'short', timeStyle: 'short' });
const litres = (n: number) => formatLitresPrecise(n);
const mlText = (ml: number) => formatLitresPrecise(mlToLitres(ml));
const stampTime = (text: string) => {
  const at = new Date(text);
  return Number.isNaN(at.getTime()) ? text : DATE_TIME.format(at);
};

// A drill-down card's height with the gap above it, before it is drawn and measured.
const CARD_HEIGHT = 220;
const lineKey = (line: EligibilityReviewLine) => line.movement.id;

interface Snapshot { id?: string; code?: string; name?: string; printedSheetId?: string }
const snap = (value: unknown): Snapshot | null => (typeof value === 'object' && value !== null ? (value as Snapshot) : null);

function DrillDownCard({ line, navigate }: { line: EligibilityReviewLine; navigate: Navigate }) {
  const asset = snap(line.context.assetSnapshot);
  const activity = snap(line.context.activitySnapshot);
  const sheet = snap(line.context.sheetSnapshot);
  const shown = line.currentReview ?? line.latestReview;
  const automatic = line.status === 'automatic_eligible' || line.status === 'automatic_non_eligible';
  const badge = line.status === 'current_final' || automatic ? 'status status-ok' : line.status === 'stale' ? 'status status-risk' : 'status status-warn';
  const decision = shown ? HUMAN_DECISION_LABELS[shown.decision] ?? shown.decision : automatic ? 'Automatic; available for override' : 'No human decision';
  const figure = (label: string, value: string, mono = true) => (
    <div><dt className="text-xs text-muted">{label}</dt><dd className={`text-sm ${mono ? 'font-mono' : ''}`}>{value}</dd></div>
  );
  return (
    <article className="card space-y-2" data-movement-id={line.movement.id}>
      <div className="flex flex-wrap items-start justify-between gap-2">
        <div>
          <h3 className="font-semibold text-ink">{asset?.code || 'Unknown asset'} · {asset?.name || 'No linked asset'}</h3>
          <p className="text-sm text-muted">
            {line.movement.date} · {activity?.code || line.movement.activityCode || 'Unknown activity'} · sheet {sheet?.printedSheetId || line.movement.sheetId || 'n/a'}
          </p>
        </div>
        <span className={badge}>{LINE_STATUS_LABELS[line.status] ?? line.status}</span>
      </div>
      <dl className="grid grid-cols-2 gap-2 md:grid-cols-6">
        {figure('Original issue', mlText(line.movement.litresMl))}
        {figure('System assessment', line.systemResult.bucket.replace(/_/g, ' '), false)}
        {figure('Current eligible', mlText(line.eligibleMl))}
        {figure('Current non-eligible', mlText(line.nonEligibleMl))}
        {figure('Unresolved', mlText(line.unresolvedMl))}
        {figure('Human decision', decision, false)}
      </dl>
      {line.systemResult.failedTests.length > 0 ? <p className="text-sm">System reasons: {line.systemResult.failedTests.join('; ')}</p> : null}
      {shown ? <p className="text-sm text-muted">{shown.reviewerInitials} · {stampTime(shown.reviewedAt)}{shown.note ? ` · ${shown.note}` : ''}</p> : null}
      <div className="flex flex-wrap gap-2">
        <button type="button" className="btn-secondary" onClick={() => navigate('eligibility', { movementId: line.movement.id })}>Review item</button>
        {asset ? <button type="button" className="btn-secondary" onClick={() => navigate('assets', { assetId: asset.id })}>Asset detail</button> : null}
        {activity ? <button type="button" className="btn-secondary" onClick={() => navigate('activities', { activityId: activity.id })}>Activity detail</button> : null}
      </div>
    </article>
  );
}

export function EligibleLitresReport({ navigate }: { navigate: Navigate }) {
  const { doc } = useDocument();
  const period = selectedPeriod(doc);
  const view = useMemo(() => {
    if (!period) return null;
    const at = now();
    const summary = calculateClaimSummary(doc, { periodStart: period.startDate, periodEnd: period.endDate, periodLabel: period.label, periodId: period.id, now: at });
    return { summary, vat201: buildVat201Review({ doc, period, summary, now: at }) };
  }, [doc, period]);
  const summary = view?.summary;
  const review = summary?.eligibilityReview;
  const canDownload = Boolean(period && view?.vat201.currentReview);
  const gateText = period && view && !view.vat201.currentReview
    ? `Complete a current VAT201 review before downloading claim evidence.${view.vat201.latestReview ? ' The prior VAT201 review is stale.' : view.vat201.blockers[0] ? ` ${view.vat201.blockers[0].message}` : ''}`
    : null;

  const download = () => {
    if (!period || !summary || !canDownload) return;
    for (const file of evidenceExtractFiles(doc, period, summary, now())) offerDownload(file);
  };

  return (
    <div className="space-y-4">
      <div className="helper-panel">
        <p className="font-bold">Eligible litres report</p>
        <p className="text-sm">Current deterministic classifications and manual overrides share one allocation engine. Period sign-off remains the human control before VAT201 review and final export.</p>
      </div>
      <PeriodScopeNotice period={period} />
      {!period ? <p className="text-sm text-amber-800">Select a claim period before reviewing eligible litres. Totals stay empty until a period is selected.</p> : null}

      <div className="grid grid-cols-1 gap-2 sm:grid-cols-2 lg:grid-cols-4" data-guide-target="eligible-summary">
        {SUMMARY_CARDS.map((card) => (
          <div key={card.label} className="card" data-summary-card={card.label}>
            <p className="text-xs text-muted">{card.label}</p>
            <p className="mt-1 font-mono text-lg text-ink">{summary ? litres(summary[card.figure] as number) : '—'}</p>
            <p className="mt-1 text-xs text-muted">{card.explanation}</p>
          </div>
        ))}
      </div>

      <section className="card space-y-2" data-guide-target="eligible-period-control">
        <h2 className="text-lg font-semibold text-ink">Period review control</h2>
        <p className="text-sm" data-testid="period-review-control">
          Eligibility sign-off: {review ? review.signoffStatus.replace(/_/g, ' ') : 'not ready'}. Exact allocation conservation: {review?.conservationOk === false ? 'Failed' : 'Passed'}
        </p>
        <button type="button" className="btn-secondary" disabled={!period} onClick={() => navigate('eligibility')}>Open Eligibility Review</button>
      </section>

      <section className="space-y-3" data-guide-target="eligible-drilldown">
        <div data-guide-target="eligible-drilldown-intro">
          <h2 className="text-lg font-semibold text-ink">Issue drill-down</h2>
          <p className="text-sm text-muted">Every allocation is stored in integer millilitres. The displayed eligible, non-eligible, and unresolved portions add back to the original issue.</p>
        </div>
        {review && review.lines.length > 0 ? (
          <WindowedCardList items={review.lines} keyOf={lineKey} cardHeight={CARD_HEIGHT} card={(line) => <DrillDownCard line={line} navigate={navigate} />} />
        ) : (
          <p className="text-sm text-muted">{period ? 'No posted issue rows fall inside this period. No review or sign-off has been fabricated.' : 'No period selected.'}</p>
        )}
      </section>

      <div className="space-y-2">
        <button type="button" className="btn-primary" disabled={!canDownload} onClick={download}>Download evidence extract</button>
        {gateText ? <p className="text-sm text-amber-800" data-testid="extract-gate">{gateText}</p> : null}
      </div>
    </div>
  );
}
