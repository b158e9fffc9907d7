// The capture screen's view of the sheet's returned-PDF import: the post gate, keeping the
// active run in step with edited rows (which withdraws its acknowledgement), the run's
// evidence and its reading of the closing dip.
import type { CaptureRow, DieselDocument } from '../../lib/model/document.ts';
import {
  activeRunOf, checkImportReviewGate, clearAcknowledgements, importRunsOf, isActiveRun, syncRunWithRows, type ImportGate,
} from '../../lib/importDrafts/index.ts';

export function sheetImportGate(doc: DieselDocument, sheetId: string, rows: readonly CaptureRow[]): ImportGate {
  const sheet = doc.sheets.find((s) => s.id === sheetId);
  return checkImportReviewGate(sheetId, rows, importRunsOf(doc), sheet?.closeBlock);
}

/** The document with each active run of the sheet synced to the rows and no acknowledgement left on them. */
export function syncSheetImportRuns(doc: DieselDocument, sheetId: string, rows: readonly CaptureRow[]): DieselDocument {
  const runs = importRunsOf(doc);
  if (!runs.some((r) => r.sheetId === sheetId && isActiveRun(r))) return doc;
  const synced = runs.map((r) => (r.sheetId === sheetId && isActiveRun(r) ? syncRunWithRows(r, rows) : r));
  return { ...doc, weeklyPdfImports: clearAcknowledgements(synced, sheetId) };
}

export function activeRunEvidenceId(doc: DieselDocument, sheetId: string): string | undefined {
  return activeRunOf(importRunsOf(doc), sheetId)?.evidenceId || undefined;
}

/** The closing dip the active run read from the close page, in litres, when it holds a number. */
export function importedClosingLitres(doc: DieselDocument, sheetId: string): number | null {
  const value = activeRunOf(importRunsOf(doc), sheetId)?.close?.fields?.physicalClosingLitres?.acceptedValue;
  return typeof value === 'number' && Number.isFinite(value) ? value : null;
}
