// "Reconcile to the paper": the close block's total litres issued against the captured
// rows. Evidence only: nothing here changes the ledger or the tank reconciliation.
import { useId, useState } from 'react';
import { formatLitresPrecise } from '../../lib/model/units.ts';
import type { PaperTotal } from '../../lib/importDrafts/index.ts';

interface ReconcileStepProps {
  total: PaperTotal;
  onPaperTotal(text: string): void;
  onBack(): void;
  onContinue(): void;
}

export function ReconcileStep({ total, onPaperTotal, onBack, onContinue }: ReconcileStepProps) {
  const [text, setText] = useState('');
  const boxId = useId();
  const unread = total.status === 'unavailable';
  const difference = unread ? '—' : total.differenceLitres === 0 ? '0 L' : formatLitresPrecise(total.differenceLitres);
  return (
    <section className="space-y-4" aria-label="Reconcile to the paper">
      <dl className="grid gap-4 sm:grid-cols-3">
        <Figure label="Paper sheet total" value={unread ? 'Unreadable' : formatLitresPrecise(total.paperLitres)} note="Total litres issued, from the close block" />
        <Figure label="Captured total" value={formatLitresPrecise(total.rowLitres)} note="Active draft rows for this sheet" />
        <Figure label="Difference" value={difference} note="" />
      </dl>
      <p className="text-sm" role="note">
        {unread ? 'Enter the paper total to compare.' : total.status === 'match' ? 'The captured rows reconcile to the paper.' : 'Check the flagged rows or the paper total.'}
      </p>
      {unread ? (
        <form
          className="flex flex-wrap items-end gap-2"
          onSubmit={(e) => {
            e.preventDefault();
            onPaperTotal(text);
          }}
        >
          <label className="label" htmlFor={boxId}>Paper total litres issued</label>
          <input id={boxId} className="input" inputMode="decimal" value={text} onChange={(e) => setText(e.target.value)} placeholder="e.g. 1 250,5" />
          <button type="submit" className="btn-secondary">Record paper total</button>
        </form>
      ) : null}
      <div className="flex gap-2">
        <button type="button" className="btn-secondary" onClick={onBack}>Back</button>
        <button type="button" className="btn-primary" onClick={onContinue}>Continue to Accept</button>
      </div>
    </section>
  );
}

function Figure({ label, value, note }: { label: string; value: string; note: string }) {
  return (
    <div className="card">
      <dt className="text-xs font-semibold uppercase tracking-wide text-muted">{label}</dt>
      <dd className="text-lg font-semibold" aria-label={label}>{value}</dd>
      {note ? <dd className="text-xs text-muted">{note}</dd> : null}
    </div>
  );
}
