import { roundToCents } from '@tolvar/web/money.ts';
import type { StoredJson, StoredMember } from '@tolvar/web/storedJson.ts';
// Rand amounts as the engines compare them: rounded to cents after every step, and a
// difference counts only beyond half a cent. Stored values may be anything a file
// held; these helpers read them without throwing.

export const VAT_TOLERANCE = 0.005;

/** A present amount whose size is strictly beyond the tolerance. */
export function exceedsTolerance(amount: number | null | undefined): amount is number {
  return typeof amount === 'number' && Number.isFinite(amount) && Math.abs(amount) > VAT_TOLERANCE;
}

export function isFiniteAmount(value: StoredMember): value is number {
  return typeof value === 'number' && Number.isFinite(value);
}

/** The value when it is a finite number, else null (a text or NaN in a field is blank). */
export function finiteOrNull(value: StoredMember): number | null {
  return isFiniteAmount(value) ? value : null;
}

/** Inside sums of reconciling items only: a blank or odd amount adds nothing. */
export function amountOrZero(value: StoredMember): number {
  return isFiniteAmount(value) ? value : 0;
}

/** Two decimals with a point, no grouping, a leading minus for negatives ("-100.00"). */
export function plainAmount(amount: number): string {
  return roundToCents(amount).toFixed(2);
}

export function difference(a: number | null, b: number | null): number | null {
  return a === null || b === null ? null : roundToCents(a - b);
}

/** A stored text field read as text; anything else is the empty text. */
export function textOf(value: StoredMember): string {
  return typeof value === 'string' ? value : '';
}

/** A stored list read as a list; anything else is empty. */
export function listOf<T>(value: readonly T[] | StoredMember): T[] {
  return Array.isArray(value) ? (value as T[]) : [];
}

/** The texts of a stored list of texts, in order; entries that are not texts are left out. */
export function textsOf(value: readonly StoredJson[] | StoredMember): string[] {
  return listOf<StoredJson>(value).filter((entry): entry is string => typeof entry === 'string');
}

export function uniqueTexts(texts: readonly string[]): string[] {
  return [...new Set(texts)];
}
