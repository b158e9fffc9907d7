// Facts of one diesel issue found through its links: the weekly sheet it names, its
// captured row, the tank week it came out of, whether the sheet is signed and imported,
// and whether an open exception is attached to it.
import type { CaptureRow, LitreMovement, TankWeek, WeeklySheet } from '../model/document.ts';
import { type ClaimDocument, type DocumentIndex, indexDocument } from './documentIndex.ts';

/** The sheet whose id is the key, else the one whose printed id is. */
export function sheetByKey(index: DocumentIndex, key: string | undefined): WeeklySheet | undefined {
  if (!key) return undefined;
  return index.sheetById.get(key) ?? index.sheetByPrintedId.get(key);
}

/** The movement's `sheetId` and the id and printed id of the sheet it names. */
export function sheetKeysOf(index: DocumentIndex, movement: LitreMovement): string[] {
  const keys: string[] = [];
  const add = (k: unknown) => {
    if (typeof k === 'string' && k !== '' && !keys.includes(k)) keys.push(k);
  };
  add(movement.sheetId);
  const sheet = sheetByKey(index, movement.sheetId);
  if (sheet) {
    add(sheet.id);
    add(sheet.identity?.sheetId);
  }
  return keys;
}

const SIGNED_STATUSES = new Set(['Imported', 'Posted', 'Reviewed', 'Locked']);

export function isSheetSignedAndImported(doc: ClaimDocument, sheetKey: string | undefined): boolean {
  const sheet = sheetByKey(indexDocument(doc), sheetKey);
  return Boolean(sheet && SIGNED_STATUSES.has(sheet.status) && sheet.closeBlock?.foremanSignaturePresent === true);
}

/** The first tank week of the issue's source account that holds its date. */
export function issueTankWeek(doc: ClaimDocument, movement: LitreMovement): TankWeek | undefined {
  const weeks = indexDocument(doc).tankWeeksByAccount.get(movement.sourceAccountId) ?? [];
  return weeks.find((w) => w.weekStart <= movement.date && movement.date <= w.weekEnd);
}

/**
 * An open exception, other than a tank variance, linked to the issue, to one of its
 * sheet keys or to its tank week. Tank variances are period controls, never an issue's.
 */
export function hasOpenIssueException(doc: ClaimDocument, movement: LitreMovement, tankWeek?: TankWeek | null): boolean {
  const index = indexDocument(doc);
  const open = (list: readonly { status: string }[] | undefined) => (list ?? []).some((e) => e.status === 'Open');
  if (open(index.issueExceptionsByMovement.get(movement.id))) return true;
  for (const key of sheetKeysOf(index, movement)) if (open(index.issueExceptionsBySheet.get(key))) return true;
  return Boolean(tankWeek && open(index.issueExceptionsByTankWeek.get(tankWeek.id)));
}

/** The row named by the issue's `sheetRowId` on one of its sheet keys (any sheet without keys). */
export function captureRowOf(doc: ClaimDocument, movement: LitreMovement): CaptureRow | undefined {
  if (!movement.sheetRowId) return undefined;
  const index = indexDocument(doc);
  const rows = index.captureRowsById.get(movement.sheetRowId);
  if (!rows) return undefined;
  const keys = sheetKeysOf(index, movement);
  return keys.length === 0 ? rows[0] : rows.find((r) => keys.includes(r.sheetId));
}

export interface IssueCaptureContext {
  movement: LitreMovement;
  row: CaptureRow;
  sheet: WeeklySheet;
}

/**
 * The issue with its live captured row and sheet: the row not voided, dated as the
 * issue, numbered from 1, and the issue's date inside the sheet's week. None otherwise.
 */
export function issueCaptureContext(doc: ClaimDocument, movement: LitreMovement): IssueCaptureContext | null {
  const sheet = sheetByKey(indexDocument(doc), movement.sheetId);
  const row = captureRowOf(doc, movement);
  if (!sheet || !row || row.voided) return null;
  if (row.date !== movement.date || !Number.isSafeInteger(row.rowNumber) || row.rowNumber < 1) return null;
  if (!(sheet.weekStart <= movement.date && movement.date <= sheet.weekEnd)) return null;
  return { movement, row, sheet };
}

/**
 * Same-day contexts can be put in row order only when they share the date, the sheet
 * and its ISO week and no two share a row number; then they come back in that order.
 */
export function orderCaptureContexts(contexts: readonly IssueCaptureContext[]): IssueCaptureContext[] | null {
  if (contexts.length === 0) return [];
  const [first] = contexts;
  const rows = new Set<number>();
  for (const c of contexts) {
    if (c.movement.date !== first.movement.date || c.sheet.id !== first.sheet.id) return null;
    if (c.sheet.identity?.isoWeek !== first.sheet.identity?.isoWeek) return null;
    if (rows.has(c.row.rowNumber)) return null;
    rows.add(c.row.rowNumber);
  }
  return contexts.slice().sort((a, b) => a.row.rowNumber - b.row.rowNumber);
}
