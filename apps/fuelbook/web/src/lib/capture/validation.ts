// Checks the rows of one weekly sheet before they are posted: voided rows need initials,
// live rows need a known asset, litres, a real date inside the sheet's week, a 24-hour
// time, a meter that does not run backwards, and replacement links that pair each
// correction with one voided original of the same sheet.
import type { CaptureRow } from '../model/document.ts';
import { activeCaptureRows, normalizeReplacementLinks, voidedCaptureRows } from '../model/captureRows.ts';
import { isValidCalendarDate } from '../model/tankWeeks.ts';

export type CaptureIssueCode =
  | 'VOID_WITHOUT_INITIALS' | 'REPLACEMENT_ON_VOIDED_ROW' | 'MISSING_ASSET' | 'UNKNOWN_ASSET' | 'MISSING_LITRES'
  | 'MISSING_ACTIVITY' | 'UNKNOWN_ACTIVITY' | 'UNKNOWN_OPERATOR' | 'LITRES_EXCEED_ASSET_CAPACITY' | 'MISSING_DATE'
  | 'DATE_OUTSIDE_SHEET_WEEK' | 'INVALID_TIME' | 'DECREASING_METER' | 'REPLACEMENT_MISSING_ROW' | 'REPLACEMENT_SELF'
  | 'REPLACEMENT_CROSS_SHEET' | 'REPLACEMENT_NOT_VOIDED' | 'REPLACEMENT_DUPLICATE_TARGET' | 'DUPLICATE_ROW'
  | 'IMPORTED_REVIEW_REQUIRED';

export interface CaptureIssue {
  code: CaptureIssueCode;
  rowId: string;
  message: string;
  severity: 'error' | 'warning';
}

export interface CaptureValidationContext {
  /** Asset codes in upper case. */
  knownAssetCodes: ReadonlySet<string>;
  /** Activity codes in upper case; absent when there is no register to check against. */
  knownActivityCodes?: ReadonlySet<string>;
  /** Operator codes in upper case; absent when there is no register to check against. */
  knownOperatorCodes?: ReadonlySet<string>;
  /** Upper-case asset code → the machine's own tank capacity in litres. */
  assetCapacityLitres: ReadonlyMap<string, number>;
  weekStart: string;
  weekEnd: string;
  /** Upper-case asset code → the latest meter reading on earlier posted sheets. */
  priorMeterByAsset: ReadonlyMap<string, number>;
}

const TIME_24H = /^([01]\d|2[0-3]):[0-5]\d$/;

const text = (value: unknown): string => (typeof value === 'string' ? value.trim() : '');
const code = (value: unknown): string => text(value).toUpperCase();

/** The issues of the rows, voided rows first, then each live row in order. */
export function validateCaptureRows(rows: readonly CaptureRow[], context: CaptureValidationContext): CaptureIssue[] {
  const copies = normalizeReplacementLinks(rows);
  const issues: CaptureIssue[] = [];
  const add = (row: CaptureRow, issueCode: CaptureIssueCode, severity: CaptureIssue['severity'], detail: string) =>
    issues.push({ code: issueCode, rowId: row.id, message: `Row ${row.rowNumber}: ${detail}`, severity });

  for (const row of voidedCaptureRows(copies)) {
    if (!text(row.voidInitials)) add(row, 'VOID_WITHOUT_INITIALS', 'error', 'void requires initials.');
    if (text(row.replacesRowId)) add(row, 'REPLACEMENT_ON_VOIDED_ROW', 'error', 'a voided original cannot replace another row.');
  }

  const replacedBy = new Map<string, CaptureRow>();
  const seenKeys = new Set<string>();
  for (const row of activeCaptureRows(copies)) {
    const asset = code(row.assetCode);
    if (!asset) add(row, 'MISSING_ASSET', 'error', 'asset code required.');
    else if (!context.knownAssetCodes.has(asset)) add(row, 'UNKNOWN_ASSET', 'error', `unknown asset ${text(row.assetCode)}.`);

    if (!(row.litres > 0)) add(row, 'MISSING_LITRES', 'error', 'litres required.');

    const activity = code(row.activityCode);
    const activities = context.knownActivityCodes;
    if (activities) {
      if (!activity && activities.size > 0) add(row, 'MISSING_ACTIVITY', 'error', 'activity required (register has activities).');
      else if (activity && !activities.has(activity)) add(row, 'UNKNOWN_ACTIVITY', 'error', `unknown activity ${text(row.activityCode)}.`);
    } else if (activity) {
      add(row, 'UNKNOWN_ACTIVITY', 'warning', `activity ${activity} not checked against register.`);
    }

    const operator = code(row.operatorCode);
    const operators = context.knownOperatorCodes;
    if (operator && operators && operators.size > 0 && !operators.has(operator)) {
      add(row, 'UNKNOWN_OPERATOR', 'warning', `unknown operator ${text(row.operatorCode)}.`);
    }

    const capacity = context.assetCapacityLitres.get(asset);
    if (typeof capacity === 'number' && capacity > 0 && row.litres > capacity) {
      add(row, 'LITRES_EXCEED_ASSET_CAPACITY', 'error', `${row.litres} L exceeds asset capacity ${capacity} L.`);
    }

    // A live row must fall on a real day: an issue without one would leave the tank in
    // no week and no claim period.
    const date = text(row.date);
    if (!isValidCalendarDate(date)) add(row, 'MISSING_DATE', 'error', 'enter a valid date.');
    else if (date < context.weekStart || date > context.weekEnd) add(row, 'DATE_OUTSIDE_SHEET_WEEK', 'error', 'date outside sheet week.');

    const time = text(row.time);
    if (time && !TIME_24H.test(time)) add(row, 'INVALID_TIME', 'error', 'time must use 24-hour HH:MM format.');

    const prior = context.priorMeterByAsset.get(asset);
    if (typeof row.meterReading === 'number' && typeof prior === 'number' && row.meterReading < prior) {
      add(row, 'DECREASING_METER', 'error', 'meter decreased vs prior fill.');
    }

    const link = text(row.replacesRowId);
    if (link) {
      const target = copies.find((r) => r.id === link);
      const earlier = replacedBy.get(link);
      if (!target) add(row, 'REPLACEMENT_MISSING_ROW', 'error', 'replacement references missing row.');
      else if (target.id === row.id) add(row, 'REPLACEMENT_SELF', 'error', 'a row cannot replace itself.');
      else if (target.sheetId !== row.sheetId) add(row, 'REPLACEMENT_CROSS_SHEET', 'error', 'replacement must reference this sheet.');
      else if (!target.voided) add(row, 'REPLACEMENT_NOT_VOIDED', 'error', 'replacement must reference a voided original.');
      else if (earlier) add(row, 'REPLACEMENT_DUPLICATE_TARGET', 'error', `another active row already replaces row ${target.rowNumber}.`);
      else replacedBy.set(link, row);
    }

    const key = [row.date, time, row.assetCode, row.litres, row.meterReading ?? ''].join('|');
    if (seenKeys.has(key)) add(row, 'DUPLICATE_ROW', 'warning', 'duplicate of another row on this sheet.');
    seenKeys.add(key);
  }
  return issues;
}

export function hasNoBlockingIssues(issues: readonly CaptureIssue[]): boolean {
  return issues.every((i) => i.severity !== 'error');
}
