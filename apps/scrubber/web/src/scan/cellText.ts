// The text of a cell and of its note, as the scan reads them. Dates and formulas have
// no cell text: they are never context for their neighbours.
import type ExcelJS from 'exceljs';

interface RichText {
  richText: Array<{ text?: string }>;
}

const isRichText = (value: unknown): value is RichText =>
  typeof value === 'object' && value !== null && Array.isArray((value as RichText).richText);

const runsText = (value: RichText) => value.richText.map((run) => run.text ?? '').join('');

/** Plain decimal digits of a number (no exponent for large whole numbers). */
export function plainNumber(value: number): string {
  return Number.isInteger(value) ? BigInt(value).toString() : String(value);
}

export function cellText(value: ExcelJS.CellValue): string {
  if (value === null || value === undefined) return '';
  if (typeof value === 'string') return value;
  if (typeof value === 'number') return plainNumber(value);
  if (typeof value === 'boolean') return String(value);
  if (value instanceof Date) return '';
  if (isRichText(value)) return runsText(value);
  if (typeof value === 'object' && 'formula' in value) return '';
  if (typeof value === 'object' && 'sharedFormula' in value) return '';
  if (typeof value === 'object' && 'text' in value) {
    const text = (value as { text: unknown }).text;
    if (typeof text === 'string') return text;
    if (isRichText(text)) return runsText(text);
  }
  return '';
}

export function noteText(note: ExcelJS.Cell['note'] | undefined): string {
  if (note === null || note === undefined) return '';
  if (typeof note === 'string') return note;
  const texts = (note as { texts?: Array<{ text?: string }> }).texts;
  return Array.isArray(texts) ? texts.map((run) => run.text ?? '').join('') : '';
}

/** Each double-quoted literal of a formula ("" inside a literal stands for one quotation mark). */
export function formulaLiterals(formula: string): string[] {
  return [...formula.matchAll(/"((?:[^"]|"")*)"/g)].map((match) => match[1]!.replace(/""/g, '"'));
}

/** A literal worth scanning: at least 3 characters with a letter, or a number of 7 digits or more ("6912245052089"). */
export const qualifiesLiteral = (literal: string) =>
  literal.length >= 3 && (/\p{L}/u.test(literal) || (literal.match(/\d/g)?.length ?? 0) >= 7);

/** The text with its percent-encoded runs decoded (a run that is not valid UTF-8 stays as written). */
export function percentDecoded(text: string): string {
  return text.replace(/(?:%[0-9a-fA-F]{2})+/g, (run) => {
    try {
      return decodeURIComponent(run);
    } catch {
      return run;
    }
  });
}
