// The capture of one weekly sheet: the draft rows held by the page and mirrored into the
// document on every change, pasting, validation, posting with its receipt or failure,
// discarding the draft, the signed paper on file and the week check-in card. A posted
// sheet is shown read-only.
import { useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import { useWorkflow } from '../../providers/useWorkflow.ts';
import type { CaptureRow, DieselDocument, WeeklySheet } from '../../lib/model/document.ts';
import { captureRowTotals, captureRowsForSheet, isReadOnlySheetStatus, isSheetPeriodLocked } from '../../lib/model/captureRows.ts';
import { formatLitres, mlToLitres, now } from '../../lib/model/units.ts';
import { syncPeriodSummary } from '../../lib/model/periods.ts';
import { appendPastedRows, parsePastedRows } from '../../lib/capture/paste.ts';
import { validateCaptureRows, type CaptureIssue } from '../../lib/capture/validation.ts';
import { capturePostFailureBlocker, capturePostingBlocker, type BlockerTarget, type WorkflowBlocker } from '../../lib/workflow/index.ts';
import { WorkflowBlockerPanel } from '../../components/WorkflowBlockerPanel.tsx';
import type { Navigate } from '../../lib/pages.ts';
import { CheckInCard } from './checkIn/index.ts';
import { CaptureGrid, focusCell } from './CaptureGrid.tsx';
import { DiscardPanel } from './DiscardPanel.tsx';
import { EvidenceOnFile } from './EvidenceOnFile.tsx';
import { ReceiptPanel } from './ReceiptPanel.tsx';
import { addCaptureRow, captureValidationContext, cellOfIssue, newCaptureRow } from './captureDraft.ts';
import { importedClosingLitres, sheetImportGate, syncSheetImportRuns } from './importReview.ts';
import { importBadges } from './importBadges.ts';
import { activeRunOf, importRunsOf } from '../../lib/importDrafts/index.ts';
import { postSheetDraft, type PostReceipt, type ValidationStatus } from './postSheet.ts';
import { buildPostReceipt, type ReceiptTarget } from './postReceipt.ts';
import { pasteMessages, PASTE_HINT, CLIPBOARD_UNREADABLE } from './pasteMessages.ts';

export const STATUS_LABELS: Record<ValidationStatus, string> = {
  unvalidated: 'Draft not validated',
  passed: 'Validation passed',
  warnings: 'Validation passed with warnings',
  errors: 'Validation has blocking errors',
  stale: 'Draft changed — validate again',
};

/** What the returned-PDF import panel gets from the capture screen (the shell supplies the panel). */
export interface ImportSlotProps {
  sheetId: string;
  updateRow(rowId: string, patch: Partial<CaptureRow>): void;
  onOpenSheet(sheetId: string, path: string): void;
  resumePath?: string | null;
  onResumeTaken?(): void;
  onRowsImported(rows: CaptureRow[]): void;
  onProcessing(running: boolean): void;
  onMessage(message: string): void;
}

export interface SheetCaptureProps {
  sheet: WeeklySheet;
  onNavigate?: Navigate;
  onClosedOut(): void;
  /** Opens another sheet's capture, handing it a returned PDF to import there. */
  onOpenSheet(sheetId: string, path: string): void;
  resumePath?: string | null;
  onResumeTaken?(): void;
  onImporting?(running: boolean): void;
  renderImportPanel?(props: ImportSlotProps): ReactNode;
}

type Validation = { status: ValidationStatus; issues: CaptureIssue[] };

export function SheetCapture({ sheet, onNavigate, onClosedOut, onOpenSheet, resumePath, onResumeTaken, onImporting, renderImportPanel }: SheetCaptureProps) {
  const { doc, updateDoc } = useDocument();
  const workflow = useWorkflow();
  const readOnly = isReadOnlySheetStatus(sheet.status);
  const periodLocked = isSheetPeriodLocked(doc, sheet);
  const [draft, setDraft] = useState<CaptureRow[]>(() => captureRowsForSheet(sheet.id, doc.captureRows, newCaptureRow));
  const [validation, setValidation] = useState<Validation>({ status: 'unvalidated', issues: [] });
  const [message, setMessage] = useState<string | null>(null);
  const [pasteStatus, setPasteStatus] = useState<string | null>(null);
  const [receipt, setReceipt] = useState<PostReceipt | null>(null);
  const [failure, setFailure] = useState<WorkflowBlocker | null>(null);
  const [posting, setPosting] = useState(false);
  const [importing, setImporting] = useState(false);
  const receiptRef = useRef<HTMLElement>(null);
  const rows = readOnly ? captureRowsForSheet(sheet.id, doc.captureRows, newCaptureRow) : draft;

  useEffect(() => {
    if (receipt) {
      receiptRef.current?.scrollIntoView?.({ block: 'nearest' });
      receiptRef.current?.focus();
    }
  }, [receipt]);

  const gate = sheetImportGate(doc, sheet.id, rows);
  const totals = captureRowTotals(rows);

  const changeDraft = (next: CaptureRow[]) => {
    if (readOnly || posting || importing) return;
    setDraft(next);
    setFailure(null);
    if (validation.status !== 'unvalidated' && validation.status !== 'stale') {
      setValidation({ status: 'stale', issues: validation.issues });
      setMessage('Draft changed. Validate the current rows again before posting.');
    }
    updateDoc((latest) => syncSheetImportRuns(
      { ...latest, captureRows: [...latest.captureRows.filter((r) => r.sheetId !== sheet.id), ...next] },
      sheet.id,
      next,
    ));
  };

  const imported = (next: CaptureRow[]) => {
    setDraft(captureRowsForSheet(sheet.id, next, newCaptureRow));
    setValidation({ status: 'unvalidated', issues: [] });
    setReceipt(null);
    setFailure(null);
  };

  const processing = (running: boolean) => {
    setImporting(running);
    onImporting?.(running);
  };

  const pasteText = (text: string) => {
    const parsed = parsePastedRows(text);
    if (parsed.errors.length > 0 || parsed.drafts.length === 0) {
      setMessage(parsed.errors[0] ?? 'Nothing to paste.');
      return;
    }
    changeDraft(appendPastedRows(rows, parsed.drafts, sheet.id, newCaptureRow));
    const said = pasteMessages(parsed.drafts, parsed.hadHeader);
    setMessage(said.message);
    setPasteStatus(said.status);
  };

  const pasteFromClipboard = async () => {
    try {
      pasteText(await navigator.clipboard.readText());
    } catch {
      setMessage(CLIPBOARD_UNREADABLE);
    }
  };

  const validate = (): Validation => {
    const issues = validateCaptureRows(rows, captureValidationContext(doc, sheet));
    const errors = issues.some((i) => i.severity === 'error');
    const status: ValidationStatus = errors ? 'errors' : issues.length > 0 ? 'warnings' : 'passed';
    setValidation({ status, issues });
    setMessage(
      errors
        ? 'Validation found blocking errors. Correct the highlighted rows and validate again.'
        : issues.length > 0
          ? 'Validation passed with warnings. Review the warnings before posting.'
          : 'Validation passed. This draft is ready to post.',
    );
    return { status, issues };
  };

  const post = () => {
    setPosting(true);
    try {
      const request = { sheetId: sheet.id, rows, validation: validation.status, now: now() };
      const outcome = postSheetDraft(doc, request);
      if (!outcome.ok) {
        setMessage(outcome.message);
        if (outcome.issues) setValidation({ status: 'errors', issues: outcome.issues });
        if (outcome.failed) setFailure(capturePostFailureBlocker(outcome.message, outcome.failed.insufficientStock));
        return;
      }
      updateDoc((latest) => {
        const again = postSheetDraft(latest, request);
        return again.ok ? again.doc : latest;
      });
      setReceipt(outcome.receipt);
      setFailure(null);
      setMessage(null);
    } finally {
      setPosting(false);
    }
  };

  const act = (target: ReceiptTarget | BlockerTarget) => {
    if (target.kind === 'select-period') {
      if ('periodId' in target && doc.periods.some((p) => p.id === target.periodId)) {
        updateDoc((latest: DieselDocument) => syncPeriodSummary({ ...latest, selectedPeriodId: target.periodId }));
      }
      return;
    }
    if (target.kind === 'navigate') {
      if (onNavigate) onNavigate(target.page, target.options as { sheetId?: string });
      else setMessage(
        target.page === 'client'
          ? 'Open Claim periods from the sidebar to continue.'
          : target.page === 'sheets'
            ? 'Open Weekly sheets from the sidebar to continue.'
            : 'Use the sidebar to open the recommended step.',
      );
      return;
    }
    if (target.target === 'validate-capture') validate();
    else if (target.target === 'capture-issue' && 'rowId' in target && target.rowId) {
      const issue = validation.issues.find((i) => i.rowId === target.rowId && (!target.issueCode || i.code === target.issueCode));
      focusCell(target.rowId, cellOfIssue(issue?.code ?? ''));
    } else if (target.target === 'sheet-check-in') document.getElementById('sheet-check-in')?.focus();
    else if (target.target === 'returned-pdf-review') document.getElementById('returned-pdf-review')?.focus();
    else document.getElementById('capture-grid')?.focus();
  };

  const postingBlocker = capturePostingBlocker({
    readOnly, posting, importing, importGate: gate.ok ? { ok: true, message: '' } : { ok: false, message: `${gate.message} Record the returned-PDF review before posting.` },
    validationStatus: validation.status, validationIssues: validation.issues,
  });
  const canPost = !readOnly && !posting && !importing && gate.ok && totals.activeCount > 0 && (validation.status === 'passed' || validation.status === 'warnings');
  const receiptView = useMemo(() => (receipt ? buildPostReceipt(receipt, doc, workflow.action) : null), [receipt, doc, workflow.action]);
  const posted = readOnly ? captureRowTotals(rows) : null;

  return (
    <div className="space-y-4">
      {posted ? (
        <p className="status-ok" role="status">
          Posted {posted.activeCount} row{posted.activeCount === 1 ? '' : 's'} ({formatLitres(mlToLitres(posted.litresMl))}). Capture rows are read-only.
        </p>
      ) : null}
      {!readOnly && !periodLocked ? (
        <DiscardPanel sheet={sheet} disabled={importing} onDone={(closedOut, text) => {
          setDraft(captureRowsForSheet(sheet.id, [], newCaptureRow));
          setValidation({ status: 'unvalidated', issues: [] });
          setMessage(text);
          if (closedOut) onClosedOut();
        }} />
      ) : null}
      {receiptView ? <ReceiptPanel ref={receiptRef} view={receiptView} onAction={act} /> : null}
      <section id="returned-pdf-review" tabIndex={-1} aria-label="Returned PDF" className="space-y-4">
        {!readOnly && renderImportPanel
          ? renderImportPanel({
              sheetId: sheet.id,
              updateRow: (rowId, patch) => changeDraft(rows.map((r) => (r.id === rowId ? { ...r, ...patch } : r))),
              onOpenSheet,
              resumePath,
              onResumeTaken,
              onRowsImported: imported,
              onProcessing: processing,
              onMessage: setMessage,
            })
          : null}
        <EvidenceOnFile doc={doc} sheet={sheet} />
      </section>

      <section className="card space-y-3" aria-label="Manual capture">
        <div className="flex flex-wrap items-center justify-between gap-2">
          <h3 className="font-semibold">Manual capture</h3>
          {!readOnly ? (
            <div className="flex gap-2">
              <button type="button" className="btn-secondary" onClick={() => void pasteFromClipboard()}>Paste from Excel</button>
              <button
                type="button"
                className="btn-secondary"
                onClick={() => {
                  const grown = addCaptureRow(rows, sheet.id);
                  changeDraft(grown);
                  const added = grown[grown.length - 1];
                  requestAnimationFrame(() => focusCell(added.id, 'date'));
                }}
              >
                Add row
              </button>
            </div>
          ) : null}
        </div>
        {!readOnly ? <p className="text-sm text-muted">{PASTE_HINT}</p> : null}
        {!readOnly && !doc.activities.some((a) => a.active) ? (
          <p className="status-warn">No activities are registered. Add activities under Purchases &amp; registers so capture can classify eligible use.</p>
        ) : null}
        <CaptureGrid
          doc={doc}
          sheetId={sheet.id}
          rows={rows}
          issues={validation.issues}
          readOnly={readOnly || importing}
          onChange={changeDraft}
          onPasteText={pasteText}
          importBadge={importBadges(activeRunOf(importRunsOf(doc), sheet.id), rows, sheet.closeBlock)}
        />
      </section>

      {message ? <p role="status" className="capture-message">{message}</p> : null}
      {pasteStatus && !readOnly ? <p className="text-sm">{pasteStatus}</p> : null}

      {validation.issues.length > 0 ? (
        <section className="card" aria-label="Validation summary">
          <h3 className="font-semibold">Validation summary</h3>
          <ul className="mt-2 space-y-1">
            {validation.issues.map((issue, k) => (
              <li key={k}>
                <button type="button" className="capture-issue-link" onClick={() => focusCell(issue.rowId, cellOfIssue(issue.code))}>
                  {issue.severity === 'error' ? 'Error:' : 'Warning:'} {issue.message}
                </button>
              </li>
            ))}
          </ul>
        </section>
      ) : null}

      {failure ? <WorkflowBlockerPanel blocker={failure} onAction={act} /> : null}
      {!failure ? <WorkflowBlockerPanel blocker={postingBlocker} onAction={act} compact /> : null}

      <section className="card flex flex-wrap items-center gap-4" aria-label="Totals">
        <span>Active rows: <strong>{totals.activeCount}</strong></span>
        <span>Voided rows: <strong>{totals.voidedCount}</strong></span>
        <span>Draft litres: <strong>{formatLitres(mlToLitres(totals.litresMl))}</strong></span>
        <span className="badge-gray" data-testid="validation-status">{readOnly ? 'Posted · read-only' : STATUS_LABELS[validation.status]}</span>
        {!readOnly ? (
          <span className="ml-auto flex gap-2" aria-disabled={importing || undefined}>
            <button type="button" id="validate-capture" className="btn-secondary" onClick={() => validate()}>Validate sheet</button>
            <button type="button" className="btn-primary" disabled={!canPost} onClick={post}>
              {posting ? 'Posting…' : 'Confirm and post to ledger'}
            </button>
          </span>
        ) : null}
      </section>

      <section id="sheet-check-in" tabIndex={-1} aria-label="Week check-in">
        <CheckInCard sheet={sheet} doc={doc} updateDoc={updateDoc} importedClosingLitres={importedClosingLitres(doc, sheet.id)} readOnly={periodLocked || importing} />
      </section>
      {!sheet.closeBlock?.foremanSignaturePresent && !periodLocked ? (
        <p className="status-warn">
          {readOnly
            ? 'Sheet is not signed by the foreman. Tick the signature on week check-in so litres can leave pending review.'
            : 'Sheet is not signed by the foreman. You can still post; litres will wait in review (unsigned).'}
        </p>
      ) : null}
    </div>
  );
}
