// The Eligibility review page: the selected period's review position, the issues that
// need the accountant, the automatically classified ones, and the period sign-off.
// Every save is one update of the latest document through the claim engine's builders;
// the screen keeps only drafts, feedback and the captured sign-off preview key. A busy
// month holds hundreds of cards: each list draws only the cards near the view, so the
// drafts, feedback and open histories live here, not in the cards.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { PeriodScopeNotice } from '../../components/PeriodScopeNotice.tsx';
import { WindowedCardList } from '../../components/WindowedCardList.tsx';
import { WorkflowHelpButton } from '../../components/WorkflowBlockerPanel.tsx';
import { buildItemReviewEvent } from '../../lib/claim/itemReviews.ts';
import type { EligibilityReviewLine } from '../../lib/claim/signoff.ts';
import { selectedPeriod } from '../../lib/model/periods.ts';
import { newId, now } from '../../lib/model/units.ts';
import type { Navigate } from '../../lib/pages.ts';
import type { BlockerTarget } from '../../lib/workflow/blocker.ts';
import { signoffBlocker } from '../../lib/workflow/signoffBlocker.ts';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import { cardElementId, fieldElementId, MemoItemReviewCard, type CardFeedback, type ItemReviewCardProps } from './ItemReviewCard.tsx';
import { buildPeriodReviewContext, itemReviewKey, signoffPreviewKey } from './periodReviewContext.ts';
import {
  ITEM_CHANGED, SIGNOFF_SAVED, appendItemReview, appendSignoff, percentageOf, savedReviewDetail, type ItemReviewInput, type WriteResult,
} from './reviewActions.ts';
import {
  ATTENTION_FILTERS, lineCategory, percentageText, matchesAttentionFilter, messageField, shownDraft, withDecision, type AttentionFilter, type ReviewDraft,
} from './reviewDrafts.ts';
import { ReviewPosition } from './ReviewPosition.tsx';
import { shortLitres } from './reviewTexts.ts';
import { SignoffSection } from './SignoffSection.tsx';

export interface EligibilityReviewScreenProps {
  selectedMovementId?: string | null;
  navigate: Navigate;
}

const INITIALS_REQUIRED = 'Reviewer initials are required.';
const PREVIEW_STALE = 'The sign-off figures changed. Refresh the exact preview before confirming.';

type Feedback = { tone: 'success' | 'error'; message: string };

const nextFrame = (run: () => void) => window.requestAnimationFrame(run);
const scrollTo = (element: Element | null, block: ScrollLogicalPosition) => element?.scrollIntoView?.({ behavior: 'smooth', block });
// A card's height with the gap above it, before it is drawn and measured.
const CARD_HEIGHT = 470;

export function EligibilityReviewScreen(props: EligibilityReviewScreenProps) {
  const { doc } = useDocument();
  const period = selectedPeriod(doc);
  if (!period) {
    return (
      <div className="space-y-4">
        <div className="helper-panel">
          <p className="font-bold">Eligibility review</p>
          <p className="text-sm">Select a claim period before reviewing issue-level eligibility.</p>
        </div>
        <PeriodScopeNotice period={null} />
        <p className="text-sm text-amber-800">No claim period selected. Create or select one through Manage periods.</p>
      </div>
    );
  }
  // The drafts, feedback and preview belong to one company and one period.
  return <PeriodReview key={`${doc.business.id}:${period.id}`} periodId={period.id} {...props} />;
}

function PeriodReview({ periodId, selectedMovementId, navigate }: EligibilityReviewScreenProps & { periodId: string }) {
  const { doc, updateDoc } = useDocument();
  const context = useMemo(() => buildPeriodReviewContext(doc, periodId, now()), [doc, periodId]);
  const [filter, setFilter] = useState<AttentionFilter>('needs_review');
  const [drafts, setDrafts] = useState<Record<string, ReviewDraft>>({});
  const [historyOpen, setHistoryOpen] = useState<Record<string, boolean>>({});
  const [cardFeedback, setCardFeedback] = useState<Record<string, CardFeedback>>({});
  const [feedback, setFeedback] = useState<Feedback | null>(null);
  const [autoOpen, setAutoOpen] = useState(false);
  const [signoffInitials, setSignoffInitials] = useState(doc.business.reviewerInitials ?? '');
  const [signoffNote, setSignoffNote] = useState('');
  const [initialsError, setInitialsError] = useState<string | null>(null);
  const [previewKey, setPreviewKey] = useState<string | null>(null);
  const initialsRef = useRef<HTMLInputElement>(null);
  const attentionRef = useRef<HTMLElement>(null);
  // The cards get the same functions on every render; they reach the latest state through this.
  const latest = useRef<CardActions | null>(null);
  const actions = useCardActions(latest);
  const { revealing, showCard, onRevealed } = useCardReveal();

  const report = context?.report;
  const selectedLine = report?.lines.find((l) => l.movement.id === selectedMovementId);
  // The card selected on another page: shown in the whole list, its section open, then
  // focused from the frame after the render that draws it there.
  useEffect(() => {
    if (!selectedLine) return;
    setFilter('all');
    if (lineCategory(selectedLine) === 'automatic') setAutoOpen(true);
    showCard(selectedLine.movement.id, (card) => {
      scrollTo(card, 'center');
      card.focus();
    });
  }, [selectedLine, report, showCard]);

  if (!context || !report) return null;
  const { period } = context;
  const locked = period.status === 'Locked';
  const initials = doc.business.reviewerInitials ?? '';
  const draftOf = (line: EligibilityReviewLine) => shownDraft(line, drafts[line.movement.id], initials);
  const liveKey = signoffPreviewKey(context);
  const previewStale = previewKey !== null && previewKey !== liveKey;

  const focusField = (movementId: string, message: string) =>
    showCard(movementId, () => document.getElementById(fieldElementId(movementId, messageField(message)))?.focus());

  const save = (line: EligibilityReviewLine) => {
    const id = line.movement.id;
    const draft = draftOf(line);
    const input: ItemReviewInput = {
      eventId: newId('eligibility-review'), reviewedAt: now(), decision: draft.decision,
      eligiblePercentage: percentageOf(draft.eligiblePercentage), reviewerInitials: draft.reviewerInitials, note: draft.note,
    };
    const refuse = (message: string) => {
      setCardFeedback((all) => ({ ...all, [id]: { tone: 'error', message, field: message === ITEM_CHANGED ? 'decision' : messageField(message) } }));
      focusField(id, message);
    };
    const shown = buildItemReviewEvent({ ...input, period: report.period, line });
    if (!shown.ok) return refuse(shown.message);
    const key = itemReviewKey(line);
    let outcome: ReturnType<typeof appendItemReview> | undefined;
    updateDoc((latest) => {
      outcome = appendItemReview(latest, periodId, id, key, input);
      return outcome.ok ? outcome.doc : latest;
    });
    if (!outcome) return;
    if (!outcome.ok) return refuse(outcome.message);
    const event = outcome.event;
    setDrafts((all) => ({
      ...all,
      [id]: { decision: draft.decision, reviewerInitials: event.reviewerInitials, eligiblePercentage: percentageText(event.eligiblePercentage), note: '' },
    }));
    setCardFeedback((all) => ({ ...all, [id]: { tone: 'success', message: 'Review saved', detail: savedReviewDetail(event), reviewer: event.reviewerInitials } }));
    if (draft.decision !== 'keep_pending') {
      setFilter('manual');
      showCard(id, (card) => scrollTo(card, 'center'));
    }
  };

  const followBlocker = (target: BlockerTarget) => {
    if (target.kind === 'navigate') navigate(target.page, target.options);
    else if (target.kind === 'select-period') navigate('client');
    else if (target.target === 'eligibility-attention') {
      setFilter('needs_review');
      nextFrame(() => {
        scrollTo(attentionRef.current, 'start');
        attentionRef.current?.focus();
      });
    }
  };

  const requireInitials = (): boolean => {
    if (signoffInitials.trim()) return true;
    setFeedback({ tone: 'error', message: INITIALS_REQUIRED });
    setInitialsError(INITIALS_REQUIRED);
    nextFrame(() => initialsRef.current?.focus());
    return false;
  };

  const openPreview = () => {
    if (!requireInitials()) return;
    setFeedback(null);
    setPreviewKey(liveKey);
  };

  const confirmSignoff = () => {
    if (!requireInitials()) return;
    if (previewKey === null || previewStale) {
      setFeedback({ tone: 'error', message: PREVIEW_STALE });
      return;
    }
    const input = { eventId: newId('eligibility-signoff'), signedOffAt: now(), reviewerInitials: signoffInitials, note: signoffNote };
    let outcome: WriteResult<unknown> | undefined;
    updateDoc((latest) => {
      outcome = appendSignoff(latest, periodId, previewKey, input);
      return outcome.ok ? outcome.doc : latest;
    });
    if (!outcome) return;
    if (!outcome.ok) {
      setFeedback({ tone: 'error', message: outcome.message });
      return;
    }
    setPreviewKey(null);
    setSignoffNote('');
    setFeedback({ tone: 'success', message: SIGNOFF_SAVED });
  };

  latest.current = {
    save: (id) => {
      const line = report.lines.find((l) => l.movement.id === id);
      if (line) save(line);
    },
    draft: (id, partial) => {
      const line = report.lines.find((l) => l.movement.id === id);
      if (!line) return;
      setDrafts((all) => {
        const base = shownDraft(line, all[id], initials);
        return { ...all, [id]: partial.decision ? withDecision(base, partial.decision) : { ...base, ...partial } };
      });
    },
    toggleHistory: (id) => setHistoryOpen((all) => ({ ...all, [id]: !all[id] })),
    navigate,
  };

  const card = (line: EligibilityReviewLine) => {
    const id = line.movement.id;
    return (
      <ReviewCard key={id} line={line} draft={draftOf(line)} locked={locked} highlighted={id === selectedMovementId}
        historyOpen={historyOpen[id] === true} feedback={cardFeedback[id]} actions={actions} />
    );
  };

  const attention = report.lines.filter((l) => matchesAttentionFilter(l, filter));
  const automatic = report.lines.filter((l) => lineCategory(l) === 'automatic');
  const cardList = { keyOf: lineKey, cardHeight: CARD_HEIGHT, card, keep: [selectedMovementId], reveal: revealing, onRevealed };
  return (
    <div className="space-y-4">
      <div className="helper-panel">
        <p className="font-bold">Controlled eligibility review</p>
        <p className="text-sm">Straightforward 100% and 0% outcomes are classified automatically from current facts. The accountant inspects exceptions and overrides, then confirms the complete period at sign-off.</p>
      </div>
      <PeriodScopeNotice period={period} />
      {locked ? <p className="text-sm text-amber-800">This period is locked. Review decisions and sign-off are read-only; all prior history remains visible.</p> : null}
      {feedback ? (
        <p role={feedback.tone === 'error' ? 'alert' : 'status'} className={`text-sm ${feedback.tone === 'error' ? 'text-red-700' : 'text-emerald-800'}`} data-testid="eligibility-feedback">
          {feedback.message}
        </p>
      ) : null}
      <ReviewPosition period={period} report={report} unexplainedShortageMl={report.controls.unexplainedShortageMl} />

      <section id="eligibility-attention" ref={attentionRef} tabIndex={-1} className="space-y-3" data-guide-target="eligibility-attention" aria-labelledby="eligibility-attention-heading">
        <div className="flex flex-wrap items-center gap-2">
          <h2 id="eligibility-attention-heading" className="text-lg font-semibold text-ink">Needs accountant attention</h2>
          <WorkflowHelpButton topicId="mixed_use" label="What does mixed use mean?" />
        </div>
        <p className="text-sm text-muted">Mixed use, missing information, stale overrides and other non-deterministic items appear here.</p>
        <div role="tablist" aria-label="Attention filter" className="flex flex-wrap gap-2">
          {ATTENTION_FILTERS.map((f) => (
            <button key={f.id} type="button" role="tab" aria-selected={filter === f.id} className={filter === f.id ? 'btn-primary border-ink bg-hover' : 'btn-secondary'}
              onClick={() => setFilter(f.id)}>
              {f.label} ({report.lines.filter((l) => matchesAttentionFilter(l, f.id)).length})
            </button>
          ))}
        </div>
        {attention.length > 0 ? <WindowedCardList role="region" aria-label="Eligibility issue reviews" items={attention} {...cardList} /> : (
          <div role="region" aria-label="Eligibility issue reviews">
            <p className="text-sm text-muted">
              {report.lines.length === 0 ? 'There are no issue rows in this period. No review or completion has been fabricated.' : 'No issue rows match this filter.'}
            </p>
          </div>
        )}
      </section>

      <details className="card space-y-3" open={autoOpen} data-guide-target="eligibility-auto-section"
        onToggle={(e) => setAutoOpen((e.currentTarget as HTMLDetailsElement).open)}>
        <summary className="cursor-pointer text-lg font-semibold text-ink">Automatically classified</summary>
        <p className="text-sm text-muted">Deterministic current facts; inspect or override with a rationale before period sign-off.</p>
        <p className="text-sm" data-guide-target="eligibility-auto-summary">
          {automatic.length} item(s) · {shortLitres(report.automaticallyEligibleMl)} at 100% · {shortLitres(report.automaticallyNonEligibleMl)} at 0%
        </p>
        <WorkflowHelpButton topicId="automatic_classification" label="Why are these automatic?" />
        {/* A busy month holds hundreds of automatic lines: their cards are drawn only while the section is open. */}
        {automatic.length === 0 ? <p className="text-sm text-muted">No issue rows are currently safe to classify automatically.</p>
          : autoOpen ? <WindowedCardList items={automatic} {...cardList} /> : null}
      </details>

      <SignoffSection
        context={context} locked={locked}
        blocker={signoffBlocker({ periodLocked: locked, signoffBlockers: report.signoffBlockers, lines: report.lines })}
        onBlockerAction={followBlocker}
        initials={signoffInitials} note={signoffNote} initialsError={initialsError} initialsRef={initialsRef}
        onInitials={(text) => {
          setSignoffInitials(text);
          if (initialsError) {
            setInitialsError(null);
            setFeedback(null);
          }
        }}
        onNote={setSignoffNote}
        previewOpen={previewKey !== null} previewStale={previewStale}
        onPreview={openPreview} onRefresh={() => setPreviewKey(liveKey)} onConfirm={confirmSignoff} onCancel={() => setPreviewKey(null)}
      />
    </div>
  );
}

interface CardActions {
  save(movementId: string): void;
  draft(movementId: string, partial: Partial<ReviewDraft>): void;
  toggleHistory(movementId: string): void;
  navigate: Navigate;
}

function useCardActions(target: { current: CardActions | null }): CardActions {
  const save = useCallback((id: string) => target.current?.save(id), [target]);
  const draft = useCallback((id: string, partial: Partial<ReviewDraft>) => target.current?.draft(id, partial), [target]);
  const toggleHistory = useCallback((id: string) => target.current?.toggleHistory(id), [target]);
  const navigate = useCallback<Navigate>((page, options) => target.current?.navigate(page, options), [target]);
  return useMemo(() => ({ save, draft, toggleHistory, navigate }), [save, draft, toggleHistory, navigate]);
}

type ReviewCardProps = Omit<ItemReviewCardProps, 'onDraft' | 'onSave' | 'onToggleHistory' | 'navigate'> & { actions: CardActions };

/** One card with callbacks bound to its issue, kept the same functions while the issue is. */
function ReviewCard({ actions, ...props }: ReviewCardProps) {
  const id = props.line.movement.id;
  const onDraft = useCallback((partial: Partial<ReviewDraft>) => actions.draft(id, partial), [actions, id]);
  const onSave = useCallback(() => actions.save(id), [actions, id]);
  const onToggleHistory = useCallback(() => actions.toggleHistory(id), [actions, id]);
  return <MemoItemReviewCard {...props} onDraft={onDraft} onSave={onSave} onToggleHistory={onToggleHistory} navigate={actions.navigate} />;
}

const lineKey = (line: EligibilityReviewLine) => line.movement.id;

interface CardReveal {
  id: string;
  then(card: HTMLElement): void;
  scheduled: boolean;
}

/**
 * A card to act on (focus a field, scroll it to the middle) that its list may not have
 * drawn: kept drawn from `showCard` until the frame after the render that draws it, when
 * `then` runs on it.
 */
function useCardReveal() {
  const pending = useRef<CardReveal | null>(null);
  // A new record each time, so that asking for the same card again draws the lists again.
  const [revealing, setRevealing] = useState<{ id: string } | null>(null);
  const showCard = useCallback((id: string, then: (card: HTMLElement) => void) => {
    pending.current = { id, then, scheduled: false };
    setRevealing({ id });
  }, []);
  const onRevealed = useCallback((id: string) => {
    const wanted = pending.current;
    if (!wanted || wanted.id !== id || wanted.scheduled) return;
    wanted.scheduled = true;
    nextFrame(() => {
      const card = document.getElementById(cardElementId(id));
      if (card) wanted.then(card);
      if (pending.current !== wanted) return;
      pending.current = null;
      setRevealing(null);
    });
  }, []);
  return { revealing: revealing?.id ?? null, showCard, onRevealed };
}
