// The review of possible disposal pairs: each pair's two rows side by side with their
// net effect, the totals, filters by status, one status per pair and the bulk choices.
import { useMemo, useState } from 'react';
import { formatMoney } from '../../model/money.ts';
import {
  confirmHighConfidencePairs, filterPairViews, leaveUnreviewedPairsUnresolved, PAIR_STATUS_LABELS, pairViews, reviewTotals,
  type DisposalPairView, type PairFilter,
} from '../disposalPairView.ts';
import type { DisposalPairStatus } from '../disposalDecisions.ts';
import { loneContraRows } from '../loneContras.ts';
import { sumCents } from '../rowFacts.ts';
import type { ReviewAction } from './decisionActions.ts';
import { plural } from './plural.ts';
import type { ReviewState } from './reviewState.ts';

export const PAIR_FILTERS: readonly { filter: PairFilter; label: string }[] = [
  { filter: 'needs_review', label: 'Needs review' },
  { filter: 'confirmed', label: 'Confirmed disposals' },
  { filter: 'unresolved', label: 'Unresolved' },
  { filter: 'not_disposal', label: 'Not disposals' },
  { filter: 'all', label: 'All pairs' },
];

const PAIR_ACTIONS: readonly { status: Exclude<DisposalPairStatus, 'unreviewed'>; label: string }[] = [
  { status: 'confirmed_disposal', label: 'Confirm Disposal' },
  { status: 'not_disposal', label: 'Not a disposal' },
  { status: 'unresolved', label: 'Leave unresolved' },
];

function Tile({ label, value }: { label: string; value: string | number }) {
  return (
    <div className="rounded-lg border border-[var(--adk-line)] px-3 py-2">
      <div className="adk-muted text-xs">{label}</div>
      <div className="font-bold">{value}</div>
    </div>
  );
}

function PairRow({ view, onStatus, onView }: { view: DisposalPairView; onStatus(status: Exclude<DisposalPairStatus, 'unreviewed'>): void; onView(): void }) {
  return (
    <tr data-testid={`pair-${view.pairId}`}>
      <td>{PAIR_STATUS_LABELS[view.status]}</td>
      <td>{view.sourceSheet}</td>
      <td className="adk-mono">+{view.positiveRow.sourceRow} / {view.negativeRow.sourceRow}</td>
      <td>{view.assetCode || '-'}</td>
      <td>{view.positiveDescription}</td>
      <td>{view.negativeDescription}</td>
      <td className="adk-mono">{formatMoney(view.positiveCost)}</td>
      <td className="adk-mono">{formatMoney(view.negativeCost)}</td>
      <td className="adk-mono">
        {formatMoney(view.netCostEffect)}
        {!view.cancelsToZero && <div className="text-xs font-semibold text-red-700">Does not cancel to zero</div>}
      </td>
      <td className="adk-mono">{formatMoney(view.positiveAccDep)}</td>
      <td className="adk-mono">{formatMoney(view.negativeAccDep)}</td>
      <td className="adk-mono">{formatMoney(view.netAccDepEffect)}</td>
      <td>{view.confidence}</td>
      <td>{view.matchReasons.join('; ')}</td>
      <td>
        <div className="flex flex-col gap-1">
          {PAIR_ACTIONS.map((action) => (
            <button key={action.status} type="button" className="adk-btn" disabled={view.status === action.status} onClick={() => onStatus(action.status)}>
              {action.label}
            </button>
          ))}
          <button type="button" className="adk-btn" onClick={onView}>
            Mark reviewed and view rows
          </button>
        </div>
      </td>
    </tr>
  );
}

export interface PairReviewProps {
  state: ReviewState;
  /** The review item's title, used in the notices. */
  title: string;
  onAction(action: ReviewAction): void;
  /** "Keep as disposal review": the item is acknowledged as it stands. */
  onKeep(): void;
}

export function PairReview({ state, title, onAction, onKeep }: PairReviewProps) {
  const [filter, setFilter] = useState<PairFilter>('needs_review');
  const views = useMemo(() => pairViews(state.rows, state.disposalPairs, state.decisions.pairOverrides).pairs, [state]);
  const totals = reviewTotals(views);
  const visible = filterPairViews(views, filter);
  const contras = loneContraRows(state.rows).length;
  const highConfidence = confirmHighConfidencePairs(views);
  const unreviewed = leaveUnreviewedPairsUnresolved(views);

  return (
    <div className="space-y-3" data-testid="pair-review">
      <h3 className="text-lg font-bold">Possible Disposal Review</h3>
      <div className="grid grid-cols-2 gap-2 sm:grid-cols-4">
        <Tile label="All pairs" value={totals.totalPairs} />
        <Tile label="Confirmed disposals" value={totals.confirmedDisposals} />
        <Tile label="Remaining to review" value={totals.remainingToReview} />
        <Tile label="Unresolved" value={totals.unresolved} />
        <Tile label="High-confidence zero-net" value={totals.highConfidenceCancelling} />
        <Tile label="Visible pairs" value={visible.length} />
        <Tile label="Visible net cost" value={formatMoney(sumCents(visible.map((view) => view.netCostEffect)))} />
        <Tile label="All net cost" value={formatMoney(totals.netCost)} />
      </div>
      <div className="flex flex-wrap gap-2" role="group" aria-label="Pair filter">
        {PAIR_FILTERS.map((option) => (
          <button key={option.filter} type="button" className={filter === option.filter ? 'adk-btn-primary' : 'adk-btn'} aria-pressed={filter === option.filter}
            onClick={() => setFilter(option.filter)}>
            {option.label}
          </button>
        ))}
      </div>
      <div className="flex flex-wrap gap-2">
        <button type="button" className="adk-btn" onClick={onKeep}>
          Keep as disposal review
        </button>
        <button type="button" className="adk-btn" disabled={highConfidence.length === 0}
          onClick={() => onAction({ kind: 'set_pair_statuses', title, overrides: highConfidence })}>
          Treat all high-confidence zero-net pairs as disposals
        </button>
        <button type="button" className="adk-btn" disabled={unreviewed.length === 0}
          onClick={() => onAction({ kind: 'set_pair_statuses', title, overrides: unreviewed })}>
          Leave all unresolved
        </button>
        {contras > 0 && (
          <button type="button" className="adk-btn" onClick={() => onAction({ kind: 'exclude_lone_contras', title })}>
            Exclude {plural(contras, 'lone contra row')} as reconciling items
          </button>
        )}
      </div>
      <div className="overflow-x-auto">
        <table className="adk-table">
          <thead>
            <tr>
              {['Pair status', 'Source sheet', 'Rows', 'Asset code', 'Description (+)', 'Description (-)', 'Cost (+)', 'Cost (-)', 'Net cost',
                'Acc dep (+)', 'Acc dep (-)', 'Net acc dep', 'Confidence', 'Match reason', 'Actions'].map((header) => <th key={header}>{header}</th>)}
            </tr>
          </thead>
          <tbody>
            {visible.map((view) => (
              <PairRow key={view.pairId} view={view}
                onStatus={(status) => onAction({ kind: 'set_pair_status', title, override: { pairId: view.pairId, status } })}
                onView={() => onAction({ kind: 'view_rows', rowIds: [view.positiveRow.id, view.negativeRow.id], markReviewed: true })} />
            ))}
            {visible.length === 0 && (
              <tr>
                <td colSpan={15} className="adk-muted">No pairs under this filter.</td>
              </tr>
            )}
          </tbody>
        </table>
      </div>
    </div>
  );
}
