// "Discard this sheet’s draft…": start over or close the sheet out, with the reviewer's
// name and an optional note. Nothing posted is touched.
import { useState } from 'react';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import type { WeeklySheet } from '../../lib/model/document.ts';
import { now } from '../../lib/model/units.ts';
import { DISCARDABLE, discardSheetDraft, type DiscardMode } from './discardDraft.ts';

export interface DiscardPanelProps {
  sheet: WeeklySheet;
  disabled?: boolean;
  onDone(closedOut: boolean, message: string): void;
}

export function DiscardPanel({ sheet, disabled, onDone }: DiscardPanelProps) {
  const { doc, updateDoc } = useDocument();
  const [open, setOpen] = useState(false);
  const [mode, setMode] = useState<DiscardMode>('start_over');
  const [reviewer, setReviewer] = useState(() => doc.business.reviewerInitials || doc.business.contactName || '');
  const [note, setNote] = useState('');
  const [error, setError] = useState<string | null>(null);
  if (!DISCARDABLE.has(sheet.status)) return null;

  if (!open) {
    return (
      <button type="button" className="btn-secondary" disabled={disabled} onClick={() => setOpen(true)}>
        Discard this sheet’s draft…
      </button>
    );
  }

  const confirm = () => {
    const request = { sheetId: sheet.id, mode, reviewer, note, now: now() };
    const outcome = discardSheetDraft(doc, request);
    if (!outcome.ok) {
      setError(outcome.message);
      return;
    }
    updateDoc((latest) => {
      const again = discardSheetDraft(latest, request);
      return again.ok ? again.doc : latest;
    });
    setOpen(false);
    setError(null);
    onDone(mode === 'close_out', outcome.message);
  };

  return (
    <section className="card space-y-3" aria-label="Discard draft">
      <h3 className="font-semibold">Discard the draft for {sheet.identity?.sheetId ?? sheet.id}</h3>
      <p className="text-sm">Nothing posted is touched, and the signed evidence and import history are always kept.</p>
      <fieldset className="space-y-1">
        <label className="flex items-start gap-2">
          <input type="radio" name={`discard-${sheet.id}`} checked={mode === 'start_over'} onChange={() => setMode('start_over')} />
          <span><strong>Start over</strong> — clear the draft rows and withdraw the import so this sheet can be imported or typed again.</span>
        </label>
        <label className="flex items-start gap-2">
          <input type="radio" name={`discard-${sheet.id}`} checked={mode === 'close_out'} onChange={() => setMode('close_out')} />
          <span><strong>Close this sheet out</strong> — it stops opening for capture and stays visible as history only.</span>
        </label>
      </fieldset>
      <label className="block">
        <span className="text-sm font-semibold">Reviewer name or initials</span>
        <input className="input" value={reviewer} onChange={(e) => setReviewer(e.target.value)} />
      </label>
      <label className="block">
        <span className="text-sm font-semibold">Note (optional)</span>
        <input className="input" value={note} onChange={(e) => setNote(e.target.value)} />
      </label>
      {error ? <p role="alert" className="text-red-800">{error}</p> : null}
      <div className="flex gap-2">
        <button type="button" className="btn-primary" onClick={confirm}>{mode === 'close_out' ? 'Close this sheet out' : 'Start over'}</button>
        <button type="button" className="btn-secondary" onClick={() => { setOpen(false); setError(null); }}>Cancel</button>
      </div>
    </section>
  );
}
