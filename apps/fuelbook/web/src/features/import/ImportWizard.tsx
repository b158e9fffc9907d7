// The import wizard: a full-screen dialog over the capture screen that leads from the
// chosen PDF to an accepted draft in four steps. Every review action stores a changed
// import run; nothing here validates, posts or touches the ledger.
import { useEffect, useId, useRef, useState, type ReactNode } from 'react';
import { useDialogFocus } from '@tolvar/web/dialog/dialogFocus.ts';
import { useEscape } from '@tolvar/web/dialog/useEscape.ts';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import { formatLitresPrecise, now } from '../../lib/model/units.ts';
import {
  acceptAllAvailability, acceptFlaggedReadings, acceptReadingsOutcome, acknowledgeImportReview, acknowledgementStatement, activeRunOf,
  confirmFieldReview, confirmHighConfidenceFields, confirmUnflaggedFields, correctFieldReview, draftFingerprint, importRunsOf,
  isAcknowledgementCurrent, paperTotalCheck, type CloseField, type FieldValue, type ReviewTarget, type WeeklyPdfImport,
} from '../../lib/importDrafts/index.ts';
import { AcceptStep } from './AcceptStep.tsx';
import type { FieldReviewActions } from './FieldReviewPanel.tsx';
import { ReconcileStep } from './ReconcileStep.tsx';
import { RowsStep, type RowEdits } from './RowsStep.tsx';
import { flaggedReadingCount, readCloseCorrection, readPaperTotal, rowFlags } from './reviewItems.ts';
import { defaultReviewer, sheetRowsOf, withRunChanged } from './runChanges.ts';
import { useSourceCrops } from './useSourceCrops.ts';

export type WizardStep = 'choose' | 'rows' | 'reconcile' | 'accept';

const STEPS: [WizardStep, string][] = [['choose', 'Choose the sheet'], ['rows', 'Check the rows'], ['reconcile', 'Reconcile to the paper'], ['accept', 'Accept']];

export interface ImportWizardProps extends RowEdits {
  sheetId: string;
  step: WizardStep;
  onStep(step: WizardStep): void;
  /** The first step's content (choosing and reading the PDF). */
  chooseStep?: ReactNode;
  /** While something runs, the wizard cannot be closed. */
  running?: boolean;
  onClose(): void;
  /** A message for the capture screen once the wizard closed after an acceptance. */
  onAccepted?(message: string): void;
}

export function ImportWizard(props: ImportWizardProps) {
  const { doc, activeEntityId } = useDocument();
  // Everything the wizard holds starts again for another company, sheet or default reviewer.
  return <WizardDialog key={`${activeEntityId}|${props.sheetId}|${defaultReviewer(doc)}`} {...props} />;
}

function WizardDialog({ sheetId, step, onStep, chooseStep, running, onClose, onAccepted, updateRow }: ImportWizardProps) {
  const { doc, updateDoc, isNative } = useDocument();
  const sheet = doc.sheets.find((s) => s.id === sheetId);
  const run = activeRunOf(importRunsOf(doc), sheetId);
  const rows = sheetRowsOf(doc, sheetId);
  const [reviewer, setReviewer] = useState(() => defaultReviewer(doc));
  const [message, setMessage] = useState('');
  const [acknowledged, setAcknowledged] = useState(false);
  const [attested, setAttested] = useState(false);
  const crops = useSourceCrops();
  const fingerprint = run ? draftFingerprint(rows, run.rows, run.close, sheet?.closeBlock) : '';
  useEffect(() => {
    setAcknowledged(false);
    setAttested(false);
  }, [fingerprint]);

  const box = useRef<HTMLDivElement>(null);
  const titleId = useId();
  const reviewerId = useId();
  useDialogFocus(true, box);
  useEscape(!running, onClose);

  const name = reviewer.trim();
  const store = (runId: string, change: (r: WeeklyPdfImport) => WeeklyPdfImport | null) =>
    updateDoc((d) => withRunChanged(d, sheetId, runId, (r) => change(r)));

  const actions: FieldReviewActions = {
    confirm(target: ReviewTarget, label: string) {
      if (!run) return;
      if (!name) return setMessage('Enter the reviewer name or initials before confirming a field.');
      const at = now();
      const result = confirmFieldReview(run, target, name, at);
      if (!result.ok) return setMessage(result.message);
      if (result.changed) store(run.id, (r) => { const x = confirmFieldReview(r, target, name, at); return x.ok ? x.run : null; });
      setMessage(result.changed ? `${label} confirmed. This did not validate or post the sheet.` : `${label} was already reviewed.`);
    },
    confirmSafeScope() {
      if (!run) return;
      if (!name) return setMessage('Enter the reviewer name or initials before confirming fields.');
      const at = now();
      const n = confirmHighConfidenceFields(run, name, at).confirmedCount;
      store(run.id, (r) => confirmHighConfidenceFields(r, name, at).run);
      setMessage(`Confirmed ${n} warning-free high-confidence suggestion${n === 1 ? '' : 's'}. Safety-sensitive and uncertain fields remain for individual review; nothing was posted.`);
    },
    correctClose(field: CloseField, label: string, text: string) {
      if (!run) return;
      if (!name) return setMessage('Enter the reviewer name or initials before saving a correction.');
      const read = readCloseCorrection(field, text);
      if (!read.ok) return setMessage(read.message);
      if (correctClose(run, field, read.value)) setMessage(`${label} saved as a human correction. It remains evidence-only and did not change the tank ledger.`);
    },
    inspectCrop(item) {
      if (run) crops.inspect({ doc, run, source: item.review.source, label: item.label });
    },
  };

  // Stores a correction of a close-page field; false (with the refusal shown) when it is refused.
  function correctClose(current: WeeklyPdfImport, field: CloseField, value: FieldValue): boolean {
    const at = now();
    const result = correctFieldReview(current, { kind: 'close', field }, value, name, at);
    if (!result.ok) {
      setMessage(result.message);
      return false;
    }
    if (result.changed) store(current.id, (r) => { const x = correctFieldReview(r, { kind: 'close', field }, value, name, at); return x.ok ? x.run : null; });
    return true;
  }

  function recordPaperTotal(text: string) {
    if (!run) return;
    if (!name) return setMessage('Enter the reviewer name or initials before saving a correction.');
    const read = readPaperTotal(text);
    if (!read.ok) return setMessage(read.message);
    if (correctClose(run, 'paperIssuedLitres', read.value)) {
      setMessage(`Paper issued total recorded as ${formatLitresPrecise(read.value as number)} (human-entered from the close block). It remains evidence-only.`);
    }
  }

  function acceptConfident() {
    if (!run || !sheet) return;
    if (!name) return setMessage('Enter the reviewer name or initials first.');
    const availability = acceptAllAvailability(rows, run);
    if (!availability.enabled) return setMessage(availability.reason);
    if (!acknowledged) return setMessage('Tick the acknowledgement first.');
    const at = now();
    const accepted = confirmUnflaggedFields(run, name, at);
    const outcome = acceptReadingsOutcome(accepted.confirmedCount, accepted.skippedCount);
    const finish = (r: WeeklyPdfImport, d: typeof doc) => {
      const confirmed = confirmUnflaggedFields(r, name, at);
      if (!acceptReadingsOutcome(confirmed.confirmedCount, confirmed.skippedCount).proceed) return confirmed.run;
      const acked = acknowledgeImportReview(confirmed.run, sheetRowsOf(d, sheetId), d.sheets.find((s) => s.id === sheetId)?.closeBlock, name, at);
      return acked.ok ? acked.run : (acked.run ?? confirmed.run);
    };
    if (!outcome.proceed) {
      updateDoc((d) => withRunChanged(d, sheetId, run.id, (r) => confirmUnflaggedFields(r, name, at).run));
      return setMessage(outcome.message);
    }
    const acked = acknowledgeImportReview(accepted.run, rows, sheet.closeBlock, name, at);
    updateDoc((d) => withRunChanged(d, sheetId, run.id, (r) => finish(r, d)));
    if (!acked.ok) return setMessage(acked.message);
    onAccepted?.(outcome.message);
    onClose();
  }

  function acceptFlagged() {
    if (!run) return;
    if (!name) return setMessage('Enter the reviewer name or initials first.');
    if (!attested) return setMessage('Tick the attestation first.');
    const at = now();
    try {
      const result = acceptFlaggedReadings(run, name, at);
      store(run.id, (r) => acceptFlaggedReadings(r, name, at).run);
      const n = result.confirmedCount;
      setMessage(`Accepted ${n} flagged reading${n === 1 ? '' : 's'} on your attestation, recorded against ${name}. Any blank cells still need a value before posting.`);
    } catch (error) {
      setMessage(error instanceof Error && error.message ? error.message : 'Could not accept the flagged readings.');
    }
  }

  const total = run ? paperTotalCheck(rows, run) : null;
  const availability = run ? acceptAllAvailability(rows, run) : null;
  const current = run && sheet ? isAcknowledgementCurrent(run, rows, sheet.closeBlock) : false;
  const flaggedRows = rows.filter((r) => Object.keys(rowFlags(r, run, doc)).length > 0).length;
  const shownStep: WizardStep = run ? step : 'choose';

  return (
    <div className="fixed inset-0 z-[1000] flex bg-ink/40">
      <div
        ref={box}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        className="m-4 flex w-full flex-col overflow-y-auto border border-solid border-line-strong bg-surface text-ink shadow-xl"
      >
        <header className="sticky top-0 z-[1] flex flex-wrap items-start justify-between gap-4 border-0 border-b border-solid border-line bg-surface px-5 py-4">
          <div>
            <p className="text-xs font-semibold uppercase tracking-wide text-muted">Weekly sheet import</p>
            <h2 id={titleId} className="text-lg font-semibold">{sheet?.identity?.sheetId ?? sheetId}</h2>
          </div>
          <div className="flex items-end gap-2">
            <label className="label" htmlFor={reviewerId}>Reviewer name or initials</label>
            <input id={reviewerId} className="input w-32" value={reviewer} onChange={(e) => setReviewer(e.target.value)} />
            <button type="button" className="btn-secondary" disabled={running} onClick={onClose}>Close</button>
          </div>
          <nav aria-label="Import steps" className="w-full">
            <ol className="flex flex-wrap gap-2">
              {STEPS.map(([id, label], i) => (
                <li key={id}>
                  <button
                    type="button"
                    className={shownStep === id ? 'btn-primary' : 'btn-secondary'}
                    aria-current={shownStep === id ? 'step' : undefined}
                    disabled={(id !== 'choose' && !run) || running}
                    onClick={() => onStep(id)}
                  >
                    {`${i + 1}. ${label}`}
                  </button>
                </li>
              ))}
            </ol>
          </nav>
        </header>
        <div className="space-y-4 px-5 py-4">
          {message ? <p role="status" className="text-sm font-medium">{message}</p> : null}
          {shownStep === 'choose' ? chooseStep ?? null : null}
          {shownStep === 'rows' && run ? (
            <RowsStep doc={doc} rows={rows} run={run} review={actions} crops={isNative ? crops : undefined} updateRow={updateRow} onBack={() => onStep('choose')} onContinue={() => onStep('reconcile')} />
          ) : null}
          {shownStep === 'reconcile' && total ? (
            <ReconcileStep total={total} onPaperTotal={recordPaperTotal} onBack={() => onStep('rows')} onContinue={() => onStep('accept')} />
          ) : null}
          {shownStep === 'accept' && run && total && availability ? (
            <AcceptStep
              total={total}
              flaggedRows={flaggedRows}
              flaggedReadings={flaggedReadingCount(run)}
              acceptedBy={current ? run.acknowledgement?.reviewer ?? null : null}
              enabledReason={availability.enabled ? null : availability.reason}
              statement={acknowledgementStatement(run)}
              reviewer={reviewer}
              acknowledged={acknowledged}
              attested={attested}
              onAcknowledged={setAcknowledged}
              onAttested={setAttested}
              onAccept={acceptConfident}
              onAcceptFlagged={acceptFlagged}
              onGoToReconcile={() => onStep('reconcile')}
              onGoToRows={() => onStep('rows')}
              onDone={onClose}
            />
          ) : null}
        </div>
      </div>
    </div>
  );
}
