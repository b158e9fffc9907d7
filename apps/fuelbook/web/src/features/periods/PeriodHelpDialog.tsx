// "How does this work?": six steps about claim periods, from step 1 each time it opens.
// Escape, a press outside the card and the close button close it; page scrolling is
// held while it is open.
import { useEffect, useId, useRef, useState } from 'react';
import { createPortal } from 'react-dom';
import { useDialogFocus } from '@tolvar/web/dialog/dialogFocus.ts';
import { useBackdropDismiss } from '@tolvar/web/dialog/useBackdropDismiss.ts';
import { useEscape } from '@tolvar/web/dialog/useEscape.ts';

export const PERIOD_HELP_STEPS: { icon: string; title: string; text: string }[] = [
  { icon: 'calendar', title: 'What a claim period is', text: 'A claim period is just the window of dates you are claiming diesel for. Most farmers use one month, like July 2026. It is the same window you report on your VAT201 return.' },
  { icon: 'search', title: 'Pick a period, it becomes your lens', text: 'Create a period from a start date, then choose Select. The Dashboard, eligible litres, VAT201 figures and the export pack all look at the period you have selected. Select a different period and the whole app looks at that window instead.' },
  { icon: 'pencil', title: 'Capture any day, any time', text: 'You do not have to wait for the period to start. Record diesel purchases and daily usage whenever they happen, on any date. The period does not block your capturing. It only decides which entries get counted in the summaries.' },
  { icon: 'flow', title: 'How the litres flow', text: 'Follow the diesel. You buy it into a tank or machine, you use it and write it on your weekly sheets, the app works out how many litres are eligible, those feed the VAT201 support figures, and then you export the pack for SARS.' },
  { icon: 'lock', title: 'What Locked means', text: 'Locked marks a claim month as closed and reviewed, so you know you are finished with it. Be honest with yourself here: it is a review flag, not a hard freeze. You can still change entries afterwards, so always export your pack before you lock.' },
  { icon: 'tractor', title: 'A quick example', text: 'Say it is July 2026 and you buy 2000 litres. Your tractor uses 400 litres on eligible field work, so those 400 litres count. Your bakkie uses 80 litres, but a bakkie is mixed use, so those litres stay out of the claim until they are sorted. The rest waits in the tank for next time.' },
];

const ICON_PATHS: Record<string, string> = {
  calendar: 'M4 6h16v14H4zM4 10h16M8 3v4M16 3v4',
  search: 'M10.5 17a6.5 6.5 0 1 0 0-13 6.5 6.5 0 0 0 0 13zM15.5 15.5 21 21',
  pencil: 'M4 20l4-1 11-11-3-3L5 16l-1 4zM14 6l3 3',
  flow: 'M3 8h13l-3-3M21 16H8l3 3',
  lock: 'M6 11h12v9H6zM8.5 11V8a3.5 3.5 0 0 1 7 0v3',
  tractor: 'M7 17a3 3 0 1 0 0-6 3 3 0 0 0 0 6zM18 18a2 2 0 1 0 0-4 2 2 0 0 0 0 4zM4 12V7h7l2 5h5v3',
};

export function PeriodHelpDialog({ open, onClose }: { open: boolean; onClose: () => void }) {
  if (!open || typeof document === 'undefined') return null;
  return createPortal(<HelpLayer onClose={onClose} />, document.body);
}

function HelpLayer({ onClose }: { onClose: () => void }) {
  const [step, setStep] = useState(0);
  const box = useRef<HTMLDivElement>(null);
  const titleId = useId();
  const backdrop = useBackdropDismiss(onClose);
  useEscape(true, onClose);
  useDialogFocus(true, box);
  useEffect(() => {
    const overflow = document.body.style.overflow;
    document.body.style.overflow = 'hidden';
    return () => {
      document.body.style.overflow = overflow;
    };
  }, []);
  const current = PERIOD_HELP_STEPS[step];
  const last = step === PERIOD_HELP_STEPS.length - 1;
  return (
    <div className="fixed inset-0 z-[1000] flex items-center justify-center bg-ink/40 p-4" {...backdrop}>
      <div ref={box} role="dialog" aria-modal="true" aria-labelledby={titleId} tabIndex={-1} className="w-full max-w-lg border border-line-strong bg-surface p-5 text-ink shadow-xl">
        <div className="flex items-start justify-between gap-3">
          <p className="text-xs font-semibold uppercase tracking-wide text-muted">How does this work? Step {step + 1} of {PERIOD_HELP_STEPS.length}</p>
          <button type="button" aria-label="Close" className="btn-secondary" onClick={onClose}>×</button>
        </div>
        <svg viewBox="0 0 24 24" width="32" height="32" aria-hidden="true" className="my-3 text-signal-deep" data-icon={current.icon}>
          <path d={ICON_PATHS[current.icon]} fill="none" stroke="currentColor" strokeWidth="1.75" strokeLinecap="round" strokeLinejoin="round" />
        </svg>
        <h2 id={titleId} className="text-lg font-semibold">{current.title}</h2>
        <p className="mt-2 text-sm">{current.text}</p>
        <div className="mt-4 flex items-center justify-between gap-3">
          <div className="flex gap-1.5">
            {PERIOD_HELP_STEPS.map((s, i) => (
              <button key={s.title} type="button" aria-label={`Step ${i + 1}`} aria-current={i === step ? 'step' : undefined}
                className={`h-2.5 w-2.5 rounded-full ${i === step ? 'bg-signal' : 'bg-line-strong'}`} onClick={() => setStep(i)} />
            ))}
          </div>
          <div className="flex gap-2">
            <button type="button" className="btn-secondary" onClick={() => (step === 0 ? onClose() : setStep(step - 1))}>{step === 0 ? 'Close' : 'Back'}</button>
            <button type="button" className="btn-primary" onClick={() => (last ? onClose() : setStep(step + 1))}>{last ? 'Done' : 'Next'}</button>
          </div>
        </div>
      </div>
    </div>
  );
}
