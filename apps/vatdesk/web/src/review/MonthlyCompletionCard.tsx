// The completion card of a monthly working paper: the checklist's heading and
// explanation with the period's status badge, then the remaining steps.
import { PeriodStatusBadge } from '../components/StatusBadges.tsx';
import type { MonthlyChecklist } from './checklist.ts';

const TINT: Readonly<Record<MonthlyChecklist['kind'], string>> = { complete: 'success', review: 'warning', incomplete: 'neutral' };

export function MonthlyCompletionCard({ checklist }: { checklist: MonthlyChecklist }) {
  return (
    <section className={`vat-completion-card vat-completion-card--${TINT[checklist.kind]}`} aria-label="Completion">
      <div className="vat-completion-head">
        <div>
          <h3>{checklist.heading}</h3>
          <p>{checklist.explanation}</p>
        </div>
        <PeriodStatusBadge status={checklist.status} />
      </div>
      {checklist.complete ? (
        <p>No remaining completion steps.</p>
      ) : (
        <>
          <h4>Remaining steps</h4>
          <ol>
            {checklist.remainingSteps.map((step) => (
              <li key={step}>{step}</li>
            ))}
          </ol>
        </>
      )}
    </section>
  );
}
