// "Period eligibility sign-off": the current or stale sign-off, the blocker, the
// reviewer's initials and note, and the exact preview the reviewer confirms.
import type { RefObject } from 'react';
import { WorkflowBlockerPanel, WorkflowHelpButton } from '../../components/WorkflowBlockerPanel.tsx';
import type { BlockerTarget, WorkflowBlocker } from '../../lib/workflow/blocker.ts';
import type { PeriodReviewContext } from './periodReviewContext.ts';
import { SIGNOFF_STATUS_LABELS, exactLitres, reviewTime, shortLitres } from './reviewTexts.ts';

export interface SignoffSectionProps {
  context: PeriodReviewContext;
  locked: boolean;
  blocker: WorkflowBlocker | null;
  onBlockerAction(target: BlockerTarget): void;
  initials: string;
  note: string;
  initialsError: string | null;
  initialsRef: RefObject<HTMLInputElement>;
  onInitials(text: string): void;
  onNote(text: string): void;
  previewOpen: boolean;
  previewStale: boolean;
  onPreview(): void;
  onRefresh(): void;
  onConfirm(): void;
  onCancel(): void;
}

const mlOf = (litres: number) => Math.round(litres * 1000);

export function SignoffSection(props: SignoffSectionProps) {
  const { context, locked, initials, previewOpen, previewStale } = props;
  const { report, summary, highRiskIssues } = context;
  const current = report.currentSignoff;
  const latest = report.latestSignoff;
  const chip = report.signoffStatus === 'signed_off' ? 'status status-ok' : report.signoffStatus === 'signed_off_stale' ? 'status status-risk' : 'status status-warn';
  const c = report.controls;
  const canPreview = !locked && report.canSignOff && !current;
  const row = (label: string, value: string) => (
    <div className="flex flex-wrap justify-between gap-2"><dt>{label}</dt><dd className="font-mono">{value}</dd></div>
  );
  return (
    <section className="card space-y-3" data-guide-target="eligibility-signoff" aria-labelledby="eligibility-signoff-heading">
      <div className="flex flex-wrap items-center gap-2">
        <h2 id="eligibility-signoff-heading" className="text-lg font-semibold text-ink">Period eligibility sign-off</h2>
        <span className={chip}>{SIGNOFF_STATUS_LABELS[report.signoffStatus]}</span>
        <WorkflowHelpButton topicId="period_signoff" />
      </div>
      <p className="text-sm">I confirm the current automatic classifications, every manual override and allocation, and the separate known-loss and shortage controls for this period.</p>
      {current ? (
        <p className="text-sm text-emerald-800" data-testid="current-signoff">
          Current sign-off by {current.reviewerInitials} · {reviewTime(current.signedOffAt)}{current.note ? ` · ${current.note}` : ''}
        </p>
      ) : null}
      {report.signoffStatus === 'signed_off_stale' && latest ? (
        <p className="text-sm text-red-700">The sign-off by {latest.reviewerInitials} on {reviewTime(latest.signedOffAt)} is stale. History remains; a fresh sign-off is required.</p>
      ) : null}
      <WorkflowBlockerPanel blocker={props.blocker} onAction={props.onBlockerAction} compact />
      <div className="grid gap-3 md:grid-cols-2">
        <div className="space-y-1">
          <label className="label" htmlFor="eligibility-signoff-initials">Reviewer initials</label>
          <input id="eligibility-signoff-initials" ref={props.initialsRef} className="input uppercase" maxLength={12} value={initials} disabled={locked}
            aria-invalid={props.initialsError ? true : undefined} onChange={(e) => props.onInitials(e.target.value)} />
          {props.initialsError ? <p className="text-sm text-red-700">{props.initialsError}</p> : null}
        </div>
        <div className="space-y-1">
          <label className="label" htmlFor="eligibility-signoff-note">Sign-off note</label>
          <input id="eligibility-signoff-note" className="input" placeholder="Optional period-level context" value={props.note} disabled={locked}
            onChange={(e) => props.onNote(e.target.value)} />
        </div>
      </div>
      <button type="button" className="btn-primary" disabled={!canPreview} onClick={props.onPreview}>Preview period sign-off</button>
      {previewOpen ? (
        <div className="space-y-2 border border-solid border-teal-300 bg-teal-50 p-3 text-sm" role="region" aria-label="Exact sign-off preview">
          <h3 className="font-semibold">Exact sign-off preview</h3>
          <p>By confirming, the accountant acknowledges all current automatic classifications and manual overrides shown for this period.</p>
          <dl className="space-y-1">
            {row('Automatically eligible:', exactLitres(report.automaticallyEligibleMl))}
            {row('Automatically non-eligible:', exactLitres(report.automaticallyNonEligibleMl))}
            {row('Manually eligible:', exactLitres(report.reviewedEligibleMl + report.reviewedMixedEligibleMl))}
            {row('Manually non-eligible:', exactLitres(report.reviewedNonEligibleMl + report.reviewedMixedNonEligibleMl))}
            {row('Mixed split:', `${exactLitres(report.reviewedMixedEligibleMl)} / ${exactLitres(report.reviewedMixedNonEligibleMl)}`)}
            {row('Known losses:', exactLitres(c.recordedKnownLossMl))}
            {row('Accepted shortage:', exactLitres(c.unexplainedShortageMl))}
            {row('Surplus:', exactLitres(c.tankSurplusMl))}
            {row('Unresolved:', exactLitres(report.unresolvedMl))}
            {row('Exact conservation:', report.conservationOk ? 'Passed' : 'Failed')}
            {row('Reviewer:', initials.trim() ? initials.trim().toUpperCase() : 'Missing initials')}
          </dl>
          <div className="border border-solid border-line bg-surface p-2">
            <p className="font-semibold">Remaining high-risk / accepted-risk items ({highRiskIssues.length})</p>
            {highRiskIssues.length === 0 ? <p>None identified in the current audit view.</p> : (
              <ul className="list-disc pl-5">
                {highRiskIssues.map((i) => <li key={i.id}>{i.severity} · {i.status} · {i.title}</li>)}
              </ul>
            )}
          </div>
          <p>The accepted {shortLitres(mlOf(summary.unexplainedShortageLitres))} shortage remains separately excluded and cannot be promoted by this sign-off. A Draft period may move to In Review; this action does not lock or export it.</p>
          {previewStale ? (
            <div role="alert" className="space-y-2 text-red-700">
              <p>The review, controls or audit position changed after this preview. Refresh it before confirming.</p>
              <button type="button" className="btn-secondary" onClick={props.onRefresh}>Refresh preview</button>
            </div>
          ) : null}
          <div className="flex flex-wrap gap-2">
            <button type="button" className="btn-primary" disabled={locked || previewStale || !report.canSignOff} onClick={props.onConfirm}>Confirm period sign-off</button>
            <button type="button" className="btn-secondary" onClick={props.onCancel}>Cancel</button>
          </div>
        </div>
      ) : null}
    </section>
  );
}
