// Financial years of a register and the date arithmetic the engines share. Year Y
// ends on the last day of the year-end month M in calendar year Y and begins on the
// first day of the following month in year Y − 1. Dates are "YYYY-MM-DD" texts.
import { depreciationStartDate, type Asset } from '../model/asset.ts';

export interface DateParts {
  y: number;
  m: number;
  d: number;
}

const DATE_FORM = /^(\d{4})-(\d{2})-(\d{2})$/;
const MS_PER_DAY = 86_400_000;
const pad = (n: number) => String(n).padStart(2, '0');

export const MONTH_NAMES = [
  'January', 'February', 'March', 'April', 'May', 'June',
  'July', 'August', 'September', 'October', 'November', 'December',
] as const;

/** The parts of a real calendar date in "YYYY-MM-DD", else undefined. */
export function parseDate(text: string | undefined | null): DateParts | undefined {
  if (typeof text !== 'string') return undefined;
  const match = DATE_FORM.exec(text);
  if (!match) return undefined;
  const y = Number(match[1]);
  const m = Number(match[2]);
  const d = Number(match[3]);
  if (m < 1 || m > 12 || d < 1 || d > daysInMonth(y, m)) return undefined;
  return { y, m, d };
}

const MONTH_DAYS = [31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31];

export function isLeapYear(y: number): boolean {
  return (y % 4 === 0 && y % 100 !== 0) || y % 400 === 0;
}

export function daysInMonth(y: number, m: number): number {
  return m === 2 && isLeapYear(y) ? 29 : MONTH_DAYS[m - 1]!;
}

export function formatDate(y: number, m: number, d: number): string {
  return `${String(y).padStart(4, '0')}-${pad(m)}-${pad(d)}`;
}

/** Days since 1970-01-01 of a date's parts. */
export function dayNumber(p: DateParts): number {
  return Date.UTC(p.y, p.m - 1, p.d) / MS_PER_DAY;
}

export function dateOfDayNumber(day: number): string {
  const date = new Date(day * MS_PER_DAY);
  return formatDate(date.getUTCFullYear(), date.getUTCMonth() + 1, date.getUTCDate());
}

/** Whole days from `a` to `b`, rounded to the nearest day. */
export function daysBetween(a: DateParts, b: DateParts): number {
  return Math.round(dayNumber(b) - dayNumber(a));
}

export function fyOfMonth(y: number, m: number, fyEndMonth: number): number {
  return m <= fyEndMonth ? y : y + 1;
}

export function fyOfDate(p: DateParts, fyEndMonth: number): number {
  return fyOfMonth(p.y, p.m, fyEndMonth);
}

export function fyEndParts(year: number, fyEndMonth: number): DateParts {
  return { y: year, m: fyEndMonth, d: daysInMonth(year, fyEndMonth) };
}

export function fyStartParts(year: number, fyEndMonth: number): DateParts {
  return fyEndMonth === 12 ? { y: year, m: 1, d: 1 } : { y: year - 1, m: fyEndMonth + 1, d: 1 };
}

export function fyEndDate(year: number, fyEndMonth: number): string {
  const p = fyEndParts(year, fyEndMonth);
  return formatDate(p.y, p.m, p.d);
}

export function fyStartDate(year: number, fyEndMonth: number): string {
  const p = fyStartParts(year, fyEndMonth);
  return formatDate(p.y, p.m, p.d);
}

/** Days in financial year Y: 365 or 366. */
export function daysInFinancialYear(year: number, fyEndMonth: number): number {
  return dayNumber(fyEndParts(year, fyEndMonth)) - dayNumber(fyStartParts(year, fyEndMonth)) + 1;
}

/** True when the date falls within financial year Y, both ends included. */
export function isInFinancialYear(date: string | undefined, year: number, fyEndMonth: number): boolean {
  if (!date) return false;
  return date >= fyStartDate(year, fyEndMonth) && date <= fyEndDate(year, fyEndMonth);
}

/** The first year that accrues after a take-on in month (yT, mT): a take-on in the
 * year-end month itself counts as taken on at that year end. */
export function firstYearAfterTakeOn(yT: number, mT: number, fyEndMonth: number): number {
  return mT < fyEndMonth ? yT : yT + 1;
}

/** The financial year of today's month (local time). */
export function currentFinancialYear(fyEndMonth: number, now: Date = new Date()): number {
  return fyOfMonth(now.getFullYear(), now.getMonth() + 1, fyEndMonth);
}

/** Y − (year of the depreciation start month) + 1; 0 without a start date. */
export function yearNumber(asset: Asset, year: number, fyEndMonth: number): number {
  const start = parseDate(depreciationStartDate(asset));
  if (!start) return 0;
  return year - fyOfDate(start, fyEndMonth) + 1;
}

/** "28 February 2025". */
export function fyLabel(year: number, fyEndMonth: number): string {
  const end = fyEndParts(year, fyEndMonth);
  return `${end.d} ${MONTH_NAMES[end.m - 1]} ${end.y}`;
}

/** Every financial year from the earliest purchase (else take-on) date of the assets to
 * the later of the latest such or disposal date and next calendar year. */
export function yearsWithAssets(assets: readonly Asset[], fyEndMonth: number | null, now: Date = new Date()): number[] {
  if (!fyEndMonth) return [];
  let first = Infinity;
  let last = -Infinity;
  for (const asset of assets) {
    const entry = parseDate(asset.purchaseDate || asset.takeOnDate);
    if (!entry) continue;
    const year = fyOfDate(entry, fyEndMonth);
    first = Math.min(first, year);
    last = Math.max(last, year);
    const disposal = parseDate(asset.disposalDate);
    if (disposal) last = Math.max(last, fyOfDate(disposal, fyEndMonth));
  }
  if (first === Infinity) return [];
  last = Math.max(last, now.getFullYear() + 1);
  const years: number[] = [];
  for (let year = first; year <= last; year++) years.push(year);
  return years;
}
