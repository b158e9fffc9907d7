// VAT period codes (CCYYMM, the month in which a period ends), their dates, the codes
// of a financial year and their labels.
import type { PeriodCodeResult, PeriodType } from './records.ts';

const SIX_DIGITS = 'VAT period must be six numeric digits in CCYYMM format, for example 202506.';
const SHORT_MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];
const MONTHS = [
  'January', 'February', 'March', 'April', 'May', 'June',
  'July', 'August', 'September', 'October', 'November', 'December',
];

export function parsePeriodCode(text: string): PeriodCodeResult {
  const code = text.trim();
  if (!/^[0-9]{6}$/.test(code)) return { valid: false, error: SIX_DIGITS, year: null, month: null };
  const year = Number(code.slice(0, 4));
  const month = Number(code.slice(4, 6));
  if (year < 1900 || year > 9999) return { valid: false, error: 'VAT period year is not valid.', year, month };
  if (month < 1 || month > 12) return { valid: false, error: 'VAT period month must be between 01 and 12.', year, month };
  return { valid: true, error: null, year, month };
}

const two = (n: number) => String(n).padStart(2, '0');
const lastDay = (year: number, month: number) => new Date(Date.UTC(year, month, 0)).getUTCDate();

/** First and last day of a period; a bi-monthly period also covers the month before. Throws on an invalid code. */
export function periodDates(code: string, periodType: PeriodType | string): { periodStart: string; periodEnd: string } {
  const parsed = parsePeriodCode(code);
  if (!parsed.valid || parsed.year === null || parsed.month === null) throw new Error(parsed.error ?? 'VAT period is invalid.');
  const { year, month } = parsed;
  const periodEnd = `${year}-${two(month)}-${two(lastDay(year, month))}`;
  if (periodType !== 'bi-monthly') return { periodStart: `${year}-${two(month)}-01`, periodEnd };
  const startYear = month === 1 ? year - 1 : year;
  const startMonth = month === 1 ? 12 : month - 1;
  return { periodStart: `${startYear}-${two(startMonth)}-01`, periodEnd };
}

/** The twelve months ending with the end month of the year, oldest first. */
export function monthlyPeriodCodes(financialYear: number, endMonth: number): string[] {
  const codes: string[] = [];
  for (let back = 11; back >= 0; back -= 1) {
    const index = financialYear * 12 + (endMonth - 1) - back;
    codes.push(`${Math.floor(index / 12)}${two((index % 12) + 1)}`);
  }
  return codes;
}

export function biMonthlyPeriodCodes(financialYear: number, endMonth: number): string[] {
  return monthlyPeriodCodes(financialYear, endMonth).filter((_, i) => i % 2 === 1);
}

export function periodLabel(text: string): string {
  if (!/^[0-9]{6}$/.test(text)) return text;
  const month = Number(text.slice(4, 6));
  if (month < 1 || month > 12) return text;
  return `${SHORT_MONTHS[month - 1]} ${text.slice(0, 4)}`;
}

export function monthName(month: number): string {
  return Number.isInteger(month) && month >= 1 && month <= 12 ? MONTHS[month - 1]! : String(month);
}

const longLabel = (code: string) => `${monthName(Number(code.slice(4, 6)))} ${code.slice(0, 4)}`;

export function setupPlanText(financialYear: number, endMonth: number, periodType: PeriodType | string): string {
  if (periodType === 'custom') {
    return 'No periods are generated for a custom VAT cycle — you add each period yourself after setup.';
  }
  const codes = monthlyPeriodCodes(financialYear, endMonth);
  const span = `from ${longLabel(codes[0]!)} to ${longLabel(codes[codes.length - 1]!)}`;
  return periodType === 'bi-monthly'
    ? `Vatdesk will create the 6 bi-monthly VAT periods ${span}.`
    : `Vatdesk will create the 12 monthly VAT periods ${span}.`;
}
