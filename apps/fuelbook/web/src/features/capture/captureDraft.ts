// The capture grid's own rules over the draft rows of one sheet: new rows, which cell an
// issue belongs to, the registers a validation checks against, the asset search, the
// operator and activity a chosen machine brings along, and the replacement choices.
import type { CaptureRow, DieselDocument, Machine, WeeklySheet } from '../../lib/model/document.ts';
import { isReadOnlySheetStatus, priorMeterByAsset } from '../../lib/model/captureRows.ts';
import type { CaptureValidationContext } from '../../lib/capture/validation.ts';

const BASE36 = '0123456789abcdefghijklmnopqrstuvwxyz';

/** An empty row: "row-" + sheet id + "-" + row number + "-" + five random base-36 characters. */
export function newCaptureRow(sheetId: string, rowNumber: number, random: () => number = Math.random): CaptureRow {
  let tail = '';
  for (let i = 0; i < 5; i++) tail += BASE36[Math.floor(random() * 36) % 36];
  return {
    id: `row-${sheetId}-${rowNumber}-${tail}`, sheetId, rowNumber, date: '', time: '', assetCode: '', litres: 0, meterReading: null,
    operatorCode: '', activityCode: '', locationCode: '', voided: false, voidInitials: '', replacesRowId: '', notes: '',
  };
}

/** "Add row": numbered after the last, dated like the last row above that has a date. */
export function addCaptureRow(rows: readonly CaptureRow[], sheetId: string, random?: () => number): CaptureRow[] {
  const last = rows.reduce((n, r) => Math.max(n, r.rowNumber), 0);
  const dated = [...rows].reverse().find((r) => (r.date ?? '').trim() !== '');
  return [...rows, { ...newCaptureRow(sheetId, last + 1, random), date: dated?.date ?? '' }];
}

export type CaptureCell = 'date' | 'time' | 'asset' | 'litres' | 'meter' | 'operator' | 'activity' | 'location' | 'correction' | 'row';

const CELL_OF_CODE: Record<string, CaptureCell> = {
  MISSING_ASSET: 'asset', UNKNOWN_ASSET: 'asset',
  MISSING_LITRES: 'litres', LITRES_EXCEED_ASSET_CAPACITY: 'litres',
  DECREASING_METER: 'meter',
  DATE_OUTSIDE_SHEET_WEEK: 'date', MISSING_DATE: 'date',
  INVALID_TIME: 'time',
  MISSING_ACTIVITY: 'activity', UNKNOWN_ACTIVITY: 'activity',
  UNKNOWN_OPERATOR: 'operator',
  VOID_WITHOUT_INITIALS: 'correction',
};

/** The cell an issue marks and focuses; "row" means the row as a whole (focus goes to its date). */
export function cellOfIssue(code: string): CaptureCell {
  if (code.startsWith('REPLACEMENT_')) return 'correction';
  return CELL_OF_CODE[code] ?? 'row';
}

const upper = (value: unknown) => (typeof value === 'string' ? value.trim().toUpperCase() : '');

/** What a sheet's rows are checked against: every asset, the active registers, earlier posted meters. */
export function captureValidationContext(doc: DieselDocument, sheet: WeeklySheet): CaptureValidationContext {
  const capacities = new Map<string, number>();
  for (const a of doc.assets) {
    if (typeof a.tankCapacityLitres === 'number' && a.tankCapacityLitres > 0) capacities.set(upper(a.code), a.tankCapacityLitres);
  }
  return {
    knownAssetCodes: new Set(doc.assets.map((a) => upper(a.code))),
    knownActivityCodes: new Set(doc.activities.filter((a) => a.active).map((a) => upper(a.code))),
    knownOperatorCodes: new Set(doc.operators.filter((o) => o.active).map((o) => upper(o.code))),
    assetCapacityLitres: capacities,
    weekStart: sheet.weekStart,
    weekEnd: sheet.weekEnd,
    priorMeterByAsset: priorMeterByAsset(doc.captureRows, doc.sheets, sheet.id),
  };
}

export const MAX_ASSET_MATCHES = 8;

/** Active machines whose code or name holds the typed text (any case), by code, at most eight. */
export function matchingAssets(assets: readonly Machine[], typed: string): Machine[] {
  const needle = typed.trim().toLowerCase();
  return assets
    .filter((a) => a.active && (a.code.toLowerCase().includes(needle) || a.name.toLowerCase().includes(needle)))
    .sort((a, b) => (a.code < b.code ? -1 : a.code > b.code ? 1 : 0))
    .slice(0, MAX_ASSET_MATCHES);
}

/** The highlighted option after Down or Up: from none, Down takes the first and Up the last. */
export function moveHighlight(current: number | null, count: number, key: 'ArrowDown' | 'ArrowUp'): number | null {
  if (count === 0) return null;
  if (current === null) return key === 'ArrowDown' ? 0 : count - 1;
  return Math.min(count - 1, Math.max(0, current + (key === 'ArrowDown' ? 1 : -1)));
}

/**
 * The draft with the row's machine changed; its blank operator and activity come from the
 * same draft's latest live row of that machine, else from the latest live row of it on a
 * posted sheet. Values already typed stay.
 */
export function changeRowAsset(doc: DieselDocument, rows: readonly CaptureRow[], rowId: string, assetCode: string): CaptureRow[] {
  const code = upper(assetCode);
  const sameDraft = rows
    .filter((r) => r.id !== rowId && !r.voided && upper(r.assetCode) === code && code !== '')
    .sort((a, b) => b.rowNumber - a.rowNumber)[0];
  const finished = new Set(doc.sheets.filter((s) => isReadOnlySheetStatus(s.status)).map((s) => s.id));
  const sheetId = rows.find((r) => r.id === rowId)?.sheetId;
  const earlier = doc.captureRows
    .filter((r) => r.sheetId !== sheetId && finished.has(r.sheetId) && !r.voided && upper(r.assetCode) === code && code !== '')
    .sort((a, b) => (a.date < b.date ? 1 : a.date > b.date ? -1 : b.rowNumber - a.rowNumber))[0];
  const source = sameDraft ?? earlier;
  return rows.map((r) => {
    if (r.id !== rowId) return r;
    const next = { ...r, assetCode };
    if (source && !(r.operatorCode ?? '').trim()) next.operatorCode = source.operatorCode ?? '';
    if (source && !(r.activityCode ?? '').trim()) next.activityCode = source.activityCode ?? '';
    return next;
  });
}

export interface Choice {
  value: string;
  label: string;
}

/** The replacement selector of a live row: none, each other voided row, and a stale link as it stands. */
export function replacementChoices(rows: readonly CaptureRow[], row: CaptureRow): Choice[] {
  const choices: Choice[] = [{ value: '', label: 'Not a replacement' }];
  for (const r of rows) if (r.voided && r.id !== row.id) choices.push({ value: r.id, label: `Replaces row ${r.rowNumber}` });
  const link = (row.replacesRowId ?? '').trim();
  if (link && !choices.some((c) => c.value === link)) {
    const target = rows.find((r) => r.id === link);
    choices.push({ value: link, label: target ? `Invalid row ${target.rowNumber}` : 'Missing original row' });
  }
  return choices;
}

/** Upper-case asset code → the machine's ledger account. */
export function assetAccountIds(assets: readonly Machine[]): Map<string, string> {
  return new Map(assets.filter((a) => a.accountId).map((a) => [upper(a.code), a.accountId]));
}
