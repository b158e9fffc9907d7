// The small questions every screen asks of weekly sheets and their captured rows:
// which statuses are read-only or open, whether a sheet's period is locked, which rows
// count, their litres, which voided rows lack a replacement, and prior meter readings.
import type { CaptureRow, DieselDocument, SheetStatus, WeeklySheet } from './document.ts';
import { selectedPeriod } from './periods.ts';
import { litresToMl } from './units.ts';

const READ_ONLY = new Set<string>(['Posted', 'Reviewed', 'Locked']);
const CLOSED_OFF = new Set<string>(['Missing', 'Replaced']);

export function isReadOnlySheetStatus(status: SheetStatus | string): boolean {
  return READ_ONLY.has(status);
}

export function isOpenSheetStatus(status: SheetStatus | string): boolean {
  return !READ_ONLY.has(status) && !CLOSED_OFF.has(status);
}

/** Whether the claim period covering the sheet's week end (or the selected one) is locked. */
export function isSheetPeriodLocked(doc: Pick<DieselDocument, 'periods' | 'selectedPeriodId' | 'period'>, sheet?: WeeklySheet): boolean {
  const older = doc.period;
  if (sheet) {
    const covering = doc.periods.filter((p) => p.startDate <= sheet.weekEnd && sheet.weekEnd <= p.endDate);
    if (covering.length > 0) return covering.some((p) => p.status === 'Locked');
    return Boolean(older?.start && older?.end && older.start <= sheet.weekEnd && sheet.weekEnd <= older.end && older.lock?.locked === true);
  }
  const period = selectedPeriod(doc);
  if (period?.status === 'Locked') return true;
  return older?.lock?.locked === true;
}

const blank = (value: unknown) => (typeof value === 'string' ? value.trim() === '' : value === undefined || value === null);

export function isUnusedCaptureRow(row: CaptureRow): boolean {
  return (
    !row.voided &&
    (['time', 'assetCode', 'operatorCode', 'activityCode', 'locationCode', 'voidInitials', 'replacesRowId', 'notes'] as const).every((k) =>
      blank(row[k]),
    ) &&
    row.litres === 0 &&
    (row.meterReading === null || row.meterReading === undefined)
  );
}

export function activeCaptureRows(rows: readonly CaptureRow[]): CaptureRow[] {
  return rows.filter((r) => !r.voided && !isUnusedCaptureRow(r));
}

export function voidedCaptureRows(rows: readonly CaptureRow[]): CaptureRow[] {
  return rows.filter((r) => r.voided);
}

/** Copies with each replacement link on the live row, naming the voided row it replaces. */
export function normalizeReplacementLinks(rows: readonly CaptureRow[]): CaptureRow[] {
  const out = rows.map((r) => ({ ...r }));
  for (const v of out) {
    const targetId = (v.replacesRowId ?? '').trim();
    if (!v.voided || !targetId) continue;
    const r = out.find((row) => row.id === targetId);
    if (!r || r === v || r.sheetId !== v.sheetId || r.voided || (r.replacesRowId ?? '').trim()) continue;
    v.replacesRowId = '';
    r.replacesRowId = v.id;
  }
  return out;
}

export interface ReplacementNeed {
  voidedRowId: string;
  voidedRowNumber: number;
  candidateRowNumbers: number[];
}

export function voidedRowsNeedingReplacement(rows: readonly CaptureRow[]): ReplacementNeed[] {
  const active = activeCaptureRows(rows);
  const candidates = active.filter((r) => blank(r.replacesRowId)).map((r) => r.rowNumber).sort((a, b) => a - b);
  const replaced = new Set(rows.filter((r) => !r.voided).map((r) => (r.replacesRowId ?? '').trim()).filter(Boolean));
  return rows
    .filter((r) => r.voided && !isUnusedCaptureRow({ ...r, voided: false, voidInitials: '' }) && !replaced.has(r.id))
    .map((r) => ({ voidedRowId: r.id, voidedRowNumber: r.rowNumber, candidateRowNumbers: candidates.slice() }));
}

export interface CaptureTotals {
  activeCount: number;
  voidedCount: number;
  litresMl: number;
}

export function captureRowTotals(rows: readonly CaptureRow[]): CaptureTotals {
  const active = activeCaptureRows(rows);
  const litresMl = active.reduce(
    (sum, r) => (typeof r.litres === 'number' && Number.isFinite(r.litres) && r.litres > 0 ? sum + litresToMl(r.litres) : sum),
    0,
  );
  return { activeCount: active.length, voidedCount: voidedCaptureRows(rows).length, litresMl };
}

export function setCaptureRowVoided(rows: readonly CaptureRow[], rowId: string, voided: boolean): CaptureRow[] {
  return normalizeReplacementLinks(rows).map((r) => {
    if (r.id === rowId) return voided ? { ...r, voided, replacesRowId: '' } : { ...r, voided, voidInitials: '' };
    if (!voided && (r.replacesRowId ?? '').trim() === rowId) return { ...r, replacesRowId: '' };
    return r;
  });
}

export function captureRowsForSheet(
  sheetId: string,
  rows: readonly CaptureRow[],
  blankRow: (sheetId: string, rowNumber: number) => CaptureRow,
): CaptureRow[] {
  const own = rows.filter((r) => r.sheetId === sheetId).sort((a, b) => a.rowNumber - b.rowNumber);
  if (own.length === 0) return [blankRow(sheetId, 1), blankRow(sheetId, 2)];
  return normalizeReplacementLinks(own).map((r) => (typeof r.time === 'string' ? r : { ...r, time: '' }));
}

/** Upper-case asset code → the latest meter reading on finished sheets other than this one. */
export function priorMeterByAsset(rows: readonly CaptureRow[], sheets: readonly WeeklySheet[], currentSheetId: string): Map<string, number> {
  const finished = new Set(sheets.filter((s) => isReadOnlySheetStatus(s.status)).map((s) => s.id));
  const readings = rows
    .filter((r) => !r.voided && typeof r.meterReading === 'number' && r.sheetId !== currentSheetId && finished.has(r.sheetId))
    .sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : a.rowNumber - b.rowNumber));
  const map = new Map<string, number>();
  for (const r of readings) {
    const code = (r.assetCode ?? '').trim().toUpperCase();
    if (code) map.set(code, r.meterReading as number);
  }
  return map;
}

const cmp = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);

export function defaultCaptureSheetId(sheets: readonly WeeklySheet[], preferredId?: string): string | null {
  if (preferredId && sheets.some((s) => s.id === preferredId)) return preferredId;
  const open = sheets.filter((s) => isOpenSheetStatus(s.status)).sort((a, b) => cmp(a.weekStart, b.weekStart) || cmp(a.createdAt, b.createdAt));
  if (open.length > 0) return open[0].id;
  const all = sheets.slice().sort((a, b) => cmp(a.weekStart, b.weekStart));
  return all[0]?.id ?? null;
}

const SHORT_MONTH = new Intl.DateTimeFormat('en-GB', { month: 'short', timeZone: 'UTC' });

/** "3-9 Mar", "31 Mar to 6 Apr"; unreadable dates as "{start} to {end}". */
export function formatWeekRange(start: string, end: string): string {
  const read = (d: string) => (/^\d{4}-\d{2}-\d{2}$/.test(d ?? '') ? new Date(`${d}T12:00:00Z`) : null);
  const a = read(start);
  const b = read(end);
  if (!a || !b || Number.isNaN(a.getTime()) || Number.isNaN(b.getTime())) return `${start} to ${end}`;
  if (a.getUTCFullYear() === b.getUTCFullYear() && a.getUTCMonth() === b.getUTCMonth()) {
    return `${a.getUTCDate()}-${b.getUTCDate()} ${SHORT_MONTH.format(a)}`;
  }
  return `${a.getUTCDate()} ${SHORT_MONTH.format(a)} to ${b.getUTCDate()} ${SHORT_MONTH.format(b)}`;
}

export function sheetStatusBadgeClass(status: SheetStatus | string): string {
  if (isReadOnlySheetStatus(status)) return 'badge-green';
  if (status === 'Missing') return 'badge-red';
  if (status === 'Generated' || status === 'Printed') return 'badge-teal';
  return 'badge-yellow';
}
