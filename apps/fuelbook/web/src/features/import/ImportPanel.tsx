// The returned-sheet import on the capture screen of one weekly sheet: choose any
// returned PDF, have it read locally, be taken to the sheet it belongs to, confirm a
// replacement, and commit it as managed evidence and a reviewable draft; then the
// wizard's review steps. Nothing here validates or posts.
import { useEffect, useRef, useState } from 'react';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import { readReturnedSheetPdf, storeReturnedSheetPdf } from '../../lib/returnedPdf.ts';
import { processReturnedPdf } from '../../lib/recognition/returnedPdfProcessing.ts';
import { now } from '../../lib/model/units.ts';
import type { CaptureRow } from '../../lib/model/document.ts';
import {
  activeRunOf, importRunsOf, isAcknowledgementCurrent, openFieldCount, planImport, type ImportPlan,
} from '../../lib/importDrafts/index.ts';
import { commitPreparedImport } from './commitImport.ts';
import { ImportWizard, type WizardStep } from './ImportWizard.tsx';
import { routeDecodedSheet, routeMessage } from './importRouting.ts';
import { pickReturnedPdf } from './pickReturnedPdf.ts';
import { readReturnedSheet, UNAVAILABLE_MARK, type ReadOutcome } from './readImport.ts';
import { readingNotes } from './readingNotes.ts';
import { createHandwritingRecognizer } from '../../lib/recognition/handwritingClient.ts';
import type { HandwritingRecognizer } from '../../lib/recognition/handwritingRecognizer.ts';
import type { RowEdits } from './RowsStep.tsx';
import { defaultReviewer, sheetRowsOf } from './runChanges.ts';
import { replacementStateKey } from './sheetContext.ts';

export const DESKTOP_ONLY = 'Importing the returned PDF needs the desktop app. Manual capture in the grid below works everywhere.';
const HINT =
  'If this sheet was printed before August 2026, its identity code cannot be read from a scan — print the week again and have it completed on the new sheet. Otherwise check that you chose all three pages of the returned PDF.';

export interface ImportPanelProps extends RowEdits {
  sheetId: string;
  /** Opens another sheet's capture screen, handing it the path to import there. */
  onOpenSheet(sheetId: string, path: string): void;
  /** A path handed over from another sheet, to import here; `onResumeTaken` says it was taken. */
  resumePath?: string | null;
  onResumeTaken?(): void;
  onRowsImported?(rows: CaptureRow[]): void;
  onProcessing?(running: boolean): void;
  /** Creates the sheet a PDF was read as, with its tank week; answers its record id or a refusal. */
  onCreateSheet?(printedSheetId: string): { ok: true; sheetId: string } | { ok: false; message: string };
  onMessage?(message: string): void;
  /** The handwriting recognizer for one run; the shipped model's worker unless given. */
  createRecognizer?(): HandwritingRecognizer;
}

type Prepared = Extract<ReadOutcome, { kind: 'prepared' }>;

export function ImportPanel(props: ImportPanelProps) {
  const store = useDocument();
  const { doc, isNative, activeEntityId } = store;
  const sheet = doc.sheets.find((s) => s.id === props.sheetId);
  const run = activeRunOf(importRunsOf(doc), props.sheetId);
  const rows = sheetRowsOf(doc, props.sheetId);
  const [wizard, setWizard] = useState<WizardStep | null>(null);
  const [running, setRunning] = useState(false);
  const [status, setStatus] = useState('');
  const [error, setError] = useState<{ text: string; hint: boolean } | null>(null);
  const [prepared, setPrepared] = useState<Prepared | null>(null);
  const [plan, setPlan] = useState<ImportPlan | null>(null);
  const [tickedKey, setTickedKey] = useState<string | null>(null);
  const [offer, setOffer] = useState<{ printedSheetId: string; path: string } | null>(null);
  const generation = useRef(0);
  const controller = useRef<AbortController | null>(null);
  const latestStore = useRef(store);
  latestStore.current = store;

  // Everything held here starts again for another company, sheet or default reviewer; leaving aborts a run.
  const contextKey = `${activeEntityId}|${props.sheetId}|${defaultReviewer(doc)}`;
  useEffect(() => {
    generation.current += 1;
    setPrepared(null);
    setPlan(null);
    setTickedKey(null);
    setOffer(null);
    setError(null);
    setStatus('');
    return () => {
      generation.current += 1;
      controller.current?.abort();
    };
  }, [contextKey]);

  const begin = () => {
    setRunning(true);
    props.onProcessing?.(true);
  };
  const end = () => {
    setRunning(false);
    props.onProcessing?.(false);
    controller.current = null;
  };
  const fail = (text: string, hint = true) => {
    setError({ text, hint });
    setStatus('');
  };

  const readHost = () => ({
    latest: () => ({ doc: latestStore.current.doc, entityId: latestStore.current.activeEntityId }),
    generation: () => generation.current,
    readBytes: (path: string) => readReturnedSheetPdf(path),
    createRecognizer: props.createRecognizer ?? (() => createHandwritingRecognizer()),
    progress: setStatus,
  });

  async function route(path: string) {
    begin();
    setError(null);
    setStatus('Reading which sheet this PDF is…');
    const started = generation.current;
    try {
      const bytes = await readReturnedSheetPdf(path);
      const inspection = await processReturnedPdf(bytes, { expectedPageCount: 3 });
      if (generation.current !== started) return;
      const outcome = routeDecodedSheet(latestStore.current.doc, inspection.identity);
      if (outcome.kind === 'tank_unknown' || outcome.kind === 'ambiguous') return fail(routeMessage(outcome));
      if (outcome.kind === 'existing_unavailable') return setStatus(routeMessage(outcome));
      if (outcome.kind === 'offer_create') {
        setOffer({ printedSheetId: outcome.sheetId, path });
        return setStatus(routeMessage(outcome));
      }
      if (outcome.sheet.id !== props.sheetId) {
        setStatus(routeMessage(outcome));
        end();
        props.onOpenSheet(outcome.sheet.id, path);
        return;
      }
      end();
      await read(path);
    } catch (e) {
      const text = e instanceof Error && e.message ? `${e.message} No draft or ledger data was changed.` : 'The returned PDF could not be read. No draft or ledger data was changed.';
      fail(text);
    } finally {
      if (controller.current === null) end();
    }
  }

  async function read(path: string) {
    if (!isNative || running) return;
    begin();
    controller.current = new AbortController();
    setPrepared(null);
    try {
      const outcome = await readReturnedSheet(readHost(), props.sheetId, path, controller.current.signal);
      if (outcome.kind === 'prepared') {
        setPrepared(outcome);
        setPlan(planImport(latestStore.current.doc, props.sheetId, outcome.prepared.sha256));
        setTickedKey(null);
        setStatus(outcome.message);
      } else if (outcome.kind === 'navigate') {
        setStatus(outcome.message);
        props.onOpenSheet(outcome.sheetId, path);
      } else {
        fail(outcome.message, outcome.hint);
      }
    } finally {
      end();
    }
  }

  // A path handed over from another sheet's panel is read here as if chosen here.
  useEffect(() => {
    if (!props.resumePath || !isNative) return;
    const path = props.resumePath;
    props.onResumeTaken?.();
    setWizard('choose');
    void route(path);
    // Runs once per handed-over path.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [props.resumePath]);

  async function choose() {
    if (!isNative || running) return;
    setError(null);
    setStatus('Choose the returned three-page PDF.');
    let picked;
    try {
      picked = await pickReturnedPdf();
    } catch (e) {
      return fail(e instanceof Error ? e.message : String(e));
    }
    if (picked.kind === 'cancelled') return setStatus('Import cancelled. The draft and evidence were not changed.');
    if (picked.kind === 'not_one') return fail('Choose one PDF file.', false);
    await route(picked.path);
  }

  function cancelRead() {
    controller.current?.abort();
    setStatus('Cancelling local recognition… The current draft and evidence remain unchanged.');
  }

  function createAndImport() {
    if (!offer || !props.onCreateSheet) return;
    const created = props.onCreateSheet(offer.printedSheetId);
    const path = offer.path;
    setOffer(null);
    if (!created.ok) return fail(created.message, false);
    setStatus(`Created sheet ${offer.printedSheetId}. Importing the returned PDF into it now.`);
    props.onOpenSheet(created.sheetId, path);
  }

  async function commit() {
    if (!prepared || running) return;
    begin();
    setError(null);
    try {
      const outcome = await commitPreparedImport(
        {
          latest: () => ({ doc: latestStore.current.doc, entityId: latestStore.current.activeEntityId }),
          generation: () => generation.current,
          commitDocIfCurrent: (id, expected, next) => latestStore.current.commitDocIfCurrent(id, expected, next),
          storeReturnedSheetPdf: (request) => storeReturnedSheetPdf(request),
          now,
          progress: setStatus,
        },
        { prepared: prepared.prepared, context: prepared.context, generation: prepared.generation, confirmedStateKey: tickedKey },
      );
      if (outcome.ok) {
        setPrepared(null);
        setPlan(null);
        setStatus(outcome.message);
        props.onRowsImported?.(outcome.rows);
        props.onMessage?.('Returned PDF prepared as a local review draft. Check the rows in the import wizard, accept them, then validate.');
        setWizard('rows');
        return;
      }
      if (outcome.plan) {
        setPlan(outcome.plan);
        setTickedKey(null);
      }
      if (outcome.dropPrepared) setPrepared(null);
      fail(outcome.message, false);
    } finally {
      end();
    }
  }

  const unavailableWarning = prepared?.prepared.warnings.find((w) => w.includes(UNAVAILABLE_MARK));
  const notes = readingNotes(prepared?.prepared.warnings ?? []);
  const chooseStep = (
    <section className="space-y-3" aria-label="Choose the sheet">
      <p className="text-sm">
        Choose any returned three-page PDF. Everything runs locally: the app reads which sheet the PDF is and takes you there — you don’t
        need to be on the matching sheet first. Nothing validates or posts by itself.
      </p>
      <div className="flex gap-2">
        <button type="button" className="btn-primary" disabled={!isNative || running} onClick={() => void choose()}>
          {running ? 'Reading locally…' : prepared || run ? 'Choose a different PDF' : 'Choose a returned PDF'}
        </button>
        {running && controller.current ? <button type="button" className="btn-secondary" onClick={cancelRead}>Cancel</button> : null}
      </div>
      {running ? <p className="text-sm" aria-live="polite">{status || 'Reading the sheet locally…'}</p> : null}
      {offer ? (
        <div className="flex gap-2">
          <button type="button" className="btn-primary" onClick={createAndImport}>Create the sheet and import</button>
          <button type="button" className="btn-secondary" onClick={() => { setOffer(null); setStatus('Import cancelled. No sheet was created.'); }}>Cancel</button>
        </div>
      ) : null}
      {error ? (
        <div role="alert" className="space-y-1 text-sm text-red-700">
          <p>{error.text}</p>
          {error.hint ? <p className="text-muted">{HINT}</p> : null}
        </div>
      ) : null}
      {prepared ? (
        <div className="card space-y-2 text-sm" role="group" aria-label="What was read">
          <h3 className="text-base font-semibold">What was read</h3>
          <p>{`${Number(prepared.prepared.summary.pagesAligned ?? 0)} of ${prepared.prepared.identity.pageNumbers.length} pages matched · ${Number(prepared.prepared.summary.occupiedRows ?? 0)} rows found · ${Number(prepared.prepared.summary.suggestedFields ?? 0)} field suggestion${Number(prepared.prepared.summary.suggestedFields ?? 0) === 1 ? '' : 's'} prepared.`}</p>
          <p>{`${prepared.prepared.originalFilename} · ${prepared.prepared.identity.sheetId}`}</p>
          {unavailableWarning ? (
            <p role="note" className="font-semibold text-amber-800">{unavailableWarning}</p>
          ) : notes.notes.length > 0 ? (
            <div>
              <p>{notes.heading}</p>
              <ul className="list-disc pl-5">{notes.notes.map((w) => <li key={w}>{w}</li>)}</ul>
            </div>
          ) : null}
          {plan?.kind === 'confirmation_required' ? (
            <label className="flex items-start gap-2">
              <input
                type="checkbox"
                checked={tickedKey !== null && tickedKey === replacementStateKey(doc, props.sheetId)}
                onChange={(e) => setTickedKey(e.target.checked ? replacementStateKey(latestStore.current.doc, props.sheetId) : null)}
              />
              <span>{replacementText(plan)}</span>
            </label>
          ) : null}
          <div className="flex gap-2">
            <button type="button" className="btn-primary" disabled={running} onClick={() => void commit()}>Continue — prepare the review draft</button>
            <button type="button" className="btn-secondary" disabled={running} onClick={() => { setPrepared(null); setStatus('Import cancelled. The draft and evidence were not changed.'); }}>Cancel</button>
          </div>
        </div>
      ) : run ? (
        <div className="flex items-center gap-2 text-sm">
          <p>A reviewable draft already exists for this sheet.</p>
          <button type="button" className="btn-secondary" onClick={() => setWizard('rows')}>Continue to the rows</button>
        </div>
      ) : null}
      {!running && status && !error ? <p className="text-sm" role="status">{status}</p> : null}
    </section>
  );

  const open = run ? openFieldCount(run) : 0;
  return (
    <div className="card space-y-2" data-guide-target="capture-import">
      {!isNative ? <p className="text-sm text-muted">{DESKTOP_ONLY}</p> : null}
      <button type="button" className="btn-primary" disabled={!isNative || running || !sheet} onClick={() => setWizard(run ? 'rows' : 'choose')}>
        {running ? 'Import in progress…' : 'Import the returned weekly sheet'}
      </button>
      {run && sheet ? (
        <p className="text-sm">
          {`Imported draft: ${run.originalFilename}. `}
          {isAcknowledgementCurrent(run, rows, sheet.closeBlock)
            ? `Accepted by ${run.acknowledgement?.reviewer}. The draft may proceed to the normal Validate → Post gate.`
            : `${open} suggestion${open === 1 ? '' : 's'} still need review — open the import wizard to check and accept.`}
        </p>
      ) : null}
      {wizard ? (
        <ImportWizard
          sheetId={props.sheetId}
          step={wizard}
          onStep={setWizard}
          chooseStep={chooseStep}
          running={running}
          updateRow={props.updateRow}
          onClose={() => {
            generation.current += 1;
            setWizard(null);
          }}
          onAccepted={props.onMessage}
        />
      ) : null}
    </div>
  );
}

function replacementText(plan: Extract<ImportPlan, { kind: 'confirmation_required' }>): string {
  let text = 'Replace the current unposted draft after preserving the prior evidence and import history.';
  const n = plan.meaningfulRowCount;
  if (plan.reasons.includes('meaningful_draft')) text += ` ${n} meaningful draft row${n === 1 ? '' : 's'} will be merged conservatively and never erased by unreadable values.`;
  if (plan.reasons.includes('different_pdf')) text += ' This is a different PDF from the active import.';
  return text;
}
