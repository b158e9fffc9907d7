// Storing a changed import run: each review action computes its change on the run on
// screen (for the message) and again on the latest document inside the store's
// update, so what is stored is the same operation applied to what is current.
import type { DieselDocument } from '../../lib/model/document.ts';
import { activeRunOf, importRunsOf, type WeeklyPdfImport } from '../../lib/importDrafts/index.ts';

/** The document with the run of that id replaced by the changed one; unchanged when the run is gone or no longer active. */
export function withRunChanged(
  doc: DieselDocument,
  sheetId: string,
  runId: string,
  change: (run: WeeklyPdfImport, doc: DieselDocument) => WeeklyPdfImport | null,
): DieselDocument {
  const run = activeRunOf(importRunsOf(doc), sheetId);
  if (!run || run.id !== runId) return doc;
  const next = change(run, doc);
  if (!next || next === run) return doc;
  return { ...doc, weeklyPdfImports: doc.weeklyPdfImports.map((r) => (r === run ? next : r)) };
}

export function sheetRowsOf(doc: DieselDocument, sheetId: string) {
  return doc.captureRows.filter((r) => r.sheetId === sheetId).sort((a, b) => a.rowNumber - b.rowNumber || (a.id < b.id ? -1 : 1));
}

/** The reviewer a company's reviews default to: its reviewer initials, else its contact name. */
export function defaultReviewer(doc: DieselDocument): string {
  return (doc.business?.reviewerInitials ?? '').trim() || (doc.business?.contactName ?? '').trim();
}
