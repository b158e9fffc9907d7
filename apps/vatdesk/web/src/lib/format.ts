// vatdesk's display helpers for amounts and stored times. The locale is always handed
// to Intl, so a figure reads the same on every machine ("1 234,50" in en-ZA).
import type { StoredMember } from '@tolvar/web/storedJson.ts';

export const DISPLAY_LOCALE = 'en-ZA';
export const BLANK_MARK = '—';

const formatters = new Map<string, Intl.NumberFormat>();

function twoDecimals(locale: string): Intl.NumberFormat {
  let formatter = formatters.get(locale);
  if (!formatter) {
    formatter = new Intl.NumberFormat(locale, { minimumFractionDigits: 2, maximumFractionDigits: 2 });
    formatters.set(locale, formatter);
  }
  return formatter;
}

/** A finite amount with grouping and exactly two decimals; anything else "—". */
export function formatAmount(value: StoredMember, locale: string = DISPLAY_LOCALE): string {
  if (typeof value !== 'number' || !Number.isFinite(value)) return BLANK_MARK;
  return twoDecimals(locale).format(value);
}

/** "R " and the amount, as the guidance texts write rand ("R 150,00"); "—" when blank. */
export function formatRand(value: StoredMember, locale: string = DISPLAY_LOCALE): string {
  const text = formatAmount(value, locale);
  return text === BLANK_MARK ? text : `R ${text}`;
}

const two = (n: number) => String(n).padStart(2, '0');

function readableDate(value: StoredMember | Date): Date | null {
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? null : value;
  if (typeof value !== 'string' || value.trim() === '') return null;
  const date = new Date(value);
  return Number.isNaN(date.getTime()) ? null : date;
}

/** YYYY-MM-DD in local time, or the fallback when the value is no readable date. */
export function formatLocalDate(value: StoredMember | Date, fallback = ''): string {
  const date = readableDate(value);
  if (!date) return fallback;
  return `${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}`;
}

/** YYYY-MM-DD HH:MM:SS in local time on a 24-hour clock, or the fallback. */
export function formatLocalDateTime(value: StoredMember | Date, fallback = ''): string {
  const date = readableDate(value);
  if (!date) return fallback;
  return `${formatLocalDate(date)} ${two(date.getHours())}:${two(date.getMinutes())}:${two(date.getSeconds())}`;
}
