// How taxdesk reads every entered amount and rate, and the small helpers the engine,
// the workbook model, the export and the screens share. None of them throws.

// An amount whose absolute value is at most one cent counts as zero throughout the
// engine: no generated line, warning or review note comes from it.
export const AMOUNT_TOLERANCE = 0.01;

// The largest magnitude read as an amount. Beyond it a double no longer holds every
// whole rand, and products of two such figures (amount × raw rate) could overflow to
// an infinity; a larger figure is not an amount anyone entered and reads as 0.
export const MAX_AMOUNT = Number.MAX_SAFE_INTEGER;

export const INVALID_RATE_MESSAGE = 'Enter a valid tax rate between 1% and 100%.';

// Digits with an optional decimal point (or a point and digits) and an optional
// exponent. Written so that a long run of digits is matched without backtracking
// blow-up.
const NUMBER_TEXT = /^[+-]?(?:\d+(?:\.\d*)?|\.\d+)(?:[eE][+-]?\d+)?$/;

// A figure as an amount: one beyond MAX_AMOUNT (or not finite) reads as 0.
export function boundedAmount(value: number): number {
  return Number.isFinite(value) && Math.abs(value) <= MAX_AMOUNT ? value : 0;
}

// A stored or typed amount as a number. A comma is always a thousands separator, so
// "R 1 234,00" is 123400; text in parentheses is negative; anything unreadable is 0.
export function toAmount(value: unknown): number {
  if (typeof value === 'number') return boundedAmount(value);
  if (typeof value === 'boolean') return value ? 1 : 0;
  if (typeof value !== 'string') return 0;
  let text = value.trim().replace(/^[Rr]\s*/, '');
  if (text === '') return 0;
  let negative = false;
  if (text.length >= 2 && text.startsWith('(') && text.endsWith(')')) {
    negative = true;
    text = text.slice(1, -1).trim();
  }
  text = text.replace(/[\s,]/g, '').replace(/^[Rr]/, '').replace(/%$/, '');
  if (!NUMBER_TEXT.test(text)) return 0;
  const amount = boundedAmount(Number(text));
  return negative && amount !== 0 ? -Math.abs(amount) : amount;
}

// A figure the engine computed itself (a sum or product of amounts may lie beyond
// MAX_AMOUNT): any finite number as it is, anything else 0.
export function readFigure(value: number): number {
  return Number.isFinite(value) ? value : 0;
}

// False for null, undefined and a text that is blank after trimming; true otherwise
// (0 and false included).
export function hasValue(value: unknown): boolean {
  if (value === null || value === undefined) return false;
  if (typeof value === 'string') return value.trim() !== '';
  return true;
}

// Any stored value as text: null and undefined give the empty text, and a value that
// cannot be turned into text gives the empty text instead of an exception.
export function textOf(value: unknown): string {
  if (typeof value === 'string') return value;
  if (value === null || value === undefined) return '';
  try {
    return String(value);
  } catch {
    return '';
  }
}

export function lowerText(value: unknown): string {
  return textOf(value).toLowerCase();
}

export interface RateValidation {
  valid: boolean;
  rate: number;
  message: string;
}

// `value` is null when the rate was left blank.
export function parseRate(value: number | null): RateValidation {
  if (value === null) return { valid: false, rate: 27, message: INVALID_RATE_MESSAGE };
  const rate = value;
  if (!Number.isFinite(rate) || rate <= 0 || rate > 100) return { valid: false, rate: 0, message: INVALID_RATE_MESSAGE };
  return { valid: true, rate, message: '' };
}

export interface PriorYearRate {
  rate?: number;
  reviewNotes: string[];
}

const INVALID_PRIOR_RATE_NOTE =
  'Prior year tax rate: the value entered is invalid (it must be between 1% and 100%). Opening deferred tax balances were measured at the current rate instead.';

// The rate at which opening deferred balances were measured, when it differs from the
// current one.
export function resolvePriorYearRate(prior: number | null, rate: number): PriorYearRate {
  if (prior === null) return { reviewNotes: [] };
  if (prior === 0) return { reviewNotes: [] };
  if (!Number.isFinite(prior) || prior < 0 || prior > 100) return { reviewNotes: [INVALID_PRIOR_RATE_NOTE] };
  if (Math.abs(prior - rate) < 0.0005) return { reviewNotes: [] };
  return {
    rate: prior,
    reviewNotes: [
      `Prior year tax rate: opening deferred tax balances are measured at ${plainNumber(prior)}% (current rate ${plainNumber(rate)}%). ` +
        'The remeasurement to the current rate is recognised in profit or loss and appears as ' +
        '"Tax rate change"' +
        ' in the tax rate reconciliation. Rows with their own row-level tax rate are not adjusted — review those separately.',
    ],
  };
}

// A new row id: a random UUID when the platform offers one.
export function newId(): string {
  const crypto = (globalThis as { crypto?: { randomUUID?: () => string } }).crypto;
  if (crypto && typeof crypto.randomUUID === 'function') return crypto.randomUUID();
  return `id_${Math.random().toString(36).slice(2, 10)}`;
}

// Cents for the export: the value nudged up by the smallest double step above 1, so a
// stored 1.005 rounds to 1.01; halves go toward positive infinity.
export function roundMoney(value: unknown): number {
  return Math.round((Number(value) + Number.EPSILON) * 100) / 100;
}

// The UTC calendar date of the given date (now when absent or not a valid date).
export function todayIsoDate(date?: unknown): string {
  let when = date === undefined ? new Date() : new Date(date as string | number | Date);
  const year = when.getUTCFullYear();
  if (Number.isNaN(when.getTime()) || year < 0 || year > 9999) when = new Date();
  return when.toISOString().slice(0, 10);
}

// A text a spreadsheet would evaluate as a formula gets an apostrophe in front.
export function escapeSheetCell<T>(value: T): T | string {
  return typeof value === 'string' && /^[=+\-@]/.test(value) ? `'${value}` : value;
}

export function escapeSheetRows<T>(rows: readonly (readonly T[])[]): (T | string)[][] {
  return rows.map((row) => row.map(escapeSheetCell));
}

// A number in its shortest plain form: 28, 27.5, 0.0000001 (never exponent notation).
export function plainNumber(value: number): string {
  const text = String(value);
  const match = /^(-?)(\d+)(?:\.(\d+))?e([+-]\d+)$/.exec(text);
  if (!match) return text;
  const [, sign, whole, fraction = '', exponentText] = match;
  const digits = whole + fraction;
  const point = whole.length + Number(exponentText);
  if (point <= 0) return `${sign}0.${'0'.repeat(-point)}${digits}`;
  if (point >= digits.length) return `${sign}${digits}${'0'.repeat(point - digits.length)}`;
  return `${sign}${digits.slice(0, point)}.${digits.slice(point)}`;
}

// Comma thousands separators and at most `maxDecimals` decimals, whatever the machine's
// locale: 750000 gives "750,000", 1234.5 gives "1,234.5".
const groupedFormats = new Map<string, Intl.NumberFormat>();
export function groupedNumber(value: number, maxDecimals: number, minDecimals = 0): string {
  const key = `${minDecimals}:${maxDecimals}`;
  let format = groupedFormats.get(key);
  if (!format) {
    format = new Intl.NumberFormat('en-US', { minimumFractionDigits: minDecimals, maximumFractionDigits: maxDecimals, useGrouping: true });
    groupedFormats.set(key, format);
  }
  return format.format(value);
}

// The same grouping with exactly `decimals` decimals, without Intl for the figures of
// ordinary size (about three times faster; the explanations of a large schedule write
// hundreds of them per compile).
export function groupedDigits(value: number, decimals: number): string {
  if (!(Math.abs(value) < 1e21)) return groupedNumber(value, decimals, decimals);
  const text = value.toFixed(decimals);
  const point = text.indexOf('.');
  const whole = point < 0 ? text : text.slice(0, point);
  return whole.replace(/\B(?=(\d{3})+(?!\d))/g, ',') + (point < 0 ? '' : text.slice(point));
}
