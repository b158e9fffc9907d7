// Calendar dates and lease terms on "YYYY-MM-DD" texts, by whole numbers only (no
// Date objects, so neither the machine's zone nor daylight changes can move a day).

export interface DateParts {
  year: number;
  month: number;
  day: number;
}

export interface ContractPeriodMode {
  mode: 'term' | 'endDate';
  termMonths: number | null;
  exactRoundTrip: boolean;
  calculatedEndDate: string | null;
}

export function isLeapYear(year: number): boolean {
  return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;
}

const isWhole = (n: number) => Number.isInteger(n);

export function daysInMonth(year: number, month: number): number | null {
  if (!isWhole(year) || !isWhole(month) || year < 0 || year > 9999 || month < 1 || month > 12) return null;
  if (month === 2) return isLeapYear(year) ? 29 : 28;
  return [4, 6, 9, 11].includes(month) ? 30 : 31;
}

function isValidParts(parts: DateParts): boolean {
  const last = daysInMonth(parts.year, parts.month);
  return last !== null && isWhole(parts.day) && parts.day >= 1 && parts.day <= last;
}

export function parseDateParts(text: unknown): DateParts | null {
  if (typeof text !== 'string') return null;
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text.trim());
  if (!m) return null;
  const parts = { year: Number(m[1]), month: Number(m[2]), day: Number(m[3]) };
  return isValidParts(parts) ? parts : null;
}

export function formatDateParts(parts: DateParts): string | null {
  if (!isValidParts(parts)) return null;
  const pad = (n: number, w: number) => String(n).padStart(w, '0');
  return `${pad(parts.year, 4)}-${pad(parts.month, 2)}-${pad(parts.day, 2)}`;
}

export function compareDateParts(a: DateParts, b: DateParts): number {
  return a.year - b.year || a.month - b.month || a.day - b.day;
}

export function addMonthsClamped(parts: DateParts, months: number): DateParts | null {
  if (!Number.isSafeInteger(months) || months < 0 || !isValidParts(parts)) return null;
  const index = parts.year * 12 + (parts.month - 1) + months;
  const year = Math.floor(index / 12);
  const month = (index % 12) + 1;
  const last = daysInMonth(year, month);
  if (last === null) return null;
  return { year, month, day: Math.min(parts.day, last) };
}

export function stepDay(parts: DateParts, step: 1 | -1): DateParts | null {
  if (!isValidParts(parts)) return null;
  let { year, month, day } = parts;
  day += step;
  if (day < 1) {
    month -= 1;
    if (month < 1) {
      month = 12;
      year -= 1;
    }
    if (year < 0) return null;
    day = daysInMonth(year, month)!;
  } else if (day > daysInMonth(year, month)!) {
    day = 1;
    month += 1;
    if (month > 12) {
      month = 1;
      year += 1;
    }
    if (year > 9999) return null;
  }
  return { year, month, day };
}

export function isMonthEnd(parts: DateParts): boolean {
  return isValidParts(parts) && parts.day === daysInMonth(parts.year, parts.month);
}

export function termMonthsBetween(start: DateParts, end: DateParts): number | null {
  if (compareDateParts(end, start) < 0) return null;
  const n = (end.year - start.year) * 12 + (end.month - start.month);
  let term: number;
  if (isMonthEnd(end)) term = n + 1;
  else if (end.day + 1 >= start.day) term = n;
  else term = n - 1;
  return Math.max(1, term);
}

export function leaseTermMonths(startText: unknown, endText: unknown): number | null {
  const start = parseDateParts(startText);
  const end = parseDateParts(endText);
  return start && end ? termMonthsBetween(start, end) : null;
}

export function isPositiveWholeNumber(value: unknown): value is number {
  return typeof value === 'number' && Number.isSafeInteger(value) && value > 0;
}

export function contractEndDateFromTerm(startText: unknown, months: unknown): string | null {
  const start = parseDateParts(startText);
  if (!start || !isPositiveWholeNumber(months)) return null;
  const shifted = addMonthsClamped(start, months);
  let candidate = shifted ? stepDay(shifted, -1) : null;
  for (let i = 0; i < 3 && candidate; i++) {
    if (termMonthsBetween(start, candidate) === months) return formatDateParts(candidate);
    candidate = stepDay(candidate, 1);
  }
  return null;
}

export function termRoundTripsExactly(startText: unknown, endText: unknown): boolean {
  const end = parseDateParts(endText);
  const term = leaseTermMonths(startText, endText);
  if (!end || term === null) return false;
  return contractEndDateFromTerm(startText, term) === formatDateParts(end);
}

export function contractPeriodMode(startText: unknown, endText: unknown): ContractPeriodMode {
  const termMonths = leaseTermMonths(startText, endText);
  const calculatedEndDate = termMonths === null ? null : contractEndDateFromTerm(startText, termMonths);
  const end = parseDateParts(endText);
  const exactRoundTrip = end !== null && calculatedEndDate !== null && formatDateParts(end) === calculatedEndDate;
  return { mode: exactRoundTrip ? 'term' : 'endDate', termMonths, exactRoundTrip, calculatedEndDate };
}

// "YYYY-MM-DD" as "DD/MM/YYYY"; "—" for nothing; other texts unchanged.
export function formatDisplayDate(text: string | null | undefined): string {
  if (!text) return '—';
  const parts = text.split('-');
  if (parts.length !== 3) return text;
  return `${parts[2]}/${parts[1]}/${parts[0]}`;
}

// The local calendar date of `date`.
export function localIsoDate(date: Date): string {
  const pad = (n: number, w = 2) => String(n).padStart(w, '0');
  return `${pad(date.getFullYear(), 4)}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
}
