// The parser of each field of the weekly sheet, and the character class its crop is
// read with.
import { allowedDates, parseDateReading } from './dateParser.ts';
import { matchRegister } from './registerMatch.ts';
import { parseNumberReading } from './numberParser.ts';
import { parseTimeReading } from './timeParser.ts';
import { compactForm, normalizeReading } from './textForms.ts';
import { noValue, type ParsedField, type ParsingContext } from './parsedField.ts';

export type CharClass = 'numeric' | 'code' | 'text';

const NUMERIC_FIELDS = new Set([
  'date', 'time', 'litres', 'meterReading', 'openingPhysicalLitres', 'paperIssuedLitres', 'paperExpectedClosingLitres',
  'physicalClosingLitres', 'paperVarianceLitres', 'closingReadingDate', 'closingReadingTime', 'handedToOfficeDate', 'officeReceivedDate',
]);
const CODE_FIELDS = new Set(['assetCode', 'activityCode', 'operatorCode', 'fieldBlock', 'voidInitials', 'officeReceivedBy']);

export function charClassOf(field: string): CharClass {
  if (NUMERIC_FIELDS.has(field)) return 'numeric';
  return CODE_FIELDS.has(field) ? 'code' : 'text';
}

export function parseFreeText(raw: string): ParsedField {
  // eslint-disable-next-line no-control-regex
  const text = raw.replace(/[\u0000-\u001f\u007f]/g, '').replace(/\s+/g, ' ').trim();
  const value = text === '' ? null : text;
  return {
    value,
    confidence: 0.68,
    alternatives: value === null ? [] : [{ value, score: 0.68, source: 'local handwriting recognizer' }],
    warnings: ['Free-text handwriting always requires human review.'],
    exact: false,
  };
}

const REPLACEMENT = /(?:REPLACE|REPL|REP|RAP)\D{0,8}?(\d{1,2})(?!\d)/;

export function parseReplacementReference(raw: string): ParsedField {
  const m = REPLACEMENT.exec(normalizeReading(raw));
  const row = m ? Number(m[1]) : 0;
  if (row < 1 || row > 99) return noValue(0, 'No replacement row reference was recognized.');
  return { value: row, confidence: 0.92, alternatives: [{ value: row, score: 0.92, source: 'replacement reference parser' }], warnings: [], exact: true };
}

function parseInitials(raw: string): ParsedField {
  const value = compactForm(raw).slice(0, 8);
  if (value === '') return noValue(0, 'No initials were recognized.');
  return { value, confidence: 0.84, alternatives: [{ value, score: 0.84, source: 'initials parser' }], warnings: [], exact: true };
}

const WHOLE_LITRES = new Set(['openingPhysicalLitres', 'paperIssuedLitres', 'paperExpectedClosingLitres', 'physicalClosingLitres']);

/** The reading of one field as the value the sheet allows there, with its doubts. */
export function parseFieldReading(field: string, raw: string, context: ParsingContext): ParsedField {
  switch (field) {
    case 'date':
    case 'closingReadingDate':
      return parseDateReading(raw, allowedDates(context.weekStart, context.weekEnd));
    case 'handedToOfficeDate':
    case 'officeReceivedDate':
      return parseDateReading(raw, allowedDates(context.weekStart, context.weekEnd, 1, 14));
    case 'time':
    case 'closingReadingTime':
      return parseTimeReading(raw);
    case 'litres':
      return parseNumberReading(raw, { negative: false, decimal: false, oneDecimalPlace: true });
    case 'paperVarianceLitres':
      return parseNumberReading(raw, { negative: true, decimal: false });
    case 'meterReading': {
      const parsed = parseNumberReading(raw, { negative: false, decimal: true });
      if (parsed.value === null) return parsed;
      return { ...parsed, exact: false, warnings: [...parsed.warnings, 'Meter/odometer punctuation and prior-reading plausibility require review.'] };
    }
    case 'assetCode':
      return matchRegister(raw, context.assets, { keepUnknownCode: true });
    case 'activityCode':
      return matchRegister(raw, context.activities);
    case 'operatorCode':
      return matchRegister(raw, context.operators);
    case 'fieldBlock': {
      const matched = matchRegister(raw, context.locations);
      return matched.value === null ? parseFreeText(raw) : matched;
    }
    case 'replacementRowNumber':
      return parseReplacementReference(raw);
    case 'voidInitials':
      return parseInitials(raw);
    default:
      return WHOLE_LITRES.has(field) ? parseNumberReading(raw, { negative: false, decimal: false }) : parseFreeText(raw);
  }
}
