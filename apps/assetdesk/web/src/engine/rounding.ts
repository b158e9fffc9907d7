import { roundToCents } from '@tolvar/web/money.ts';
// Rounding at the end of each computation, and the cap rule of depreciation.

/** A rounded amount; a value that is not finite counts as 0. */
export function cents(value: number): number {
  return Number.isFinite(value) ? roundToCents(value) : 0;
}

const CAP_TOLERANCE = 0.000000001;

/** min(value, cap) rounded to cents, or the cap itself when the unrounded value lies
 * within a billionth of it. */
export function capped(value: number, cap: number): number {
  const limited = Math.min(value, cap);
  if (Math.abs(limited - cap) <= CAP_TOLERANCE) return cap;
  return cents(limited);
}
