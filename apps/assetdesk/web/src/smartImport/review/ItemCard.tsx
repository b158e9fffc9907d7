// One review item in its band: how serious it is, whether it holds rows back, what the
// source says and what each fix would do, and the buttons that act on it.
import type { IssueGroup, SuggestedFix } from '../issueGroup.ts';
import type { ReviewAction } from './decisionActions.ts';
import type { ItemCardView } from './bandsView.ts';
import { itemRef } from './fixActions.ts';

const PILL_TONES: Readonly<Record<string, string>> = {
  'Blocks export until decided': 'border-red-300 bg-red-50 text-red-800',
  'Acknowledge this group to import': 'border-amber-300 bg-amber-50 text-amber-900',
  'Warning itself imports; red reason still blocks': 'border-amber-300 bg-amber-50 text-amber-900',
  'Will import as shown': 'border-emerald-300 bg-emerald-50 text-emerald-900',
  'Accepted — red reason still blocks': 'border-amber-300 bg-amber-50 text-amber-900',
  'Accepted — included in clean template': 'border-emerald-300 bg-emerald-50 text-emerald-900',
};

function Pill({ text, testId }: { text: string; testId: string }) {
  return <span className={`adk-badge ${PILL_TONES[text] ?? ''}`} data-testid={testId}>{text}</span>;
}

export interface ItemCardProps {
  card: ItemCardView;
  onAction(action: ReviewAction): void;
  onFix(item: IssueGroup, fix: SuggestedFix): void;
}

export function ItemCard({ card, onAction, onFix }: ItemCardProps) {
  const { item, narrative, help } = card;
  return (
    <article id={`review-card-${item.id}`} tabIndex={-1} aria-label={item.title} data-testid="review-card" data-item-id={item.id}
      className={`space-y-2 rounded-lg border p-3 ${card.band === 'must_fix' ? 'border-red-300' : 'border-[var(--adk-line-strong)]'}`}>
      <div className="flex flex-wrap items-center gap-2">
        <span className="adk-muted text-xs font-semibold uppercase tracking-wide" data-testid="card-level">{card.levelLabel}</span>
        <Pill text={card.statusPill} testId="card-status" />
        {card.reviewOnly && <Pill text="Review only - nothing merged or deleted" testId="card-review-only" />}
        {card.acknowledgedPill && <Pill text={card.acknowledgedPill} testId="card-acknowledged" />}
      </div>
      <h4 className="font-bold">{item.title}</h4>
      <p className="adk-muted text-sm">{card.rowsLine}</p>
      <details className="text-sm">
        <summary className="cursor-pointer font-semibold">Details &amp; what to do</summary>
        <div className="mt-2 space-y-1">
          {item.description && <p>{item.description}</p>}
          {narrative?.source && <p>{narrative.source}</p>}
          {narrative && <p>{narrative.unchanged}</p>}
          {narrative && narrative.actions.length > 0 && (
            <ul className="list-disc pl-5">
              {narrative.actions.map((line) => <li key={line}>{line}</li>)}
            </ul>
          )}
          {item.recommendedTreatment && <p><span className="font-semibold">Recommended: </span>{item.recommendedTreatment}</p>}
          <p>{help.whatToDo}</p>
          {help.ifUnchanged && <p><span className="font-semibold">If unchanged: </span>{help.ifUnchanged}</p>}
        </div>
      </details>
      <div className="flex flex-wrap gap-2">
        <button type="button" className="adk-btn" onClick={() => onFix(item, card.reviewFix)}>{card.reviewFix.label}</button>
        {card.ignorable && (
          <button type="button" className="adk-btn" onClick={() => onAction({ kind: 'ignore_one', item: itemRef(item) })}>Ignore all</button>
        )}
        {card.fixes.map(({ fix, tooltip }) => (
          <button key={fix.id} type="button" className="adk-btn" title={tooltip || undefined} onClick={() => onFix(item, fix)}>{fix.label}</button>
        ))}
      </div>
    </article>
  );
}
