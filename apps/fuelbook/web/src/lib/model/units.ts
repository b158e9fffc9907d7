// Quantities, money, ids and dates as the company document keeps them. Litres the
// ledger counts are integer millilitres; figures are shown in en-ZA whatever the
// machine's locale.
import { MONEY_LOCALE } from '@tolvar/web/money';

/** Integer millilitres of the litres; a non-finite value is refused. */
export function litresToMl(litres: number): number {
  if (!Number.isFinite(litres)) throw new Error('Litres must be a finite number');
  return Math.round(litres * 1000);
}

export function mlToLitres(ml: number): number {
  return Math.round(ml) / 1000;
}

/** The litres at millilitre precision (three decimals). */
export function roundLitres(litres: number): number {
  return mlToLitres(litresToMl(litres));
}

export function roundMoney(amount: number): number {
  return Math.round((amount + Number.EPSILON) * 100) / 100;
}

/**
 * The value as a number in [min, max]; blank text gives the fallback, and so does a
 * value that is not finite.
 */
export function clampNumber(value: unknown, min = 0, max = Number.MAX_SAFE_INTEGER, fallback = min): number {
  if (typeof value === 'string' && value.trim() === '') return fallback;
  if (value === null || value === undefined) return fallback;
  const n = typeof value === 'number' ? value : Number(value);
  if (!Number.isFinite(n)) return fallback;
  return Math.min(max, Math.max(min, n));
}

export const clampLitres = (value: unknown): number => clampNumber(value, 0, 10_000_000);
export const clampMoney = (value: unknown): number => clampNumber(value, 0, 1_000_000_000);
export const clampRefundRate = (value: unknown): number => clampNumber(value, 0, 1000);
export const clampMeterReading = (value: unknown): number => clampNumber(value, 0, 100_000_000);

const formatters = new Map<string, Intl.NumberFormat>();
function numberFormat(min: number, max: number): Intl.NumberFormat {
  const key = `${min}-${max}`;
  let format = formatters.get(key);
  if (!format) {
    format = new Intl.NumberFormat(MONEY_LOCALE, { minimumFractionDigits: min, maximumFractionDigits: max });
    formatters.set(key, format);
  }
  return format;
}

/** "R 1 234,50". */
export function formatRand(amount: number): string {
  return `R ${numberFormat(2, 2).format(amount)}`;
}

/** "1 234,5 L": at most one decimal. */
export function formatLitres(litres: number): string {
  return `${numberFormat(0, 1).format(litres)} L`;
}

/** "1 234,567 L": at most three decimals. */
export function formatLitresPrecise(litres: number): string {
  return `${numberFormat(0, 3).format(litres)} L`;
}

const DATE_TEXT = /^(\d{4})-(\d{2})-(\d{2})$/;

/** "1 July 2026"; a text that is not a date comes back unchanged. */
export function formatLongDate(date: string): string {
  const m = DATE_TEXT.exec(date);
  if (!m) return date;
  const at = new Date(Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3]), 12));
  if (Number.isNaN(at.getTime())) return date;
  return new Intl.DateTimeFormat(MONEY_LOCALE, { day: 'numeric', month: 'long', year: 'numeric', timeZone: 'UTC' }).format(at);
}

export function now(): string {
  return new Date().toISOString();
}

/** Today's date in UTC, "YYYY-MM-DD". */
export function today(): string {
  return now().slice(0, 10);
}

let idCounter = 0;

/** The prefix, a hyphen and a random UUID (or the time and a page-wide counter). */
export function newId(prefix: string): string {
  const uuid = globalThis.crypto?.randomUUID?.bind(globalThis.crypto);
  if (uuid) return `${prefix}-${uuid()}`;
  idCounter += 1;
  return `${prefix}-${Date.now()}-${idCounter}`;
}
