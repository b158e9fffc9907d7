// The context every asynchronous import step checks before it changes anything: the
// company, the sheet and its printed identity and tank. A result computed for one
// context never lands on another.
import type { DieselDocument } from '../../lib/model/document.ts';
import { stableStringify } from '../../lib/claim/canonicalJson.ts';
import { importRunsOf } from '../../lib/importDrafts/index.ts';

export interface SheetContext {
  entityId: string;
  sheetId: string;
  printedSheetId: string;
  formVersion: string;
  tankEntityId: string;
}

export function sheetContextOf(doc: DieselDocument, entityId: string, sheetId: string): SheetContext | null {
  const sheet = doc.sheets.find((s) => s.id === sheetId);
  if (!sheet) return null;
  return { entityId, sheetId, printedSheetId: sheet.identity?.sheetId ?? '', formVersion: sheet.identity?.formVersion ?? '', tankEntityId: sheet.tankEntityId };
}

export const sameContext = (a: SheetContext | null, b: SheetContext | null) => a !== null && b !== null && stableStringify(a) === stableStringify(b);

/**
 * The state a replacement is confirmed for: the sheet, its capture rows (by row number,
 * then id) and its import runs (by id). Any change of these makes a tick stale.
 */
export function replacementStateKey(doc: DieselDocument, sheetId: string): string {
  const sheet = doc.sheets.find((s) => s.id === sheetId) ?? null;
  const rows = doc.captureRows
    .filter((r) => r.sheetId === sheetId)
    .sort((a, b) => a.rowNumber - b.rowNumber || (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
  const runs = importRunsOf(doc).filter((r) => r.sheetId === sheetId).sort((a, b) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
  return stableStringify({ sheet, rows, runs });
}
