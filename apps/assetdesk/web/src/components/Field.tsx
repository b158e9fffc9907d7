// A labelled form field with its help, advisory and error lines.
import type { ReactNode } from 'react';

export function Field({
  id,
  label,
  required,
  help,
  advisory,
  error,
  children,
}: {
  id: string;
  label: string;
  required?: boolean;
  help?: ReactNode;
  advisory?: string;
  error?: string;
  children: ReactNode;
}) {
  return (
    <div>
      <label className="adk-label" htmlFor={id}>
        {label}
        {required && <span aria-hidden="true"> *</span>}
      </label>
      {children}
      {help && <p className="adk-help">{help}</p>}
      {advisory && <p className="mt-1 text-xs text-amber-700">{advisory}</p>}
      {error && (
        <p className="adk-error" role="alert" id={`${id}-error`}>
          {error}
        </p>
      )}
    </div>
  );
}

export function WizardFrame({
  title,
  subtitle,
  steps,
  step,
  onStep,
  children,
  footer,
  sheetRef,
  tabs,
}: {
  title: string;
  subtitle?: ReactNode;
  steps: readonly string[];
  step: number;
  onStep(index: number): void;
  children: ReactNode;
  footer: ReactNode;
  sheetRef: React.RefObject<HTMLDivElement>;
  tabs?: ReactNode;
}) {
  return (
    <div className="adk-sheet" role="dialog" aria-modal="true" aria-label={title} ref={sheetRef}>
      <div className="mx-auto flex w-full max-w-3xl flex-1 flex-col gap-4 p-6">
        <header>
          <p className="adk-muted text-xs font-bold uppercase tracking-widest">Assetdesk</p>
          <h2 className="text-2xl font-extrabold">{title}</h2>
          {subtitle && <div className="adk-muted mt-1 flex flex-wrap items-center gap-2 text-sm">{subtitle}</div>}
        </header>
        {tabs}
        {steps.length > 0 && (
          <ol className="flex flex-wrap gap-2" aria-label="Steps">
            {steps.map((name, index) => (
              <li key={name}>
                <button
                  type="button"
                  aria-current={index === step ? 'step' : undefined}
                  className={`rounded-full border px-3 py-1 text-xs font-semibold ${index === step ? 'border-[var(--adk-btn-primary-border)] bg-[var(--adk-btn-primary-bg)]' : 'border-[var(--adk-line)]'}`}
                  onClick={() => onStep(index)}
                >
                  {index + 1}. {name}
                </button>
              </li>
            ))}
          </ol>
        )}
        <div className="adk-card space-y-4">{children}</div>
        <div className="flex flex-wrap justify-end gap-2">{footer}</div>
      </div>
    </div>
  );
}
