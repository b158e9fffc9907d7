// The VAT201 summary page: the selected period's current claim support, its refund rate,
// and the controlled review the accountant confirms against an exact snapshot. The rate
// is written on every change; a review is one update of the latest document, appended
// only while the snapshot the reviewer opened is still the live one.
import { useMemo, useRef, useState } from 'react';
import { HelperPanel } from '../../components/HelperPanel.tsx';
import { PeriodScopeNotice } from '../../components/PeriodScopeNotice.tsx';
import { reviewTime } from '../../components/reviewTime.ts';
import { StatTile, StatTileGrid } from '../../components/StatTile.tsx';
import { ReadinessBadge } from '../../components/StatusBadges.tsx';
import { WorkflowBlockerPanel } from '../../components/WorkflowBlockerPanel.tsx';
import { refundRateRuleFor } from '../../lib/claim/refundRate.ts';
import { buildVat201ReviewEvent, type Vat201Status } from '../../lib/claim/vat201Review.ts';
import { periodLongLabel, setRefundRate } from '../../lib/model/periods.ts';
import { newId, now } from '../../lib/model/units.ts';
import type { Navigate } from '../../lib/pages.ts';
import type { BlockerTarget } from '../../lib/workflow/blocker.ts';
import { vat201Blocker } from '../../lib/workflow/vat201Blocker.ts';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import { Vat201Confirmation, type FlaggedField } from './Vat201Confirmation.tsx';
import { REVIEW_SAVED, appendVat201Review, buildVat201Context, describeRateRule, rateOfText, vat201PreviewKey, type Vat201Write } from './vat201Context.ts';
import { periodReviewHistory, Vat201History } from './Vat201History.tsx';
import { litresText } from './vat201Texts.ts';

const STATUS: Record<Vat201Status, { heading: string; text: string; tone: string }> = {
  blocked: { heading: 'Blocked', text: 'Complete the listed controls before VAT201 support can be reviewed.', tone: 'border-red-300 bg-red-50 text-red-950' },
  ready_to_review: { heading: 'Ready for review', text: 'All current controls passed. Confirm the exact snapshot below.', tone: 'border-teal-300 bg-teal-50 text-teal-950' },
  reviewed_current: { heading: 'Current', text: 'The saved VAT201 review matches the current period figures and controls.', tone: 'border-emerald-300 bg-emerald-50 text-emerald-950' },
  reviewed_stale: { heading: 'Review stale — figures changed', text: 'History is retained, but a fresh review is required before export readiness.', tone: 'border-amber-300 bg-amber-50 text-amber-950' },
};

const STALE_CONFIRMATION = 'The VAT201 figures or controls changed after this preview. Refresh the exact confirmation before continuing.';

type Feedback = { tone: 'success' | 'error'; message: string };

const rateFieldText = (rate: number) => (rate ? String(rate).replace('.', ',') : '');

export function Vat201ReviewScreen({ navigate }: { navigate: Navigate }) {
  const { doc } = useDocument();
  // Initials, note, feedback and the captured key belong to one company and one period.
  return <Vat201Review key={`${doc.business.id}:${doc.selectedPeriodId ?? ''}`} navigate={navigate} />;
}

function Vat201Review({ navigate }: { navigate: Navigate }) {
  const { doc, updateDoc } = useDocument();
  const context = useMemo(() => buildVat201Context(doc, now()), [doc]);
  const [initials, setInitials] = useState(doc.business.reviewerInitials ?? '');
  const [note, setNote] = useState('');
  const [previewKey, setPreviewKey] = useState<string | null>(null);
  const [feedback, setFeedback] = useState<Feedback | null>(null);
  const [flagged, setFlagged] = useState<FlaggedField>(null);
  const [rateDraft, setRateDraft] = useState<string | null>(null);
  const rateRef = useRef<HTMLInputElement>(null);
  const initialsRef = useRef<HTMLInputElement>(null);
  const noteRef = useRef<HTMLTextAreaElement>(null);

  const followBlocker = (target: BlockerTarget) => {
    if (target.kind === 'navigate') navigate(target.page, target.options);
    else if (target.kind === 'select-period') navigate('client');
    else if (target.target === 'refund-rate') rateRef.current?.focus();
  };

  if (!context) {
    return (
      <div className="space-y-4">
        <HelperPanel>
          <p className="text-sm">Select a claim period before reviewing VAT201 diesel-refund support. Period-specific figures and review history are not created without a selected period.</p>
        </HelperPanel>
        <PeriodScopeNotice period={null} />
        <WorkflowBlockerPanel id="vat201-workflow-blocker" blocker={vat201Blocker(null)} onAction={followBlocker} guideTarget="vat201-blocker" actionGuideTarget="vat201-remedy" />
      </div>
    );
  }

  const { period, summary, report } = context;
  const locked = period.status === 'Locked';
  const liveKey = vat201PreviewKey(report);
  const stale = previewKey !== null && previewKey !== liveKey;
  const current = report.currentReview;
  const status = STATUS[report.status];
  const rule = refundRateRuleFor(doc, period.startDate);
  const history = periodReviewHistory(doc, period.id);
  const failedChecks = summary.readiness.failedChecks;

  const openConfirmation = () => {
    if (!report.canReview) return setFeedback({ tone: 'error', message: report.blockers[0]?.message ?? 'VAT201 support is not ready for review.' });
    if (current) return setFeedback({ tone: 'success', message: 'The VAT201 review is already current for this period.' });
    setFeedback(null);
    setPreviewKey(liveKey);
  };

  const flag = (field: Exclude<FlaggedField, null>, message: string) => {
    setFlagged(field);
    setFeedback({ tone: 'error', message });
    window.requestAnimationFrame(() => (field === 'initials' ? initialsRef : noteRef).current?.focus());
  };

  const confirm = () => {
    if (previewKey === null || stale) return setFeedback({ tone: 'error', message: STALE_CONFIRMATION });
    if (!initials.trim()) return flag('initials', 'Reviewer initials are required.');
    if (!note.trim()) return flag('note', 'A VAT201 review note is required.');
    const input = { eventId: newId('vat201-review'), reviewedAt: now(), reviewerInitials: initials, note };
    const shown = buildVat201ReviewEvent({ ...input, report });
    if (!shown.ok) return setFeedback({ tone: 'error', message: shown.message });
    let outcome: Vat201Write | undefined;
    updateDoc((latest) => {
      outcome = appendVat201Review(latest, period.id, previewKey, input);
      return outcome.ok ? outcome.doc : latest;
    });
    if (!outcome) return;
    if (!outcome.ok) return setFeedback({ tone: 'error', message: outcome.message });
    setInitials(outcome.event.reviewerInitials);
    setNote('');
    setPreviewKey(null);
    setFlagged(null);
    setFeedback({ tone: 'success', message: REVIEW_SAVED });
  };

  const clearFlag = (field: FlaggedField) => {
    if (flagged !== field) return;
    setFlagged(null);
    setFeedback(null);
  };

  const openLabel = current ? 'VAT201 review is current' : report.status === 'reviewed_stale' ? 'Review updated snapshot' : 'Review exact snapshot';
  return (
    <div className="space-y-4">
      <HelperPanel>
        <p className="text-sm">
          Period-specific support for accountant review before VAT201 / diesel refund submission. A saved review is current only while the eligibility sign-off, exact litre allocation, rate and audit controls still match. This is not a guarantee of SARS acceptance.
        </p>
      </HelperPanel>
      <PeriodScopeNotice period={period} />
      {locked ? (
        <div className="border border-solid border-amber-300 bg-amber-50 p-3 text-sm text-amber-950">
          <p className="font-semibold">Locked period — read-only</p>
          <p>The refund rate and VAT201 review actions are disabled. Existing review history remains visible.</p>
        </div>
      ) : null}
      {feedback ? (
        <p role={feedback.tone === 'error' ? 'alert' : 'status'} data-testid="vat201-feedback"
          className={`text-sm ${feedback.tone === 'error' ? 'text-red-700' : 'text-emerald-800'}`}>{feedback.message}</p>
      ) : null}

      <header className="card flex flex-wrap items-start justify-between gap-3">
        <div>
          <p className="text-xs text-muted">Selected claim period</p>
          <p className="text-lg font-semibold text-ink">{period.label} · {periodLongLabel(period.startDate, period.endDate)}</p>
          <p className="text-sm text-muted">{period.periodType} · {period.status} · {period.startDate} to {period.endDate}</p>
        </div>
        <div className="text-right">
          <p className="text-xs text-muted">Claim readiness</p>
          <ReadinessBadge status={summary.claimReadinessStatus} />
        </div>
      </header>

      <section aria-live="polite" className={`border border-solid p-3 ${status.tone}`} data-guide-target="vat201-current" data-testid="vat201-status">
        <p className="font-semibold">{status.heading}</p>
        <p className="text-sm">{status.text}</p>
        {current ? (
          <div className="mt-2 text-sm">
            <span className="status status-ok">Current VAT201 review</span>
            <p>Reviewed by {current.reviewerInitials} · {reviewTime(current.reviewedAt)}</p>
            <p>{current.note}</p>
          </div>
        ) : report.status === 'reviewed_stale' && report.latestReview ? (
          <div className="mt-2 text-sm">
            <p>Previous review by {report.latestReview.reviewerInitials} · {reviewTime(report.latestReview.reviewedAt)}</p>
            <p>{report.latestReview.note}</p>
          </div>
        ) : null}
      </section>

      <WorkflowBlockerPanel id="vat201-workflow-blocker" blocker={vat201Blocker(report)} onAction={followBlocker} guideTarget="vat201-blocker" actionGuideTarget="vat201-remedy" />

      <section className="card space-y-2">
        <h2 className="text-lg font-semibold text-ink">Current claim support</h2>
        <p className="text-sm text-muted">Final refund support uses current classified eligible litres after period sign-off.</p>
        <p className="text-sm text-muted">Exact litre display uses all stored millilitre precision.</p>
        <StatTileGrid>
          <StatTile label="Purchased" value={litresText(summary.totalPurchasedLitres)} hint="Selected period only" />
          <StatTile label="Allocated issues" value={litresText(summary.allocatedIssueLitres)} hint="All period issue millilitres" />
          <StatTile label="Classified eligible" value={litresText(summary.eligibleIssueLitres)} valueClassName="text-emerald-800" hint="Used for the refund estimate" />
          <StatTile label="Unresolved" value={litresText(summary.unresolvedIssueLitres)} valueClassName={summary.unresolvedIssueLitres > 0 ? 'text-red-700' : ''} hint="Excluded from the final claim" />
        </StatTileGrid>
      </section>

      <section className="card space-y-2">
        <h2 className="text-lg font-semibold text-ink">Period refund rate</h2>
        <p className="text-sm text-muted">Saved as a rate rule effective from this selected period’s start.</p>
        <label className="label" htmlFor="refundRate">Refund rate (R per eligible litre)</label>
        <input id="refundRate" ref={rateRef} className="input max-w-xs" type="text" inputMode="decimal" placeholder="e.g. 5.85" disabled={locked}
          value={rateDraft ?? rateFieldText(summary.refundRate)}
          onChange={(e) => {
            const text = e.target.value;
            setRateDraft(text);
            updateDoc((latest) => setRefundRate(latest, rateOfText(text)));
          }}
          onBlur={() => setRateDraft(null)} />
        {rule && rule.value > 0 ? <p className="text-sm" data-testid="rate-rule">{describeRateRule(rule)}</p> : null}
        <p className="text-sm text-muted">
          Verify the applicable SARS diesel refund rate for the claim period. The app does not hard-code a rate. Changing this rate materially changes the VAT201 fingerprint and makes a prior review stale.
        </p>
      </section>

      <section className="card space-y-3" data-guide-target="vat201-review">
        <h2 className="text-lg font-semibold text-ink">Controlled VAT201 review</h2>
        <p className="text-sm">Confirm the exact selected-period snapshot. No one-click bypass is available.</p>
        <button type="button" className="btn-primary" disabled={locked || !report.canReview || current !== null} onClick={openConfirmation}>{openLabel}</button>
        {previewKey !== null ? (
          <Vat201Confirmation report={report} periodLabel={period.label} locked={locked} stale={stale} initials={initials} note={note}
            flagged={flagged} message={feedback?.tone === 'error' ? feedback.message : null} initialsRef={initialsRef} noteRef={noteRef}
            onInitials={(text) => { setInitials(text); clearFlag('initials'); }}
            onNote={(text) => { setNote(text); clearFlag('note'); }}
            onConfirm={confirm} onRefresh={() => setPreviewKey(liveKey)} onCancel={() => setPreviewKey(null)} />
        ) : null}
      </section>

      {failedChecks.length > 0 ? (
        <section className="card space-y-2">
          <h2 className="font-semibold text-ink">Readiness warnings ({failedChecks.length})</h2>
          <ul className="space-y-1 text-sm">
            {failedChecks.map((c) => (
              <li key={c.id}>
                <span className={c.failureSeverity === 'high' ? 'status status-risk' : 'status status-warn'}>{c.failureSeverity === 'high' ? 'High' : 'Review'}</span>{' '}
                {c.label}: {c.detail}
              </li>
            ))}
          </ul>
        </section>
      ) : null}

      <Vat201History events={history} report={report} />

      <p className="text-xs text-muted">
        This is a working-paper support schedule for the current SARS diesel refund / VAT201 Part C process. The taxpayer and their accountant or tax practitioner remain responsible for the truth and correctness of the claim.
      </p>
    </div>
  );
}
