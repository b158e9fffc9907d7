// Exact cents: every sum and difference of statement amounts goes through these. An
// operand that is missing or not a safe integer, or a result beyond the safe range,
// gives null, never a rounded figure.
import type { PrintedAmount } from './types.ts';

const safe = (value: unknown): value is number => Number.isSafeInteger(value);

export function addCents(a: number | null | undefined, b: number | null | undefined): number | null {
  if (!safe(a) || !safe(b)) return null;
  const sum = a + b;
  return Number.isSafeInteger(sum) ? sum : null;
}

export function subtractCents(a: number | null | undefined, b: number | null | undefined): number | null {
  if (!safe(a) || !safe(b)) return null;
  const difference = a - b;
  return Number.isSafeInteger(difference) ? difference : null;
}

/** The sum of an empty list is 0. */
export function sumCents(values: readonly (number | null | undefined)[]): number | null {
  let total: number | null = 0;
  for (const value of values) {
    total = addCents(total, value);
    if (total === null) return null;
  }
  return total;
}

/** Printed, exact and signed as printed. */
export function isMappedAmount(amount: PrintedAmount | null | undefined): boolean {
  if (!amount || amount.raw === null || !safe(amount.cents)) return false;
  if (amount.cents === 0) return amount.printedSign === 'zero';
  return amount.cents < 0 ? amount.printedSign === 'negative' : amount.printedSign === 'positive';
}

export function isMissingOrMapped(amount: PrintedAmount | null | undefined): boolean {
  if (amount && amount.raw === null && amount.cents === null && amount.printedSign === 'missing') return true;
  return isMappedAmount(amount);
}
