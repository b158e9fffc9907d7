// "How the diesel refund claim works": what the claim rests on, the eight-step workflow,
// what SARS and auditors look for, and the company's own setup steps.
import { ActionButton } from '../../components/ActionButton.tsx';
import { SetupChecklist } from '../../components/SetupChecklist.tsx';
import { selectedPeriod } from '../../lib/model/periods.ts';
import type { Navigate } from '../../lib/pages.ts';
import { buildSetupSteps, nextSetupStep } from '../../lib/setupSteps.ts';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import { useWorkflow } from '../../providers/useWorkflow.ts';

export interface WelcomePageProps {
  onNavigate: Navigate;
  onOpenGuide(): void;
}

const WORKFLOW: [string, string][] = [
  ['Company', 'Confirm the claimant, VAT number, sector and diesel-refund registration.'],
  ['Tanks', 'Register controlled storage tanks and deliberately accept each physical closing dip.'],
  ['Assets', 'Register the machines and vehicles that receive diesel.'],
  ['Activities', 'Create the work codes that explain what issued diesel was used for.'],
  ['Purchases', 'Capture supplier invoices and trace every litre into a tank or directly to an asset.'],
  ['Generate and capture weekly sheets', 'Use local, review-first PDF intake or manual capture. Imported candidates never auto-post.'],
  ['Reconcile and review eligibility', 'The claim point is the controlled tank exit. Review issue eligibility separately from known losses and unexplained shortage.'],
  ['Review VAT201 and export workbook', 'An accountant reviews the selected period, then retains the final evidence workbook with local support.'],
];

const SARS_WANTS = [
  'The claimant is a VAT vendor, registered for diesel refunds.',
  'The claimant bought and used the diesel being claimed.',
  'The diesel was used in qualifying activities (on-land farming, forestry, mining).',
  'A logbook linking litres to machines and actual work performed.',
  'From 1 April 2026, on-land primary sector users may claim 100% of eligible diesel after removing non-eligible use, never 100% of all diesel bought.',
];

const AUDITORS_LOOK = [
  'Do purchases, tank movements and usage reconcile?',
  'Are there unaccounted litres or negative tank stock?',
  'Is every eligible entry backed by a clear activity description?',
  'Are manual adjustments explained and approved?',
  'Are missing invoices and vague entries flagged, not hidden?',
];

export function WelcomePage({ onNavigate, onOpenGuide }: WelcomePageProps) {
  const { doc } = useDocument();
  const workflow = useWorkflow();
  const period = selectedPeriod(doc);
  const next = nextSetupStep(buildSetupSteps(doc, workflow));
  return (
    <div className="space-y-8" data-testid="welcome-page">
      <section className="flex flex-col gap-6 sm:flex-row sm:items-start">
        <img src="/illustrations/fuelbook.svg" width={96} height={96} alt="" />
        <div className="space-y-3">
          <p className="text-xs font-semibold uppercase tracking-widest text-signal-deep">Tolvar Fuelbook</p>
          <h2 className="text-3xl font-bold" style={{ fontFamily: 'var(--serif)' }}>How diesel refunds work</h2>
          <p className="text-muted">
            Every record stays local unless you export it. The app links supplier invoices to controlled tank exits, item-level review and one
            selected-period evidence workbook. Returned-PDF intake is review-first and never posts automatically. The taxpayer and accountant
            remain responsible for review and submission.
          </p>
          <p className="text-muted">
            The claim is assessed when diesel exits a controlled tank, not from a later management estimate inside an asset. Valid issue
            eligibility, known losses and unexplained shortage stay separate. This tool prepares accountant working papers; it does not
            guarantee SARS acceptance or approval.
          </p>
        </div>
      </section>

      <section className="card">
        <h2 className="text-lg font-semibold">The eight-step workflow</h2>
        <ol className="mt-3 list-none space-y-2">
          {WORKFLOW.map(([title, text], i) => (
            <li key={title} className="step-row gap-3 py-2">
              <span className="font-semibold text-signal-deep">{i + 1}</span>
              <span>
                <span className="font-medium">{title}</span>
                <span className="block text-sm text-muted">{text}</span>
              </span>
            </li>
          ))}
        </ol>
      </section>

      <section className="grid gap-6 md:grid-cols-2">
        <div className="card">
          <h2 className="font-semibold">What SARS wants to see</h2>
          <ul className="mt-2 list-disc space-y-1 pl-5 text-sm">{SARS_WANTS.map((t) => <li key={t}>{t}</li>)}</ul>
        </div>
        <div className="card">
          <h2 className="font-semibold">What auditors look for</h2>
          <ul className="mt-2 list-disc space-y-1 pl-5 text-sm">{AUDITORS_LOOK.map((t) => <li key={t}>{t}</li>)}</ul>
        </div>
      </section>

      <section className="space-y-4">
        <h2 className="text-lg font-semibold">Your setup steps</h2>
        <p className="text-sm text-muted">
          {period ? `Selected claim period: ${period.startDate} to ${period.endDate}. ` : 'No claim period selected yet. Use Manage periods in the header. '}
          Work through the steps below in order. This tool prepares a SARS-ready support pack; it does not guarantee SARS compliance.
        </p>
        <SetupChecklist doc={doc} workflow={workflow} onNavigate={onNavigate} compact />
        <div className="flex flex-wrap gap-3">
          {next ? (
            <>
              <ActionButton onClick={() => onNavigate(next.page)}>Next: {next.title}</ActionButton>
              <button type="button" className="btn-secondary" onClick={() => onNavigate('dashboard')}>Open dashboard</button>
            </>
          ) : (
            <ActionButton onClick={() => onNavigate('dashboard')}>Go to dashboard</ActionButton>
          )}
          <button type="button" className="btn-secondary" onClick={onOpenGuide} data-guide-target="welcome-guide">Open Guide Centre</button>
        </div>
      </section>
    </div>
  );
}
