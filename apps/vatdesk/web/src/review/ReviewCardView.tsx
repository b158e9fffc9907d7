// One review card, open or resolved by colour, with its labelled fields and, for an
// import item, the stored warning behind a collapsed "Technical source evidence".
import type { ReviewCard } from './warningCards.ts';

export function ReviewCardView({ card }: { card: ReviewCard }) {
  return (
    <article className={`vat-review-card vat-review-card--${card.resolved ? 'resolved' : 'open'}`}>
      <header className="vat-review-item-head">
        <strong>{card.title}</strong>
        <span className={`vat-badge vat-badge--${card.resolved ? 'done' : 'attention'}`}>{card.badge}</span>
      </header>
      <p>{card.text}</p>
      <dl>
        {card.fields.map((field) => (
          <div key={field.label}>
            <dt>{field.label}</dt>
            <dd>{field.value}</dd>
          </div>
        ))}
      </dl>
      {card.note && <p className="vat-muted">{card.note}</p>}
      {card.technicalEvidence !== null && (
        <details>
          <summary>Technical source evidence</summary>
          <p>{card.technicalEvidence}</p>
        </details>
      )}
    </article>
  );
}
