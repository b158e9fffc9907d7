// One issue of the period on the review: its facts and status, the reviewer's draft
// decision with the exact mixed-use preview, the save button and the review history.
import { memo } from 'react';
import { SelectField } from '../../components/SelectField.tsx';
import { WorkflowHelpButton } from '../../components/WorkflowBlockerPanel.tsx';
import { apportionIssueMl } from '../../lib/claim/apportion.ts';
import type { ItemReviewEvent, ReviewDecision } from '../../lib/claim/itemReviews.ts';
import type { EligibilityReviewLine } from '../../lib/claim/signoff.ts';
import type { Navigate } from '../../lib/pages.ts';
import { itemReviewKey } from './periodReviewContext.ts';
import { percentageOf } from './reviewActions.ts';
import { decisionOptionsFor, lineCategory, type DraftField, type ReviewDraft } from './reviewDrafts.ts';
import { DECISION_LABELS, LINE_STATUS_LABELS, bucketText, decisionLabel, exactLitres, reviewTime, shortLitres } from './reviewTexts.ts';

export interface CardFeedback {
  tone: 'success' | 'error';
  message: string;
  detail?: string;
  reviewer?: string;
  field?: DraftField;
}

export interface ItemReviewCardProps {
  line: EligibilityReviewLine;
  draft: ReviewDraft;
  locked: boolean;
  highlighted: boolean;
  historyOpen: boolean;
  feedback: CardFeedback | undefined;
  onDraft(partial: Partial<ReviewDraft>): void;
  onSave(): void;
  onToggleHistory(): void;
  navigate: Navigate;
}

export const cardElementId = (movementId: string) => `eligibility-review-${encodeURIComponent(movementId)}`;
export const fieldElementId = (movementId: string, field: DraftField) => `eligibility-${field}-${encodeURIComponent(movementId)}`;

interface Snapshot { id?: string; code?: string; name?: string; assetType?: string; printedSheetId?: string }
const snap = (value: unknown): Snapshot | null => (typeof value === 'object' && value !== null ? (value as Snapshot) : null);
const joined = (...parts: (string | undefined)[]) => parts.filter((p) => p).join(' · ');

const MIXED_BOUNDS = 'Use Confirm non-eligible for 0% or Confirm 100% eligible for 100%. Mixed-use apportionment must be between 1% and 99%.';

function MixedPreview({ ml, text }: { ml: number; text: string }) {
  if (text.trim() === '') {
    return <p className="text-sm text-muted">How much of these {shortLitres(ml)} qualifies? Enter the percentage — Tolvar does not work it out for you.</p>;
  }
  const split = apportionIssueMl(ml, percentageOf(text));
  if (!split.ok) return <p className="text-sm text-red-700" data-testid="mixed-preview">{split.message}</p>;
  if (split.eligiblePercentage <= 0 || split.eligiblePercentage >= 100) return <p className="text-sm text-red-700" data-testid="mixed-preview">{MIXED_BOUNDS}</p>;
  return (
    <div className="border border-solid border-teal-300 bg-teal-50 p-2 text-sm text-teal-950" data-testid="mixed-preview">
      <p>Exact preview: {exactLitres(split.eligibleMl)} eligible + {exactLitres(split.nonEligibleMl)} non-eligible</p>
      <p>The two portions add exactly to {exactLitres(ml)}. Eligible millilitres are conservatively rounded down. Tolvar does not determine the legally correct percentage.</p>
    </div>
  );
}

function History({ line }: { line: EligibilityReviewLine }) {
  if (line.history.length === 0) return <p className="text-sm text-muted">No review events saved yet.</p>;
  const byId = new Map(line.history.map((e) => [e.id, e]));
  return (
    <ol className="space-y-2">
      {line.history.slice().reverse().map((event: ItemReviewEvent) => {
        const prior = event.priorReviewEventId ? byId.get(event.priorReviewEventId) : undefined;
        return (
          <li key={event.id} className="border-0 border-l-2 border-solid border-line pl-2 text-sm">
            <p className="font-semibold">{prior ? `${decisionLabel(prior.decision)} → ` : ''}{decisionLabel(event.decision)}</p>
            <p className="font-mono text-xs">{exactLitres(event.eligibleMl)} · {exactLitres(event.nonEligibleMl)} · {exactLitres(event.unresolvedMl)}</p>
            {event.note ? <p>Reason: {event.note}</p> : null}
            <p className="text-muted">System then: {bucketText(event.systemBucket)}{event.systemReasons.length > 0 ? ` · ${event.systemReasons.join('; ')}` : ''}</p>
            <p className="text-muted">{event.reviewerInitials} · {reviewTime(event.reviewedAt)}</p>
            <p className="text-muted">{event.source === 'batch' ? `Batch ${event.batchId ?? ''}` : 'Individual review'}</p>
          </li>
        );
      })}
    </ol>
  );
}

export function ItemReviewCard({ line, draft, locked, highlighted, historyOpen, feedback, onDraft, onSave, onToggleHistory, navigate }: ItemReviewCardProps) {
  const id = line.movement.id;
  const category = lineCategory(line);
  const stale = line.status === 'stale';
  const asset = snap(line.context.assetSnapshot);
  const activity = snap(line.context.activitySnapshot);
  const sheet = snap(line.context.sheetSnapshot);
  const options = decisionOptionsFor(line).map((d) => ({ value: d, label: DECISION_LABELS[d] }));
  const chip = stale ? 'status status-risk' : category === 'attention' ? 'status status-warn' : 'status status-ok';
  const border = stale ? 'border-red-400' : category === 'attention' ? 'border-amber-400' : 'border-line';
  const errorFor = (field: DraftField) =>
    feedback?.tone === 'error' && (feedback.field ?? 'decision') === field ? <p className="text-sm text-red-700" role="alert">{feedback.message}</p> : null;
  const notePlaceholder = category === 'automatic' ? 'Required for an override'
    : line.latestReview ? 'Required when replacing this review' : 'Required for mixed, pending or conservative treatment';
  const guide = (name: string) => (highlighted ? name : undefined);
  const f = (field: DraftField) => fieldElementId(id, field);

  return (
    <article id={cardElementId(id)} tabIndex={-1} data-movement-id={id} data-guide-target={guide('eligibility-review-card')}
      className={`space-y-3 border border-solid bg-surface p-3 ${border} ${highlighted ? 'ring-2 ring-teal-500' : ''}`}>
      <div className="flex flex-wrap items-center gap-2">
        <h3 className="font-semibold text-ink">{line.movement.date} · {exactLitres(line.movement.litresMl)}</h3>
        <span className={chip}>{LINE_STATUS_LABELS[line.status]}</span>
        <span className="text-sm text-muted">System: {bucketText(line.systemResult.bucket)}</span>
        {highlighted ? <span className="status status-info">Selected from audit log</span> : null}
        {line.status === 'unreviewed' || line.status === 'current_pending' || stale
          ? <WorkflowHelpButton topicId="item_pending" label="Why is this pending?" className="text-sm text-signal-deep underline" /> : null}
      </div>
      <div className="grid gap-3 md:grid-cols-[1fr_auto]">
        <dl className="space-y-1 text-sm">
          <div><dt className="inline font-semibold">Asset: </dt><dd className="inline">{asset ? joined(asset.code, asset.name, asset.assetType) : 'Missing / unknown'}</dd></div>
          <div><dt className="inline font-semibold">Activity: </dt><dd className="inline">{activity ? joined(activity.code, activity.name) : line.movement.activityCode || 'Missing / unknown'}</dd></div>
          <div><dt className="inline font-semibold">Sheet: </dt><dd className="inline">{sheet?.printedSheetId || line.movement.sheetId || 'No linked sheet'}</dd></div>
          <div><dt className="inline font-semibold">System reasons: </dt><dd className="inline">{line.systemResult.failedTests.length > 0 ? line.systemResult.failedTests.join('; ') : 'All current deterministic checks passed.'}</dd></div>
          <div className="flex flex-wrap gap-3 pt-1">
            {asset?.id ? <button type="button" className="text-signal-deep underline" onClick={() => navigate('assets', { assetId: asset.id })}>Open asset detail</button>
              : <button type="button" className="text-signal-deep underline" onClick={() => navigate('assets')}>Go to assets</button>}
            {activity?.id ? <button type="button" className="text-signal-deep underline" onClick={() => navigate('activities', { activityId: activity.id })}>Open activity detail</button>
              : <button type="button" className="text-signal-deep underline" onClick={() => navigate('activities')}>Go to activities</button>}
          </div>
          {stale ? (
            <p className="text-red-700">The latest saved decision no longer matches the current movement, register, sheet or issue-specific exception facts. Its history is retained, but its litres are excluded until reviewed again.</p>
          ) : null}
        </dl>
        <div className="space-y-1 text-sm md:text-right" data-testid="card-decision">
          {line.currentReview ? (
            <>
              <p className="font-semibold">{decisionLabel(line.currentReview.decision)}</p>
              <p className="font-mono text-xs">{exactLitres(line.eligibleMl)} eligible</p>
              <p className="font-mono text-xs">{exactLitres(line.nonEligibleMl)} non-eligible</p>
              <p className="text-muted">{line.currentReview.reviewerInitials} · {reviewTime(line.currentReview.reviewedAt)}</p>
            </>
          ) : category === 'automatic' ? (
            <>
              <p className="font-semibold">{line.status === 'automatic_eligible' ? 'System allocation: 100% eligible' : 'System allocation: 0% eligible'}</p>
              <p className="font-mono text-xs">{exactLitres(line.eligibleMl)} eligible</p>
              <p className="font-mono text-xs">{exactLitres(line.nonEligibleMl)} non-eligible</p>
            </>
          ) : (
            <p className="font-semibold">No current decision</p>
          )}
          {!line.currentReview && line.latestReview ? (
            <p className="text-red-700">Latest: {decisionLabel(line.latestReview.decision)} · {reviewTime(line.latestReview.reviewedAt)}</p>
          ) : null}
        </div>
      </div>
      {feedback?.tone === 'success' ? (
        <div role="status" className="border border-solid border-emerald-300 bg-emerald-50 p-2 text-sm text-emerald-900">
          <p className="font-semibold">{feedback.message}</p>
          {feedback.detail ? <p>{feedback.detail}</p> : null}
          {feedback.reviewer ? <p>Reviewer: {feedback.reviewer}</p> : null}
        </div>
      ) : null}
      <div className="grid gap-3 md:grid-cols-2">
        <div className="space-y-1">
          <label className="label" htmlFor={f('decision')}>Decision</label>
          <SelectField id={f('decision')} value={draft.decision} options={options} disabled={locked}
            onChange={(value) => onDraft({ decision: value as ReviewDecision })} />
          {line.systemResult.bucket === 'pending_review' ? <p className="text-xs text-muted">Correct missing facts before confirming 100% eligible.</p> : null}
          {errorFor('decision')}
        </div>
        <div className="space-y-1">
          <label className="label" htmlFor={f('percentage')}>Eligible percentage</label>
          <input id={f('percentage')} className="input" type="text" inputMode="decimal" placeholder="e.g. 60" value={draft.eligiblePercentage}
            disabled={locked || draft.decision !== 'mixed_apportionment'} data-guide-target={guide('eligibility-percentage')}
            onChange={(e) => onDraft({ eligiblePercentage: e.target.value })} />
          {errorFor('percentage')}
        </div>
        <div className="space-y-1">
          <label className="label" htmlFor={f('initials')}>Reviewer initials</label>
          <input id={f('initials')} className="input uppercase" maxLength={12} value={draft.reviewerInitials} disabled={locked}
            onChange={(e) => onDraft({ reviewerInitials: e.target.value })} />
          {errorFor('initials')}
        </div>
        <div className="space-y-1">
          <label className="label" htmlFor={f('note')}>Note / rationale</label>
          <textarea id={f('note')} className="input" rows={2} placeholder={notePlaceholder} value={draft.note} disabled={locked}
            onChange={(e) => onDraft({ note: e.target.value })} />
          {errorFor('note')}
        </div>
      </div>
      {draft.decision === 'mixed_apportionment' ? <MixedPreview ml={line.movement.litresMl} text={draft.eligiblePercentage} /> : null}
      <button type="button" className="btn-primary" disabled={locked} onClick={onSave} data-guide-target={guide('eligibility-save')}>Save review</button>
      <div data-guide-target={guide('eligibility-history')}>
        <button type="button" className="text-sm text-signal-deep underline" aria-expanded={historyOpen} onClick={onToggleHistory}>
          {historyOpen ? 'Hide' : 'Show'} review history ({line.history.length})
        </button>
        {historyOpen ? <History line={line} /> : null}
      </div>
    </article>
  );
}

/** What a card draws of its line, beyond the facts its review key already covers. */
function drawnLine(line: EligibilityReviewLine): string {
  const c = line.context;
  return JSON.stringify([
    itemReviewKey(line), line.eligibleMl, line.nonEligibleMl, line.unresolvedMl, line.currentReview?.id ?? null, line.history.length,
    line.movement.date, line.movement.litresMl, line.movement.activityCode, line.movement.sheetId, line.systemResult.bucket, line.systemResult.failedTests,
    c.assetSnapshot, c.activitySnapshot, c.sheetSnapshot,
  ]);
}

const sameDraft = (a: ReviewDraft, b: ReviewDraft) =>
  a.decision === b.decision && a.eligiblePercentage === b.eligiblePercentage && a.reviewerInitials === b.reviewerInitials && a.note === b.note;

/**
 * The card redrawn only when what it shows changed: a busy month holds hundreds of cards,
 * and every save rebuilds every line. The callbacks must stay the same functions.
 */
export const MemoItemReviewCard = memo(ItemReviewCard, (before, after) =>
  before.locked === after.locked && before.highlighted === after.highlighted && before.historyOpen === after.historyOpen &&
  before.feedback === after.feedback && before.onDraft === after.onDraft && before.onSave === after.onSave &&
  before.onToggleHistory === after.onToggleHistory && before.navigate === after.navigate && sameDraft(before.draft, after.draft) &&
  (before.line === after.line || drawnLine(before.line) === drawnLine(after.line)));
