// The getting-started checklist: the eight setup steps, which are done, and the next one
// with a button that opens its page.
import type { NextActionState } from '../lib/claim/nextAction.ts';
import type { DieselDocument } from '../lib/model/document.ts';
import type { Navigate } from '../lib/pages.ts';
import { buildSetupSteps, nextSetupStep } from '../lib/setupSteps.ts';
import { ActionButton } from './ActionButton.tsx';
import { CheckIcon } from './icons.tsx';

export interface SetupChecklistProps {
  doc: DieselDocument;
  workflow: Pick<NextActionState, 'stages' | 'summary'>;
  onNavigate: Navigate;
  compact?: boolean;
}

export function SetupChecklist({ doc, workflow, onNavigate, compact = false }: SetupChecklistProps) {
  const steps = buildSetupSteps(doc, workflow);
  const next = nextSetupStep(steps);
  return (
    <section className="card" aria-labelledby="setup-checklist-heading" data-testid="setup-checklist">
      <div className="flex items-baseline justify-between gap-4">
        <h2 id="setup-checklist-heading" className="text-lg font-semibold">Getting started</h2>
        <span className="text-sm text-muted">{next ? `Step ${next.n} of 8` : 'All steps done'}</span>
      </div>
      <p className="mt-1 text-sm text-muted">
        {next ? 'Follow these steps in order. Each one links straight to the right page.' : 'Setup is complete. You can keep capturing weekly sheets and exporting each claim period.'}
      </p>
      {!compact && next && (
        <div className="mt-4 border border-signal/40 bg-signal/10 p-4" data-testid="setup-next-step">
          <p className="text-xs font-semibold uppercase tracking-wider text-signal-deep">You are here · Step {next.n}</p>
          <h3 className="mt-1 font-semibold">{next.title}</h3>
          <p className="mt-1 text-sm text-muted">{next.what}</p>
          <ActionButton className="mt-3" onClick={() => onNavigate(next.page)}>{next.cta}</ActionButton>
        </div>
      )}
      <ol className="mt-4 list-none border-t border-line">
        {steps.map((step) => {
          const isNext = step === next;
          return (
            <li key={step.id}>
              <button type="button" className="step-row w-full gap-3 px-1 py-3 text-left hover:bg-hover" onClick={() => onNavigate(step.page)} data-step={step.id} data-done={step.done}>
                <span className="flex items-start gap-2">
                  <span
                    className={`inline-flex h-5 w-5 items-center justify-center border ${step.done ? 'border-emerald-800 bg-emerald-800 text-white' : 'border-line-strong'}`}
                    aria-label={step.done ? 'done' : undefined}
                    role={step.done ? 'img' : undefined}
                  >
                    {step.done && <CheckIcon size={12} />}
                  </span>
                  <span className={`text-sm font-semibold ${isNext ? 'text-signal-deep' : 'text-muted'}`}>{step.n}</span>
                </span>
                <span>
                  <span className={`font-medium ${step.done ? 'text-muted' : 'text-ink'}`}>{step.title}</span>
                  {isNext && <span className="ml-2 text-xs font-semibold text-signal-deep">Next</span>}
                  <span className="block text-sm text-muted">{step.what}</span>
                </span>
              </button>
            </li>
          );
        })}
      </ol>
    </section>
  );
}
