// How stored values become cell values. An absent figure is an empty cell (null),
// never zero; nothing here throws on an odd stored value.
import type { StoredMember } from '@tolvar/web/storedJson.ts';

export type CellValue = string | number | Date | null;

export function textOrEmpty(value: StoredMember): string | null {
  if (value === null || value === undefined || value === '') return null;
  return String(value);
}

/** A "YYYY-MM-DD" text as that date at midnight UTC; anything else empty. */
export function dateCell(value: StoredMember): Date | null {
  if (typeof value !== 'string' || !/^\d{4}-\d{2}-\d{2}$/.test(value)) return null;
  const date = new Date(`${value}T00:00:00.000Z`);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** A text that reads as a date and time, as that instant; anything else empty. */
export function timeCell(value: StoredMember): Date | null {
  if (typeof value !== 'string' || value.trim() === '') return null;
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** A safe integer count of cents in rand; anything else (a list included) empty. */
export function centsToRand(value: StoredMember | readonly object[]): number | null {
  return Number.isSafeInteger(value) ? (value as number) / 100 : null;
}

/** "ready_for_user_review" → "Ready for user review". */
export function codeToWords(code: string): string {
  const words = code.replace(/_/g, ' ');
  return words.charAt(0).toUpperCase() + words.slice(1);
}

export function joinedDetails(values: readonly StoredMember[]): string | null {
  const texts = values.filter((value): value is string => typeof value === 'string' && value !== '');
  return texts.length === 0 ? null : texts.join(' | ');
}

/** A finite number as it is; anything else empty. */
export function amountCell(value: StoredMember): number | null {
  return typeof value === 'number' && Number.isFinite(value) ? value : null;
}

export const yesNo = (flag: StoredMember) => (flag === true ? 'Yes' : 'No');
