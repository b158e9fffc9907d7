// Reading the text of a VAT201 return into its values: the header (period, VAT
// number, trading name, declaration date, payment reference), the box lines, amounts
// glued to their box number, the diesel section and the return's own totals. The first
// value found for a box wins; a later different one is a warning. A blank is never
// turned into zero.
import { createEmptyVat201Values } from '../store/factories.ts';
import type { Vat201Confidence, Vat201Values } from '../store/records.ts';
import { parseVat201Amount } from './amount.ts';
import { vat201ArithmeticWarnings } from './arithmetic.ts';
import { VAT201_BOX_FIELDS, isVat201BoxCode } from './boxes.ts';

export const MIN_PDF_TEXT_LENGTH = 40;
export const PDF_UNREADABLE_MESSAGE =
  'Tolvar could not read this PDF reliably. Please upload the SARS-generated VAT201 PDF, not a scanned copy.';

export type { Vat201Confidence };

export interface Vat201ParseResult {
  values: Vat201Values;
  warnings: string[];
  readable: boolean;
  confidence: Vat201Confidence;
}

const collapse = (text: string) => text.replace(/\s+/g, ' ').trim();

/**
 * Says VAT201 and carries at least one mark of the return's own form: its "Tax Period"
 * label, a period code marked P, or its output or input tax total. Another document
 * that only mentions a return is not one: the statement of account names "VAT201" and
 * prints "TAX PERIOD 202402" on its balance lines, and "202402 PAYMENT" is no period
 * mark, so its title refuses it and a "Tax Period" followed at once by a code does not
 * count as the return's label.
 */
export function isVat201Text(text: string): boolean {
  const flat = collapse(text);
  if (!/VAT201/i.test(flat)) return false;
  if (/Statement of Account|(?<![A-Za-z0-9_])VATSA(?![A-Za-z0-9_])/i.test(flat)) return false;
  return (
    /Tax Period(?!\s*\d{6})/i.test(flat) ||
    /(?<![A-Za-z0-9_])\d{6}\s*P(?![A-Za-z0-9_])/.test(flat) ||
    /TOTAL OUTPUT TAX/i.test(flat) ||
    /TOTAL INPUT TAX/i.test(flat)
  );
}

interface Reading {
  values: Vat201Values;
  warnings: string[];
}

function warnOnce(reading: Reading, warning: string) {
  if (!reading.warnings.includes(warning)) reading.warnings.push(warning);
}

/** Writes a box's amount unless the box already holds one; a different later amount is a warning. */
export function setBoxValue(reading: Reading, code: string, amount: number) {
  const upper = code.toUpperCase();
  if (!isVat201BoxCode(upper)) return;
  const field = VAT201_BOX_FIELDS[upper];
  const current = reading.values[field];
  if (current === null) {
    reading.values[field] = amount;
  } else if (typeof current === 'number' && Math.abs(amount - current) > 0.005) {
    warnOnce(reading, `Box ${upper} appears more than once with different amounts; the first amount was retained for review.`);
  }
}

/**
 * The name on the return's "Trading Name" line, up to the end of the line (or a VAT
 * registration or other-name label printed after it on the same line). A return
 * without that line gives the name between "Other Name" and "VAT Reg No." instead.
 */
export function readTradingName(text: string): string | null {
  const label = /Trading Name[ \t]*:?([^\n]*)/i.exec(text);
  if (label) {
    const name = collapse(label[1]!.replace(/(?:^|\s)(?:VAT Reg(?:istration)? No\b|Other Name\b).*$/i, ''));
    return name === '' ? null : name;
  }
  const other = /Other Name\s+(.+?)\s+VAT Reg No\./i.exec(text)?.[1];
  return other ? collapse(other) : null;
}

export function readVat201Header(text: string, reading: Reading) {
  const { values, warnings } = reading;
  const period =
    /Tax Period\s*\(CCYYMM\)\s*(\d{6})/i.exec(text)?.[1] ?? /(?<![A-Za-z0-9_])(\d{6})\s*P(?![A-Za-z0-9_])/.exec(text)?.[1];
  if (period) values.taxPeriod = period;
  else warnings.push('Tax period could not be read from the VAT201 text.');

  const candidates: string[] = [];
  for (const m of text.matchAll(/VAT Reg(?:istration)? No\.?\s*(\d{10})/gi)) candidates.push(m[1]!);
  for (const m of text.matchAll(/(?<![A-Za-z0-9_])(\d{10})\s*NO(?![A-Za-z0-9_])/g)) candidates.push(m[1]!);
  const numbers = [...new Set(candidates)];
  if (numbers.length === 0) {
    warnings.push('VAT number could not be read from the VAT201 text.');
  } else {
    values.vatNumber = numbers[0]!;
    if (numbers.length > 1) {
      warnings.push(
        `More than one VAT number was found (${numbers.join(', ')}); confirm the correct vendor before importing.`,
      );
    }
  }

  const name = readTradingName(text);
  if (name) values.tradingName = name;

  const date = /Date\s*\(CCYYMMDD\)\s*(\d{8})/i.exec(text)?.[1];
  if (date) values.declarationDate = `${date.slice(0, 4)}-${date.slice(4, 6)}-${date.slice(6, 8)}`;

  const reference =
    /(\d{10}VC\d{7})\s*Payment/i.exec(text)?.[1] ?? /Payment\s*Reference No\.\s*(\S+)/i.exec(text)?.[1];
  if (reference) values.paymentReference = reference;
}

// Box codes in the order they are tried, so that 14A is not read as 14 or 1.
const BOX = '(1A|2A|4A|14A|15A|38|2[0-5]|1[0-9]|[1-9])';
// An amount is read whole by its grouping: a first group of one to three digits and
// then groups of exactly three (by blank, comma or full stop), or digits without
// grouping, and at most two decimals. No amount starts with a redundant zero, so a
// box code printed beside a grouped amount ("1 000.00 19 R") can never swallow the
// amount's first group or lend its own digits to the amount.
const NUMBER = '(?:0|[1-9]\\d{0,2}(?:[ \\u00a0.,]\\d{3})+|[1-9]\\d*)(?:[.,]\\d{1,2})?';
const AMOUNT = `(\\(?\\s*-?\\s*${NUMBER}\\s*\\)?)(?![\\d.,])`;
// An amount found inside a line starts where a number starts, not in its middle.
const AMOUNT_START = '(?<![\\d.,]|\\d[ \\u00a0])';
const R_END = 'R(?=\\s|[A-Za-z]|$)';
const WORD_END = '(?=\\s+[A-Za-z]{2}|$)';
const WORD_R = '(?<![A-Za-z0-9_])R';

const LINE_PATTERNS: { pattern: RegExp; amount: number; box: number }[] = [
  { pattern: new RegExp(`^${BOX}\\s+${AMOUNT}\\s*${R_END}`, 'i'), box: 1, amount: 2 },
  { pattern: new RegExp(`^${BOX}\\s+R\\s+${AMOUNT}${WORD_END}`, 'i'), box: 1, amount: 2 },
  { pattern: new RegExp(`^${AMOUNT}\\s+${BOX}\\s*${R_END}`, 'i'), box: 2, amount: 1 },
  { pattern: new RegExp(`^R\\s+${AMOUNT}\\s+${BOX}${WORD_END}`, 'i'), box: 2, amount: 1 },
];
const DIESEL_LINE = new RegExp(`^${AMOUNT}\\s+(2[1-4])\\s+(?=[A-Za-z])`, 'i');
const LEFTOVER_PAIRS = [
  new RegExp(`${AMOUNT_START}${AMOUNT}\\s+${BOX}\\s*${R_END}`, 'gi'),
  new RegExp(`${WORD_R}\\s+${AMOUNT}\\s+${BOX}${WORD_END}`, 'gi'),
];

function readAmountInto(reading: Reading, code: string, amountText: string) {
  const amount = parseVat201Amount(amountText);
  if (amount !== null) setBoxValue(reading, code, amount);
}

export function readVat201BoxLines(text: string, reading: Reading) {
  const lines = text
    .replace(/\u00a0/g, ' ')
    .split('\n')
    .map((line) => line.replace(/\r$/, '').trim())
    .filter((line) => line !== '');
  const leftover: string[] = [];
  for (const line of lines) {
    const hit = LINE_PATTERNS.map(({ pattern, box, amount }) => ({ m: pattern.exec(line), box, amount })).find((h) => h.m);
    if (hit?.m) {
      readAmountInto(reading, hit.m[hit.box]!, hit.m[hit.amount]!);
      continue;
    }
    const diesel = DIESEL_LINE.exec(line);
    if (diesel) readAmountInto(reading, diesel[2]!, diesel[1]!);
    leftover.push(line);
  }
  for (const line of leftover) {
    for (const m of line.matchAll(LEFTOVER_PAIRS[0]!)) readAmountInto(reading, m[2]!, m[1]!);
  }
  for (const line of leftover) {
    for (const m of line.matchAll(LEFTOVER_PAIRS[1]!)) readAmountInto(reading, m[2]!, m[1]!);
  }
}

/** '1234.5613' → 1234.56 in box 13: two decimals of cents, the rest of the digits the box. */
export function splitGluedAmount(number: string, letter = ''): { code: string; amount: number } | null {
  const at = number.indexOf('.');
  const decimals = number.slice(at + 1);
  if (at < 0 || decimals.length < 3) return null;
  const amount = parseVat201Amount(`${number.slice(0, at)}.${decimals.slice(0, 2)}`);
  if (amount === null) return null;
  return { code: decimals.slice(2) + letter, amount };
}

export function readGluedBoxAmounts(text: string, reading: Reading) {
  for (const m of text.matchAll(/(-?\d+\.\d+)([A-Z])?\s*R(?=[A-Za-z]|\s|$)/g)) {
    const glued = splitGluedAmount(m[1]!, m[2] ?? '');
    if (glued && isVat201BoxCode(glued.code)) setBoxValue(reading, glued.code, glued.amount);
  }
}

const DIESEL_BOXES = ['21', '22', '23', '24', '25'] as const;

export function checkDieselSection(text: string, reading: Reading) {
  if (!/DIESEL REFUND/i.test(text)) return;
  const blank = DIESEL_BOXES.filter((code) => reading.values[VAT201_BOX_FIELDS[code]] === null);
  if (blank.length === 0) return;
  const named = blank.length === 1 ? `box ${blank[0]} is` : `boxes ${blank.join(', ')} are`;
  reading.warnings.push(
    `Diesel refund section is present but ${named} blank or could not be extracted. Review the source; blank values were not changed to zero.`,
  );
}

const REQUIRED: { name: string; blank: (v: Vat201Values) => boolean }[] = [
  { name: 'tax period', blank: (v) => v.taxPeriod === null },
  { name: 'VAT number', blank: (v) => v.vatNumber === null },
  ...(['1', '4', '13', '14', '15', '19', '20', '38'] as const).map((code) => ({
    name: `box ${code}`,
    blank: (v: Vat201Values) => v[VAT201_BOX_FIELDS[code]] === null,
  })),
];

export function parseVat201Text(text: string): Vat201ParseResult {
  const trimmed = text.trim();
  if (trimmed.length < MIN_PDF_TEXT_LENGTH || !isVat201Text(trimmed)) {
    return { values: createEmptyVat201Values(), warnings: [PDF_UNREADABLE_MESSAGE], readable: false, confidence: 'low' };
  }
  const reading: Reading = { values: createEmptyVat201Values(), warnings: [] };
  readVat201Header(trimmed, reading);
  readVat201BoxLines(trimmed, reading);
  readGluedBoxAmounts(trimmed, reading);
  checkDieselSection(trimmed, reading);
  reading.warnings.push(...vat201ArithmeticWarnings(reading.values));
  let missing = false;
  for (const required of REQUIRED) {
    if (required.blank(reading.values)) {
      missing = true;
      reading.warnings.push(`Could not parse ${required.name} from VAT201.`);
    }
  }
  const confidence: Vat201Confidence = missing ? 'low' : reading.warnings.length > 0 ? 'medium' : 'high';
  return { values: reading.values, warnings: reading.warnings, readable: true, confidence };
}
