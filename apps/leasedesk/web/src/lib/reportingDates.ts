// The financial year-ends a company may report at: one per calendar year that its
// leases' start and end dates span, newest first.
import { daysInMonth, localIsoDate, parseDateParts } from './dateTerms.ts';

export function financialYearEndDate(year: number, month: number): string {
  const last = daysInMonth(year, month) ?? 31;
  return `${year}-${String(month).padStart(2, '0')}-${String(last).padStart(2, '0')}`;
}

// The dates each lease spans, as its contract holds them.
export type LeaseSpan = { input: { contract: { startDate: string; contractEndDate: string } } };

export function reportingDateOptions(financialYearEndMonth: number, leases: readonly LeaseSpan[]): string[] {
  const years: number[] = [];
  for (const lease of leases) {
    for (const text of [lease.input?.contract?.startDate, lease.input?.contract?.contractEndDate]) {
      if (typeof text !== 'string' || text === '') continue;
      const parts = parseDateParts(text);
      const year = parts ? parts.year : Number(text.slice(0, 4));
      if (Number.isInteger(year)) years.push(year);
    }
  }
  if (years.length === 0) return [];
  const first = Math.min(...years);
  const last = Math.max(...years);
  const options: string[] = [];
  for (let year = last; year >= first; year--) options.push(financialYearEndDate(year, financialYearEndMonth));
  return options;
}

export function upcomingYearEnd(month: number, now: Date): string {
  const today = localIsoDate(now);
  const thisYear = financialYearEndDate(now.getFullYear(), month);
  return today > thisYear ? financialYearEndDate(now.getFullYear() + 1, month) : thisYear;
}

export function defaultReportingDate(month: number, options: readonly string[], now: Date): string {
  if (options.length === 0) return '';
  const upcoming = upcomingYearEnd(month, now);
  if (options.includes(upcoming)) return upcoming;
  const today = localIsoDate(now);
  const onOrAfter = options.filter((o) => o >= today).sort();
  if (onOrAfter.length > 0) return onOrAfter[0]!;
  return options[options.length - 1]!;
}

// Keeps the chosen date while it is still offered, else the default.
export function keepOrDefaultReportingDate(current: string, month: number | undefined, options: readonly string[], now: Date): string {
  if (!month || options.length === 0) return '';
  return options.includes(current) ? current : defaultReportingDate(month, options, now);
}
