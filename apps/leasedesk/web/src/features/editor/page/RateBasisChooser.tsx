// The first question of a new lease: how its discount rate is determined.
import { useState } from 'react';
import type { RateSource } from '../../../records.ts';

const choices: ReadonlyArray<{ value: RateSource; label: string; description: string }> = [
  {
    value: 'implicitCalculated',
    label: 'Implicit rate — derived from the asset\u2019s cash price and lease cash flows',
    description: 'Use when the underlying asset\u2019s cash price is known and you want the system to calculate the implicit rate.',
  },
  {
    value: 'implicitContract',
    label: 'Implicit rate — taken from the contract',
    description: 'Use when the contract states a rate that you accept as the implicit rate without re-derivation.',
  },
  {
    value: 'incrementalBorrowing',
    label: 'Incremental borrowing rate (IBR)',
    description: 'Use when the implicit rate is not readily determinable — typically office leases and premises rentals.',
  },
];

export function RateBasisChooser({ onContinue, onCancel }: { onContinue(value: RateSource): void; onCancel(): void }) {
  const [value, setValue] = useState<RateSource>('implicitContract');
  return (
    <div className="flex h-full items-start justify-center overflow-y-auto p-6">
      <section className="ldk-panel flex w-full max-w-2xl flex-col gap-4" aria-labelledby="rate-basis-heading">
        <h1 id="rate-basis-heading" className="text-xl font-bold text-ink dark:text-slate-100">
          How is the discount rate for this lease determined?
        </h1>
        <p className="text-sm text-gray-600 dark:text-slate-300">This choice is recorded on the lease and cannot be changed after creation.</p>
        <div role="radiogroup" aria-label="Discount rate determination" className="flex flex-col gap-3" data-guide-target="persona-options">
          {choices.map((choice) => (
            <label key={choice.value} className={`ldk-toggle ${value === choice.value ? 'ldk-toggle-active' : ''} cursor-pointer`}>
              <input type="radio" name="rate-basis" value={choice.value} checked={value === choice.value} onChange={() => setValue(choice.value)} />
              <span className="flex flex-col">
                <span className="ldk-toggle-label">{choice.label}</span>
                <span className="ldk-toggle-description">{choice.description}</span>
              </span>
            </label>
          ))}
        </div>
        <div className="flex gap-3">
          <button type="button" className="ldk-btn-primary" data-guide-target="persona-continue" onClick={() => onContinue(value)}>
            Continue
          </button>
          <button type="button" className="ldk-btn-secondary" onClick={onCancel}>
            Cancel
          </button>
        </div>
      </section>
    </div>
  );
}
