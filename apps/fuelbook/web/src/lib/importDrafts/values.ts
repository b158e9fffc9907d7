// What a field may hold: the checks a read or corrected value passes before it enters
// a draft, and the matching of handwritten codes to the company's registers.
import { isValidDateText } from '@tolvar/web/dateInputRules';
import type { CloseField, RowField } from './fields.ts';
import type { FieldValue } from './types.ts';

export const MAX_LITRES = 10_000_000;
export const MAX_METER = 100_000_000;

export const isCalendarDate = (value: unknown): value is string => isValidDateText(value);

/** "HH:MM" or "HH:MM:SS" on a 24-hour clock. */
export function isClockTime(value: unknown): value is string {
  return typeof value === 'string' && /^([01]\d|2[0-3]):[0-5]\d(:[0-5]\d)?$/.test(value);
}

const isNumberIn = (value: unknown, min: number, max: number): value is number =>
  typeof value === 'number' && Number.isFinite(value) && value >= min && value <= max;

export const isPositiveLitres = (value: unknown): value is number => isNumberIn(value, 0, MAX_LITRES) && (value as number) > 0;
export const isMeterReading = (value: unknown): value is number => isNumberIn(value, 0, MAX_METER);
export const isPositiveInteger = (value: unknown): value is number => typeof value === 'number' && Number.isInteger(value) && value > 0;

const trimmedText = (value: unknown): string | null => (typeof value === 'string' && value.trim() !== '' ? value.trim() : null);

/** A close-page value as the reader or a person may give it, or null when it does not suit the field. */
export function closeFieldValue(field: CloseField, value: unknown): FieldValue {
  switch (field) {
    case 'openingPhysicalLitres':
    case 'paperIssuedLitres':
    case 'paperExpectedClosingLitres':
    case 'physicalClosingLitres':
      return isNumberIn(value, 0, MAX_LITRES) ? value : null;
    case 'paperVarianceLitres':
      return isNumberIn(value, -MAX_LITRES, MAX_LITRES) ? value : null;
    case 'closingReadingDate':
    case 'handedToOfficeDate':
    case 'officeReceivedDate':
      return isCalendarDate(value) ? value : null;
    case 'closingReadingTime':
      return isClockTime(value) ? value : null;
    case 'signaturePresent':
      return typeof value === 'boolean' ? value : null;
    case 'pagesReturned':
      return trimmedText(value) ?? (typeof value === 'number' && Number.isFinite(value) ? value : null);
    case 'foremanName':
    case 'officeReceivedBy':
      return trimmedText(value);
  }
}

/** A person's correction of a row field, or null when it does not suit the field. */
export function correctedRowValue(field: RowField, value: unknown): FieldValue {
  switch (field) {
    case 'date':
      return isCalendarDate(value) ? value : null;
    case 'time':
      return isClockTime(value) ? value : null;
    case 'assetCode':
    case 'activityCode':
    case 'fieldBlock':
    case 'operatorCode':
    case 'notes':
    case 'voidInitials':
      return trimmedText(value);
    case 'litres':
      return isPositiveLitres(value) ? value : null;
    case 'meterReading':
      return isMeterReading(value) ? value : null;
    case 'voided':
      return typeof value === 'boolean' ? value : null;
    case 'replacementRowNumber':
      return isPositiveInteger(value) ? value : null;
  }
}

export interface RegisterEntry {
  code: string;
  name: string;
  active: boolean;
}

const registerKey = (text: string) => text.trim().replace(/\s+/g, ' ').toUpperCase();

/** The code of the one active entry whose code or name equals the text (case and spacing aside), else null. */
export function matchRegister(text: unknown, entries: readonly RegisterEntry[]): string | null {
  if (typeof text !== 'string') return null;
  const key = registerKey(text);
  if (!key) return null;
  const hits = new Set(
    entries.filter((e) => e.active && (registerKey(e.code ?? '') === key || registerKey(e.name ?? '') === key)).map((e) => e.code),
  );
  return hits.size === 1 ? [...hits][0] : null;
}
