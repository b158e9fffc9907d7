// VAT numbers compared by their digits, so spaces and dashes never make a mismatch.
import type { StoredMember } from '@tolvar/web/storedJson.ts';

export const VAT_NUMBER_LENGTH = 10;

export function vatNumberDigits(text: StoredMember): string {
  return typeof text === 'string' ? text.replace(/\D/g, '') : '';
}

export function normaliseVatNumber(text: StoredMember): string {
  return vatNumberDigits(text).slice(0, VAT_NUMBER_LENGTH);
}

/** True when either side has no digits; otherwise the digit strings must be equal. */
export function vatNumbersMatch(a: StoredMember, b: StoredMember): boolean {
  const left = vatNumberDigits(a);
  const right = vatNumberDigits(b);
  if (left === '' || right === '') return true;
  return left === right;
}
