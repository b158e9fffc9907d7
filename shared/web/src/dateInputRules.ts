// Calendar arithmetic of the date field, on plain "YYYY-MM-DD" texts. Dates are
// handled as UTC calendar days so that no time zone or daylight change can move a
// day; "today" is the local calendar date.

export const MIN_YEAR = 1900;
export const MAX_YEAR = 2100;

const DATE_TEXT = /^(\d{4})-(\d{2})-(\d{2})$/;

export function daysInMonth(year: number, month: number): number {
  return new Date(Date.UTC(year, month, 0)).getUTCDate();
}

// A real calendar date written YYYY-MM-DD with a year from 1900 to 2100.
export function isValidDateText(text: unknown): text is string {
  if (typeof text !== 'string') return false;
  const m = DATE_TEXT.exec(text);
  if (!m) return false;
  const year = Number(m[1]);
  const month = Number(m[2]);
  const day = Number(m[3]);
  if (year < MIN_YEAR || year > MAX_YEAR || month < 1 || month > 12) return false;
  return day >= 1 && day <= daysInMonth(year, month);
}

const pad = (n: number, width = 2) => String(n).padStart(width, '0');

function fromUtc(date: Date): string {
  return `${pad(date.getUTCFullYear(), 4)}-${pad(date.getUTCMonth() + 1)}-${pad(date.getUTCDate())}`;
}

function toUtc(text: string): Date {
  const [y, m, d] = text.split('-').map(Number) as [number, number, number];
  const date = new Date(Date.UTC(2000, m - 1, d));
  date.setUTCFullYear(y);
  return date;
}

export function todayText(now: Date = new Date()): string {
  return `${pad(now.getFullYear(), 4)}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}

export function addDays(text: string, days: number): string {
  const date = toUtc(text);
  date.setUTCDate(date.getUTCDate() + days);
  return fromUtc(date);
}

// Moves by whole months keeping the day, reduced to the target month's length.
export function addMonthsKeepingDay(text: string, months: number): string {
  const [y, m, d] = text.split('-').map(Number) as [number, number, number];
  const index = y * 12 + (m - 1) + months;
  const year = Math.floor(index / 12);
  const month = index - year * 12 + 1;
  return `${pad(year, 4)}-${pad(month)}-${pad(Math.min(d, daysInMonth(year, month)))}`;
}

export function firstOfMonth(text: string): string {
  return `${text.slice(0, 7)}-01`;
}

export function lastOfMonth(text: string): string {
  const [y, m] = text.split('-').map(Number) as [number, number];
  return `${text.slice(0, 7)}-${pad(daysInMonth(y, m))}`;
}

export interface Bounds {
  min?: string;
  max?: string;
}

// Only valid date texts bound the calendar.
export function validBounds(min: unknown, max: unknown): Bounds {
  return { min: isValidDateText(min) ? min : undefined, max: isValidDateText(max) ? max : undefined };
}

export function clampToBounds(text: string, { min, max }: Bounds): string {
  if (min !== undefined && text < min) return min;
  if (max !== undefined && text > max) return max;
  return text;
}

export function isWithinBounds(text: string, { min, max }: Bounds): boolean {
  return (min === undefined || text >= min) && (max === undefined || text <= max);
}

// Whether the view may move by `months`: the target month lies in 1900-2100 and
// overlaps the bounds.
export function canMoveView(viewMonth: string, months: number, bounds: Bounds): boolean {
  const target = addMonthsKeepingDay(firstOfMonth(viewMonth), months);
  const year = Number(target.slice(0, 4));
  if (year < MIN_YEAR || year > MAX_YEAR) return false;
  if (bounds.max !== undefined && target > bounds.max) return false;
  if (bounds.min !== undefined && lastOfMonth(target) < bounds.min) return false;
  return true;
}

// The 42 days shown for a month: six weeks from the Monday on or before its first day.
export function monthGrid(viewMonth: string): string[] {
  const first = firstOfMonth(viewMonth);
  const weekday = (toUtc(first).getUTCDay() + 6) % 7; // Monday 0 … Sunday 6
  const start = addDays(first, -weekday);
  return Array.from({ length: 42 }, (_, i) => addDays(start, i));
}

// "March 2025": the en-ZA long month name and the year.
export function monthHeading(viewMonth: string): string {
  return new Intl.DateTimeFormat('en-ZA', { month: 'long', year: 'numeric', timeZone: 'UTC' }).format(toUtc(firstOfMonth(viewMonth)));
}

// Where the calendar opens: the value when valid, else today, kept within the bounds.
export function initialFocusDate(value: string, bounds: Bounds, today: string): string {
  return clampToBounds(isValidDateText(value) ? value : today, bounds);
}
