// Litres as the user types them into a form field: "5000", "12 850,00", "1 200,5" or
// "12,850.00". While typing, a readable figure beyond the field's range is pulled into
// it (above the limit becomes the limit, below 0 becomes 0) and any other text stays as
// typed, so "12 8" on its way to "12 850" is never rewritten.
import { readAmountText } from '@tolvar/web/form/numberText.ts';

export const LITRE_FIELD_LIMIT = 10_000_000;

const reading = (text: string) => readAmountText(text, { negatives: true, brackets: false, max: Number.POSITIVE_INFINITY });

export function clampLitreText(text: string, limit = LITRE_FIELD_LIMIT): string {
  const read = reading(text);
  if (read.kind === 'too-large') return String(limit);
  if (read.kind !== 'value') return text;
  if (read.value > limit) return String(limit);
  if (read.value < 0) return '0';
  return text;
}

// The litres a field holds: a blank field is 0, text that is not a figure NaN (the
// form's checks then name the field).
export function litresOfText(text: string): number {
  const read = reading(text);
  if (read.kind === 'blank') return 0;
  if (read.kind === 'value') return read.value;
  return Number.NaN;
}
