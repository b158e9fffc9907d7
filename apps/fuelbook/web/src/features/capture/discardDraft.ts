// Discarding a sheet's unposted draft: "Start over" clears the rows and withdraws the
// import so the paper can be imported or typed again; "Close this sheet out" also stops
// it opening for capture. Posted litres, evidence and import history are never touched.
import type { DieselDocument, SheetStatus } from '../../lib/model/document.ts';
import { canMoveSheet } from '../../lib/sheetStatus/index.ts';
import { importRunsOf, isActiveRun } from '../../lib/importDrafts/index.ts';

export type DiscardMode = 'start_over' | 'close_out';

export interface DiscardRequest {
  sheetId: string;
  mode: DiscardMode;
  reviewer: string;
  note?: string;
  now: string;
}

export type DiscardOutcome = { ok: true; doc: DieselDocument; message: string } | { ok: false; message: string };

/** The statuses whose draft may be discarded. */
export const DISCARDABLE: ReadonlySet<string> = new Set<SheetStatus>(['Generated', 'Printed', 'InField', 'Returned', 'Scanned', 'OcrReview', 'Imported']);
const POSTED: ReadonlySet<string> = new Set<SheetStatus>(['Posted', 'Reviewed', 'Locked']);

export function discardSheetDraft(doc: DieselDocument, request: DiscardRequest): DiscardOutcome {
  const reviewer = request.reviewer.trim();
  if (!reviewer) return { ok: false, message: 'Enter the reviewer name or initials.' };
  const sheet = doc.sheets.find((s) => s.id === request.sheetId);
  if (!sheet) return { ok: false, message: 'This sheet no longer exists.' };
  if (!DISCARDABLE.has(sheet.status)) {
    return {
      ok: false,
      message: POSTED.has(sheet.status)
        ? 'This sheet is posted. Posted litres are corrected with ledger voids and reversals, not by discarding.'
        : 'This sheet is already closed.',
    };
  }
  if (doc.movements.some((m) => m.sheetId === sheet.id)) {
    return { ok: false, message: 'Ledger movements already reference this sheet. Correct them with voids and reversals first.' };
  }
  const runs = importRunsOf(doc);
  const active = runs.filter((r) => r.sheetId === sheet.id && isActiveRun(r));
  const rows = doc.captureRows.filter((r) => r.sheetId === sheet.id);
  if (request.mode === 'start_over' && rows.length === 0 && active.length === 0) {
    return { ok: false, message: 'There is no draft or import on this sheet to discard.' };
  }
  const target: SheetStatus = request.mode === 'close_out' ? 'Replaced' : 'Returned';
  let status = sheet.status;
  if (status !== target) {
    if (canMoveSheet(status, target)) status = target;
    else if (request.mode === 'close_out') return { ok: false, message: `A ${sheet.status} sheet cannot be closed out from here.` };
  }
  const note = (request.note ?? '').trim();
  const withdrawn = runs.map((r) =>
    r.sheetId === sheet.id && isActiveRun(r)
      ? { ...r, withdrawnAt: request.now, withdrawnBy: reviewer, ...(note ? { withdrawnNote: note } : {}) }
      : r,
  );
  return {
    ok: true,
    doc: {
      ...doc,
      weeklyPdfImports: withdrawn,
      captureRows: doc.captureRows.filter((r) => r.sheetId !== sheet.id),
      sheets: doc.sheets.map((s) => (s.id === sheet.id && status !== s.status ? { ...s, status, updatedAt: request.now } : s)),
    },
    message:
      request.mode === 'close_out'
        ? `Sheet ${sheet.id} closed out. Its evidence and import history are kept; it no longer opens for capture.`
        : `Draft discarded for ${sheet.id}. The sheet is back at Returned — import the paper again or type the rows.`,
  };
}
