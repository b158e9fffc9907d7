// The dashboard of the selected claim period: where the company works, the one next
// action, the claim position, the nine stages, what needs attention, the period's recent
// records and the note to the client. Every figure is the claim engine's.
import { useEffect, useMemo, useRef, useState } from 'react';
import { copyTextToClipboard } from '@tolvar/web/clipboard.ts';
import { ActionButton } from '../../components/ActionButton.tsx';
import { SetupChecklist } from '../../components/SetupChecklist.tsx';
import { StatTile, StatTileGrid } from '../../components/StatTile.tsx';
import { ReadinessBadge } from '../../components/StatusBadges.tsx';
import { WorkflowBlockerPanel } from '../../components/WorkflowBlockerPanel.tsx';
import type { StageStatus } from '../../lib/claim/nextAction.ts';
import { periodLongLabel } from '../../lib/model/periods.ts';
import { formatLitres, formatLitresPrecise, formatRand } from '../../lib/model/units.ts';
import type { Navigate } from '../../lib/pages.ts';
import type { BlockerTarget, WorkflowBlocker } from '../../lib/workflow/blocker.ts';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import { useWorkflow } from '../../providers/useWorkflow.ts';
import { buildClientRequest } from './clientRequest.ts';

export interface DashboardProps {
  onNavigate: Navigate;
}

export const STAGE_LOOK: Record<StageStatus, { label: string; border: string }> = {
  complete: { label: 'Complete', border: 'border-l-emerald-800' },
  needs_attention: { label: 'Needs attention', border: 'border-l-amber-500' },
  not_started: { label: 'Not started', border: 'border-l-line-strong' },
  stale: { label: 'Stale', border: 'border-l-red-600' },
  blocked: { label: 'Blocked', border: 'border-l-red-900' },
  not_applicable: { label: 'Not applicable', border: 'border-l-line' },
};

const SEVERITY_LOOK: Record<string, { label: string; panel: string }> = {
  high: { label: 'High impact', panel: 'border-red-300 bg-red-50' },
  review: { label: 'Review', panel: 'border-amber-300 bg-amber-50' },
};
const severityLook = (severity: string) => SEVERITY_LOOK[severity] ?? { label: 'Information', panel: 'border-line bg-surface' };

const litres3 = (value: number) => formatLitresPrecise(value);
const signed = (value: number) => `${value > 0 ? '+' : ''}${formatLitres(value)}`;

/** "12 Jul 2026, 09:05"; a timestamp that cannot be read as stored. */
export function activityTime(timestamp: string): string {
  const at = new Date(timestamp);
  if (!timestamp || Number.isNaN(at.getTime())) return timestamp;
  return new Intl.DateTimeFormat('en-ZA', { dateStyle: 'medium', timeStyle: 'short' }).format(at);
}

type CopyState = 'idle' | 'copied' | 'failed';

export const SELECT_PERIOD_FIRST: WorkflowBlocker = {
  id: 'dashboard:no-period',
  severity: 'warning',
  title: 'Select a claim period first',
  summary: 'Claim figures remain intentionally empty until one exact period is selected. Nothing on this Dashboard is aggregated from all history.',
  detail: [],
  primaryAction: { label: 'Manage periods', target: { kind: 'select-period' } },
  helpTopic: 'claim_period',
};

export function Dashboard({ onNavigate }: DashboardProps) {
  const { doc, isSampleDemo } = useDocument();
  const model = useWorkflow();
  const request = useMemo(() => buildClientRequest(doc, model.summary), [doc, model]);
  const [copy, setCopy] = useState<CopyState>('idle');
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => () => {
    if (timer.current) clearTimeout(timer.current);
  }, []);

  const { period, summary, action } = model;
  const setupStage = model.stages.find((s) => s.id === 'setup');
  const showChecklist = setupStage?.status !== 'complete' || (!model.hasPeriodActivity && !period);
  const actionPanel = action.severity === 'high' ? 'border-red-300 bg-red-50' : action.severity === 'review' ? 'border-amber-300 bg-amber-50' : 'border-signal/40 bg-signal/10';
  const actionFacts = [
    action.count !== undefined ? `${action.count} item(s)` : null,
    action.litres !== undefined ? `${litres3(action.litres)} affected` : null,
  ].filter(Boolean);

  const follow = (target: BlockerTarget) => {
    if (target.kind === 'navigate') onNavigate(target.page, target.options);
    else if (target.kind === 'select-period') onNavigate('client');
  };

  const copyMessage = async () => {
    if (timer.current) clearTimeout(timer.current);
    try {
      await copyTextToClipboard(request.message);
      setCopy('copied');
      timer.current = setTimeout(() => setCopy('idle'), 2000);
    } catch {
      setCopy('failed');
      timer.current = setTimeout(() => setCopy('idle'), 2500);
    }
  };

  return (
    <div className="space-y-6" data-testid="dashboard">
      <section className="card flex flex-wrap items-start justify-between gap-4">
        <div className="flex items-start gap-4">
          <img src="/illustrations/fuelbook.svg" width={56} height={56} alt="" />
          <div>
            <p className="text-xs font-semibold uppercase tracking-wider text-muted">
              Current working context
              {isSampleDemo && <span className="ml-2 border border-amber-300 bg-amber-50 px-1.5 text-amber-800">Sample data</span>}
            </p>
            <p className="text-lg font-semibold" data-testid="dashboard-company">{doc.business.name.trim() || 'Company not set up'}</p>
            <p className="text-sm" data-testid="dashboard-period">
              {period ? `${period.label} · ${periodLongLabel(period.startDate, period.endDate)}` : 'No claim period selected'}
            </p>
            <p className="text-sm text-muted">
              {period ? `Period status: ${period.status}` : 'Select a period before relying on claim figures.'}
              {model.isLocked ? ' · Read-only until reasoned unlock' : ''}
            </p>
          </div>
        </div>
        <div className="flex flex-col items-end gap-2">
          <span className="inline-flex items-center gap-2 text-sm">
            <span className="text-muted">Claim readiness</span>
            <ReadinessBadge status={summary.claimReadinessStatus} />
          </span>
          <button type="button" className="btn-secondary" onClick={() => onNavigate('client')}>Manage periods</button>
        </div>
      </section>

      {model.periodComplete && (
        <section className="border border-emerald-300 bg-emerald-50 p-5" data-testid="period-complete">
          <p className="text-sm font-semibold text-emerald-900">Period controls complete</p>
          <h2 className="text-lg font-semibold">This period is ready for filing / retained evidence</h2>
          <p className="text-sm">
            Current eligibility sign-off, period-specific VAT201 review, and a matching final workbook are retained. This does not claim SARS submission or approval.
          </p>
        </section>
      )}

      <section className={`border p-5 ${actionPanel}`} data-guide-target="dashboard-next-action" data-testid="dashboard-next-action">
        <p className="text-xs font-semibold uppercase tracking-wider text-muted">Primary next action</p>
        <h2 className="mt-1 text-xl font-semibold">{action.title}</h2>
        <p className="mt-1 text-sm">{action.reason}</p>
        {actionFacts.length > 0 && <p className="mt-1 text-sm font-medium" data-testid="action-facts">{actionFacts.join(' · ')}</p>}
        <ActionButton className="mt-3" onClick={() => onNavigate(action.page, action.options)}>{action.buttonLabel}</ActionButton>
      </section>

      {showChecklist && <SetupChecklist doc={doc} workflow={model} onNavigate={onNavigate} />}

      {!period && <WorkflowBlockerPanel blocker={SELECT_PERIOD_FIRST} onAction={follow} id="select-period-first" />}

      {period && model.hasPeriodActivity && (
        <section className="card" data-guide-target="dashboard-claim-position" data-testid="dashboard-claim-position">
          <h2 className="text-lg font-semibold">Claim position</h2>
          <p className="text-sm text-muted">Current classified position for {period.label}</p>
          <p className="mt-1 text-xs text-muted">
            Provisional, unresolved, loss and tank-variance controls remain visibly separate from automatic and manually reviewed issues.
          </p>
          <StatTileGrid className="mt-4">
            <StatTile label="Classified eligible litres" value={litres3(summary.eligibleIssueLitres)} valueClassName="text-emerald-800"
              hint="Current automatic and manual allocations, including eligible mixed portions." />
            <StatTile label="Total non-eligible litres" value={litres3(summary.nonEligibleLitres)}
              hint="Non-eligible issues, known losses, and unexplained shortage." />
            <StatTile label="Unresolved / stale litres" value={litres3(summary.unresolvedIssueLitres)}
              valueClassName={summary.unresolvedIssueLitres > 0 ? 'text-red-700' : ''}
              hint={`${litres3(summary.unreviewedIssueLitres)} unreviewed · ${litres3(summary.staleReviewIssueLitres)} stale`} />
            <StatTile label="Estimated refund" value={formatRand(summary.estimatedRefundAmount)} valueClassName="text-emerald-800"
              hint={`Classified eligible litres × ${formatRand(summary.refundRate)}/L user-entered rate.`} />
            <StatTile label="Purchased litres" value={formatLitres(summary.totalPurchasedLitres)} />
            <StatTile label="Allocated issue litres" value={formatLitres(summary.allocatedIssueLitres)} />
            <StatTile label="Unexplained shortage" value={formatLitres(summary.unexplainedShortageLitres)}
              valueClassName={summary.unexplainedShortageLitres > 0 ? 'text-red-700' : ''} hint="Positive excluded amount; never promoted by review." />
            <StatTile label="Controlled-tank outflow" value={formatLitres(summary.totalControlledTankOutflowLitres)}
              hint="Controlled issues + known losses + unexplained shortage." />
          </StatTileGrid>
          <p className="mt-3 text-xs text-muted" data-testid="claim-controls">
            Signed tank variance: {signed(summary.signedTankVarianceLitres)} · Known losses: {formatLitres(summary.recordedKnownLossLitres)} · Surplus control: {formatLitres(summary.tankSurplusLitres)}
          </p>
        </section>
      )}

      <section data-guide-target="dashboard-workflow" data-testid="dashboard-workflow">
        <h2 className="text-lg font-semibold">Workflow</h2>
        <p className="text-sm text-muted">Selected-period stages</p>
        <p className="text-xs text-muted">Status text is authoritative; colour is only supporting emphasis.</p>
        <ol className="mt-3 grid list-none gap-3 sm:grid-cols-2 lg:grid-cols-3">
          {model.stages.map((stage, i) => {
            const look = STAGE_LOOK[stage.status];
            return (
              <li key={stage.id}>
                <button type="button" className={`card block h-full w-full border-l-4 text-left hover:bg-hover ${look.border}`}
                  onClick={() => onNavigate(stage.page, stage.options)} data-stage={stage.id}>
                  <span className="flex justify-between gap-2">
                    <span className="font-semibold">{i + 1}. {stage.label}</span>
                    <span className="text-xs font-semibold" data-stage-status={stage.status}>{look.label}</span>
                  </span>
                  <span className="mt-1 block text-sm text-muted">{stage.fact}</span>
                </button>
              </li>
            );
          })}
        </ol>
      </section>

      <div className="grid gap-6 lg:grid-cols-2">
        <section className="card" data-guide-target="dashboard-attention" data-testid="dashboard-attention">
          <div className="flex items-start justify-between gap-3">
            <div>
              <h2 className="text-lg font-semibold">Attention required</h2>
              <p className="text-sm text-muted">Highest-impact unresolved items</p>
            </div>
            <button type="button" className="btn-secondary" onClick={() => onNavigate('audit')}>Full audit log</button>
          </div>
          {model.attention.length === 0 ? (
            <p className="mt-3 text-sm text-muted">No selected-period attention item remains.</p>
          ) : (
            <ul className="mt-3 list-none space-y-2">
              {model.attention.map((item) => {
                const look = severityLook(item.severity);
                return (
                  <li key={item.id}>
                    <button type="button" className={`block w-full border p-3 text-left ${look.panel}`} onClick={() => onNavigate(item.page, item.options)} data-attention={item.id}>
                      <span className="text-xs font-semibold uppercase">{look.label}</span>
                      <span className="block font-medium">{item.title}</span>
                      <span className="block text-sm text-muted">{item.detail}</span>
                    </button>
                  </li>
                );
              })}
            </ul>
          )}
        </section>
        <section className="card" data-guide-target="dashboard-recent" data-testid="dashboard-recent">
          <h2 className="text-lg font-semibold">Recent activity</h2>
          <p className="text-sm text-muted">Existing selected-period records</p>
          {model.recentActivity.length === 0 ? (
            <p className="mt-3 text-sm text-muted">No selected-period workflow activity has been recorded yet.</p>
          ) : (
            <ul className="mt-3 list-none space-y-2">
              {model.recentActivity.map((item) => (
                <li key={item.id}>
                  <button type="button" className="block w-full border border-line p-3 text-left hover:bg-hover" onClick={() => onNavigate(item.page, item.options)} data-activity={item.id}>
                    <span className="block font-medium">{item.title}</span>
                    <span className="block text-sm text-muted">{item.detail}</span>
                    <span className="block text-xs text-muted">{activityTime(item.timestamp)}</span>
                  </button>
                </li>
              ))}
            </ul>
          )}
        </section>
      </div>

      {period && !model.periodComplete && (
        <section className="card" data-testid="ask-the-client">
          <div className="flex flex-wrap items-start justify-between gap-3">
            <div>
              <h2 className="text-lg font-semibold">Ask the client</h2>
              <p className="text-sm text-muted">Copy a short note of the selected-period information still outstanding.</p>
            </div>
            <button type="button" className="btn-primary" disabled={!request.hasOutstanding} onClick={() => void copyMessage()}>
              {copy === 'copied' ? 'Copied' : copy === 'failed' ? 'Copy failed' : 'Copy message'}
            </button>
          </div>
          <pre className="mt-3 whitespace-pre-wrap border border-line bg-paper p-3 text-sm" style={{ fontFamily: 'var(--mono)' }} data-testid="client-message">{request.message}</pre>
        </section>
      )}
    </div>
  );
}
