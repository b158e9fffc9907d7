// "Correct this evidence…": the reason, then the native dialog for the right PDF, then
// the outcome sentence. Nothing changes until a PDF is chosen and the correction holds.
import { useContext, useEffect, useId, useRef, useState } from 'react';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import type { EvidenceRecord, WeeklySheet } from '../../lib/model/document.ts';
import { PdfIdentityReaderContext } from './pdfIdentityReader.ts';
import { nativeCorrectionHost, runEvidenceCorrection, type CorrectionHost, type CorrectionOutcome } from './evidenceCorrection.ts';

export function CorrectEvidence({ record, sheet, host: given }: { record: EvidenceRecord; sheet: WeeklySheet; host?: CorrectionHost }) {
  const readIdentity = useContext(PdfIdentityReaderContext);
  const host = given ?? nativeCorrectionHost(readIdentity);
  const store = useDocument();
  const latest = useRef(store);
  latest.current = store;
  const reasonId = useId();
  const [open, setOpen] = useState(false);
  const [reason, setReason] = useState('');
  const [running, setRunning] = useState(false);
  const [outcome, setOutcome] = useState<CorrectionOutcome | null>(null);
  const reasonInput = useRef<HTMLInputElement>(null);
  // Opening the form puts the keyboard on the reason.
  useEffect(() => {
    if (open) reasonInput.current?.focus();
  }, [open]);

  async function choose() {
    if (running) return;
    setRunning(true);
    setOutcome(null);
    try {
      const result = await runEvidenceCorrection(host, { sheet, oldId: record.id, reason }, {
        latest: () => latest.current.doc,
        apply: (change) => latest.current.updateDoc(change),
      });
      setOutcome(result);
      if (result.ok) {
        setOpen(false);
        setReason('');
      }
    } finally {
      setRunning(false);
    }
  }

  return (
    <div className="space-y-2">
      {open ? (
        <div className="space-y-2" role="group" aria-label="Correct this evidence">
          <label htmlFor={reasonId} className="block text-sm font-medium">Reason for the correction</label>
          <input ref={reasonInput} id={reasonId} className="input w-full" value={reason} disabled={running} onChange={(e) => setReason(e.target.value)} />
          <button type="button" className="btn-primary" disabled={running} onClick={() => void choose()}>Choose the correct PDF</button>
        </div>
      ) : (
        <button type="button" className="btn-secondary" onClick={() => { setOpen(true); setOutcome(null); }}>Correct this evidence…</button>
      )}
      {outcome ? (
        <p role={outcome.ok ? 'status' : 'alert'} className={outcome.ok ? 'text-sm' : 'text-sm text-red-700'}>{outcome.message}</p>
      ) : null}
    </div>
  );
}
