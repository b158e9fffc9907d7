// The review items in their two bands: what holds rows out of the clean template
// (Must fix) and what imports as shown (Check), with the bulk offers and item cards.
import { useRef, type ReactNode, type Ref } from 'react';
import type { IssueGroup, SuggestedFix } from '../issueGroup.ts';
import { BAND_HEADINGS, type BandLink, bandsView, MODE_DESCRIPTIONS, type ReviewBandsData } from './bandsView.ts';
import type { ReviewAction } from './decisionActions.ts';
import { ItemCard } from './ItemCard.tsx';
import { useFocusWhenShown } from '../../components/useFocusWhenShown.ts';
import { plural } from './plural.ts';
import { ProblemRows, StructuralRows } from './ProblemRows.tsx';
import type { ReviewState } from './reviewState.ts';

/** Where the class decision sections sit on the review screen; the class decision link leads there. */
export const CLASS_DECISIONS_ID = 'review-class-decisions';

export interface ReviewBandsProps {
  state: ReviewState;
  items: readonly IssueGroup[];
  /** The export gates' bands over the in-memory clean workbook (`reviewBandsData`). */
  bands: ReviewBandsData;
  onAction(action: ReviewAction): void;
  /** A card's fix button was pressed. */
  onFix(item: IssueGroup, fix: SuggestedFix): void;
}

/** The notice of the last decision; nothing when there is none. */
export function Notice({ text, focusRef }: { text: string; focusRef?: Ref<HTMLParagraphElement> }) {
  if (!text) return null;
  return <p ref={focusRef} tabIndex={-1} className="adk-card text-sm font-semibold" role="status" data-testid="review-notice">{text}</p>;
}

function Band({ label, sentence, count, testId, children }: { label: string; sentence: string; count: number; testId: string; children: ReactNode }) {
  return (
    <section className="adk-card space-y-3" aria-label={label} data-testid={testId}>
      <div className="flex flex-wrap items-baseline gap-2">
        <h3 className="font-bold">{label}</h3>
        <span className="adk-badge" data-testid="band-count">{count}</span>
      </div>
      <p className="adk-muted text-sm">{sentence}</p>
      {children}
    </section>
  );
}

/** Brings a section into view and puts the keyboard there. */
function reveal(element: HTMLElement | null | undefined) {
  if (!element) return;
  element.scrollIntoView?.({ block: 'start' });
  element.focus({ preventScroll: true });
}

export function ReviewBands({ state, items, bands: data, onAction, onFix }: ReviewBandsProps) {
  const problems = useRef<HTMLDetailsElement>(null);
  const mustFixBand = useRef<HTMLDivElement>(null);
  // A bulk offer leaves the page once taken; the notice saying what was done takes the keyboard.
  const noticeFocus = useFocusWhenShown<HTMLParagraphElement>();
  const bulk = (action: ReviewAction) => {
    noticeFocus.request();
    onAction(action);
  };
  const view = bandsView(data, items, state);
  const { bands } = data;
  const mode = state.view.mode;

  if (view.empty) {
    return (
      <section className="adk-card space-y-2" aria-label="Review items" data-testid="review-bands">
        <h3 className="font-bold">No review items found</h3>
        <p className="text-sm">Tolvar did not flag any rows for review. You can still check the row table below before downloading the clean template.</p>
        <Notice text={state.view.notice} />
      </section>
    );
  }

  const follow = (link: BandLink) => {
    if (link.key === 'class_decisions') reveal(document.getElementById(CLASS_DECISIONS_ID));
    else if (link.key === 'duplicates') {
      const first = view.check.find((card) => card.item.issueType === 'duplicate_asset' && !card.item.acknowledged);
      reveal(first ? document.getElementById(`review-card-${first.item.id}`) : null);
    } else if (problems.current) {
      problems.current.open = true;
      reveal(problems.current.querySelector('summary'));
    } else reveal(mustFixBand.current);
  };

  return (
    <section className="space-y-3" aria-label="Review items" data-testid="review-bands">
      <div className="adk-card space-y-2">
        <h3 className="font-bold">Grouped review items — review before download</h3>
        <p className="text-sm" data-testid="bands-resolved">{view.resolved} of {plural(view.total, 'decision')} resolved</p>
        {view.links.length > 0 && (
          <p className="flex flex-wrap items-center gap-x-3 gap-y-1 text-sm" data-testid="bands-links">
            <span>Between you and the template:</span>
            {view.links.map((link) => (
              <button key={link.key} type="button" className="adk-link" onClick={() => follow(link)}>{link.label}</button>
            ))}
          </p>
        )}
        <p className="adk-muted text-sm">{plural(view.sheetOverrides, 'sheet override')} applied</p>
        <div className="flex flex-wrap gap-2" role="group" aria-label="Review mode">
          <button type="button" className={mode === 'focused' ? 'adk-btn-primary' : 'adk-btn'} aria-pressed={mode === 'focused'}
            onClick={() => onAction({ kind: 'set_mode', mode: 'focused' })}>
            Focused Review
          </button>
          <button type="button" className={mode === 'comprehensive' ? 'adk-btn-primary' : 'adk-btn'} aria-pressed={mode === 'comprehensive'}
            onClick={() => onAction({ kind: 'set_mode', mode: 'comprehensive' })}>
            Comprehensive Review ({view.hidden})
          </button>
        </div>
        <p className="text-sm" data-testid="mode-description">{MODE_DESCRIPTIONS[mode]}</p>
        {view.hiddenSentence && !view.nothingToDecide && <p className="adk-muted text-sm" data-testid="bands-hidden">{view.hiddenSentence}</p>}
        {view.convertSheets.length > 0 && (
          <div className="flex flex-wrap items-center gap-2 text-sm" data-testid="bulk-convert">
            <p className="flex-1">
              Tolvar found depreciation-rate columns on {view.convertSheets.length} sheets. It will convert rates to useful life using 100 ÷ rate. Example: 20% becomes 5 years. No source data will be changed.
            </p>
            <button type="button" className="adk-btn" onClick={() => onAction({ kind: 'convert_all_rates', sheetNames: view.convertSheets })}>
              Convert all dep rates to useful life
            </button>
          </div>
        )}
        {view.ignorable.length > 0 && (
          <div className="flex flex-wrap items-center gap-2 text-sm" data-testid="bulk-ignore">
            <p className="flex-1">
              {plural(view.ignorable.length, 'low/info review group')} can be ignored in bulk. This only marks the groups as reviewed and records the decision — it never changes source rows.
            </p>
            <button type="button" className="adk-btn" onClick={() => bulk({ kind: 'ignore_all', items: view.ignorable })}>Ignore all</button>
          </div>
        )}
      </div>
      <Notice focusRef={noticeFocus.ref} text={state.view.notice} />
      {view.nothingToDecide ? (
        <div className="adk-card space-y-1 text-sm" data-testid="bands-clear">
          <p className="font-semibold">Nothing needs your decision in Focused Review.</p>
          {view.hiddenSentence && <p>{view.hiddenSentence}</p>}
        </div>
      ) : (
        <>
          <Band label={BAND_HEADINGS.mustFix} sentence={BAND_HEADINGS.mustFixSentence} count={view.mustFix.length} testId="band-must-fix">
            <div ref={mustFixBand} tabIndex={-1} className="space-y-3">
              {view.mustFix.length > 0 && <p className="adk-badge border-red-300 bg-red-50 text-red-800" data-testid="start-here">Start here</p>}
              {view.mustFix.map((card) => <ItemCard key={card.item.id} card={card} onAction={onAction} onFix={onFix} />)}
              <ProblemRows ref={problems} count={view.problemRowCount} reasonGroups={bands.reasonGroups} individualRows={bands.individualRows} />
              <StructuralRows groups={bands.structuralGroups} />
            </div>
          </Band>
          <Band label={BAND_HEADINGS.check} sentence={BAND_HEADINGS.checkSentence} count={view.check.length} testId="band-check">
            {view.acceptable.length > 0 && (
              <div className="flex flex-wrap items-center gap-2 text-sm">
                <button type="button" className="adk-btn-primary" onClick={() => bulk({ kind: 'accept_all', items: view.acceptable })}>
                  Accept all {plural(view.acceptable.length, 'warning')} — keep as the register states
                </button>
                <span className="adk-muted">Nothing here blocks by itself; each acknowledgement is recorded individually.</span>
              </div>
            )}
            {view.check.length === 0
              ? <p className="text-sm">No additional checks in this review mode.</p>
              : view.check.map((card) => <ItemCard key={card.item.id} card={card} onAction={onAction} onFix={onFix} />)}
          </Band>
        </>
      )}
    </section>
  );
}
