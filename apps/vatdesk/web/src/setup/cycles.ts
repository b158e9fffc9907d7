// The setup form's submission cycles, the cycle labels of a client line and the reading
// of a typed financial year.
import type { PeriodType, VatClient } from '../store/records.ts';
import { monthName } from '../store/periods.ts';

export const SUBMISSION_CYCLES: ReadonlyArray<{ value: PeriodType; title: string; detail: string; badge: string }> = [
  { value: 'monthly', title: 'Every month', detail: 'One VAT return for each month.', badge: '12 periods' },
  { value: 'bi-monthly', title: 'Every two months', detail: 'One VAT return covers two months.', badge: '6 periods' },
  { value: 'custom', title: 'Choose periods myself', detail: 'Add the SARS period codes after setup.', badge: 'Custom' },
];

export function cycleLabel(periodType: string): string {
  if (periodType === 'bi-monthly') return 'Bi-monthly VAT periods';
  if (periodType === 'custom') return 'Custom VAT periods';
  return 'Monthly VAT periods';
}

/** "VAT 4123456789 · FY2025 (year-end February) · Monthly VAT periods". */
export function clientLine(client: Pick<VatClient, 'vatNumber' | 'financialYear' | 'financialYearEndMonth' | 'periodType'>): string {
  const vat = client.vatNumber === '' ? '—' : client.vatNumber;
  return `VAT ${vat} · FY${client.financialYear} (year-end ${monthName(client.financialYearEndMonth)}) · ${cycleLabel(client.periodType)}`;
}

export const MIN_YEAR = 1900;
export const MAX_YEAR = 9999;

/** Exactly four digits from 1900 to 9999, else null (the caller keeps the year it held). */
export function parseYearText(text: string): number | null {
  if (!/^[0-9]{4}$/.test(text)) return null;
  const year = Number(text);
  return year >= MIN_YEAR && year <= MAX_YEAR ? year : null;
}

/** What the year field keeps of a keystroke: digits only, at most four. */
export const yearFieldText = (typed: string): string => typed.replace(/[^0-9]/g, '').slice(0, 4);

export const stepYear = (year: number, step: number): number => Math.min(MAX_YEAR, Math.max(MIN_YEAR, year + step));
