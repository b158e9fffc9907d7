// How document values become workbook cells: calendar dates at 00:00 UTC, timestamps
// as date-times, millilitres as litres with three decimals, numbers kept only when
// finite.
import { mlToLitres, roundLitres } from '../model/units.ts';
import type { CellValue } from './sheetLayout.ts';

const DATE_TEXT = /^(\d{4})-(\d{2})-(\d{2})$/;

/** "YYYY-MM-DD" as a date at 00:00 UTC; anything else is an empty cell. */
export function dateCell(value: unknown): Date | null {
  if (typeof value !== 'string') return null;
  const m = DATE_TEXT.exec(value);
  if (!m) return null;
  const at = new Date(Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3])));
  return at.getUTCMonth() === Number(m[2]) - 1 && at.getUTCDate() === Number(m[3]) ? at : null;
}

/** A timestamp text as a date-time; anything unreadable is an empty cell. */
export function dateTimeCell(value: unknown): Date | null {
  if (typeof value !== 'string' || value.trim() === '') return null;
  const ms = Date.parse(value);
  return Number.isNaN(ms) ? null : new Date(ms);
}

/** Litres of `ml` millilitres at millilitre precision; a non-finite value counts as 0. */
export function litresCell(ml: unknown): number {
  const n = typeof ml === 'number' && Number.isFinite(ml) ? ml : 0;
  return roundLitres(mlToLitres(n));
}

export const numberOrEmpty = (value: unknown): number | null => (typeof value === 'number' && Number.isFinite(value) ? value : null);

export const amountCell = (value: unknown): number => (typeof value === 'number' && Number.isFinite(value) ? value : 0);

export const textCell = (value: unknown): string => (typeof value === 'string' ? value : typeof value === 'number' && Number.isFinite(value) ? String(value) : '');

export const yesNo = (value: unknown): string => (value ? 'Yes' : 'No');

export type Row = CellValue[];
