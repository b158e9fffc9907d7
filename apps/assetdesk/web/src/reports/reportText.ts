// Texts every report shares: the year-end label and the guard
// that keeps a register text from being read as a formula by a spreadsheet.
import { MONTH_NAMES, fyEndParts } from '../engine/fiscalYear.ts';

/** The year end written out: "28 February 2026". */
export function yearEndLabel(year: number, fyEndMonth: number): string {
  const end = fyEndParts(year, fyEndMonth);
  return `${end.d} ${MONTH_NAMES[end.m - 1]} ${end.y}`;
}

/** A register text as a cell holds it: with a leading apostrophe when it begins (after
 * white space) with "=", "+", "-" or "@", so that it stays text. */
export function guardRegisterText(value: unknown): string {
  const text = value === undefined || value === null ? '' : String(value);
  return /^\s*[=+\-@]/.test(text) ? `'${text}` : text;
}
