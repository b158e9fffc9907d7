// Handwritten quantities: units dropped, O/Q/I/L read as digits, and separators taken
// only where they cannot mean two things.
import { foldZeroOne, normalizeReading } from './textForms.ts';
import { noValue, type ParsedField } from './parsedField.ts';

export interface NumberOptions {
  negative: boolean;
  decimal: boolean;
  /** A single "." or "," before exactly one last digit is the decimal point (the litres comb "LLLL.L"). */
  oneDecimalPlace?: boolean;
}

const UNIT = /\s*(?:LITRES|LITRE|LTRS|LTR|L)\s*$/;
const GROUPED = /^\d{1,3}(?:[.,]\d{3})+$/;
const ONE_PLACE = /^\d+[.,]\d$/;

export function parseNumberReading(raw: string, options: NumberOptions): ParsedField {
  const text = foldZeroOne(normalizeReading(raw).replace(UNIT, ''));
  const negative = options.negative && text.includes('-');
  const figures = text.replace(/[^0-9.,]/g, '');
  let number: string;
  if (options.decimal || (options.oneDecimalPlace && ONE_PLACE.test(figures))) {
    const separators = figures.replace(/[0-9]/g, '');
    if (separators.length > 1 || (separators.includes('.') && separators.includes(','))) {
      return noValue(0, 'The handwritten decimal/thousands punctuation is ambiguous.');
    }
    number = figures.replace(',', '.');
  } else {
    if (/[.,]/.test(text) && !GROUPED.test(figures)) {
      return noValue(0, 'The handwritten whole-number separator is ambiguous and was not normalized silently.');
    }
    number = figures.replace(/[.,]/g, '');
  }
  if (number === '' || number === '.' || number.split('.').length > 2) {
    return noValue(0, 'The handwritten number could not be parsed safely.');
  }
  const magnitude = Number(number);
  const value = negative && magnitude !== 0 ? -magnitude : magnitude;
  if (!Number.isFinite(value)) return noValue(0, 'The handwritten number is not finite.');
  return { value, confidence: 0.98, alternatives: [{ value, score: 0.98, source: 'field-specific numeric parser' }], warnings: [], exact: true };
}
