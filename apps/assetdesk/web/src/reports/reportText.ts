// Texts every report shares: the year-end label, an amount as the screens show it and a
// register text as a workbook cell holds it.
import { MONTH_NAMES, fyEndParts } from '../engine/fiscalYear.ts';
import { formatMoney } from '../model/money.ts';

/** An amount as the report screens show it: "—" for zero. */
export const screenAmount = (n: number): string => (n === 0 ? '—' : formatMoney(n));

/** The year end written out: "28 February 2026". */
export function yearEndLabel(year: number, fyEndMonth: number): string {
  const end = fyEndParts(year, fyEndMonth);
  return `${end.d} ${MONTH_NAMES[end.m - 1]} ${end.y}`;
}

/** A register text as an .xlsx cell holds it, exactly as typed. The workbooks write it
 * as a text cell, which a spreadsheet never evaluates, so "=Server rack" needs no
 * apostrophe there (CSV, which has no cell types, keeps the guard of csvGuard). */
export function registerCellText(value: unknown): string {
  return value === undefined || value === null ? '' : String(value);
}
