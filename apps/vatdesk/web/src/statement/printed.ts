// Printed text of a statement: spaces as the statement prints them, amounts in exact
// cents with the sign the print shows, and slash dates.
import type { PrintedAmount } from './types.ts';

/** No-break, figure and narrow no-break spaces become blanks; runs of white space one blank; trimmed. */
export function normaliseStatementSpaces(text: string): string {
  return text.replace(/[\u00a0\u2007\u202f]/g, ' ').replace(/\s+/g, ' ').trim();
}

const AMOUNT_SHAPE = /^(?:(?:0|[1-9]\d*)|(?:[1-9]\d{0,2}(?:[ ,]\d{3})+))\.(\d{2})$/;
const MAX_SAFE = BigInt(Number.MAX_SAFE_INTEGER);

export function parsePrintedAmount(text: string | null | undefined): PrintedAmount {
  if (text === null || text === undefined || text === '') return { raw: null, cents: null, printedSign: 'missing' };
  const raw = text;
  const ambiguous: PrintedAmount = { raw, cents: null, printedSign: 'ambiguous' };
  let body = text.replace(/[\u00a0\u2007\u202f]/g, ' ').replace(/[\u2212\u2012\u2013]/g, '-').trim();
  let negative = false;
  if (body.startsWith('(') && body.endsWith(')') && body.length >= 2) {
    negative = true;
    body = body.slice(1, -1).trim();
  } else if (body.startsWith('-')) {
    negative = true;
    body = body.slice(1);
  } else if (body.startsWith('+')) {
    body = body.slice(1);
  }
  body = body.trim();
  const match = AMOUNT_SHAPE.exec(body);
  if (!match || (body.includes(' ') && body.includes(','))) return ambiguous;
  const integerPart = body.slice(0, body.length - 3).replace(/[ ,]/g, '');
  const magnitude = BigInt(integerPart) * 100n + BigInt(match[1]!);
  if (magnitude > MAX_SAFE) return ambiguous;
  const cents = Number(magnitude);
  if (cents === 0) return { raw, cents: 0, printedSign: 'zero' };
  return negative ? { raw, cents: -cents, printedSign: 'negative' } : { raw, cents, printedSign: 'positive' };
}

/** "YYYY/MM/DD" naming a real day, as "YYYY-MM-DD"; anything else null. */
export function parseSlashDate(text: string | null | undefined): string | null {
  if (typeof text !== 'string') return null;
  const match = /^(\d{4})\/(\d{2})\/(\d{2})$/.exec(normaliseStatementSpaces(text));
  if (!match) return null;
  const iso = `${match[1]}-${match[2]}-${match[3]}`;
  return isIsoDate(iso) ? iso : null;
}

/** Exactly "YYYY-MM-DD" and a real calendar day. */
export function isIsoDate(value: unknown): value is string {
  if (typeof value !== 'string' || !/^\d{4}-\d{2}-\d{2}$/.test(value)) return false;
  const [year, month, day] = value.split('-').map(Number) as [number, number, number];
  const date = new Date(0);
  date.setUTCFullYear(year, month - 1, day);
  date.setUTCHours(0, 0, 0, 0);
  return date.getUTCFullYear() === year && date.getUTCMonth() === month - 1 && date.getUTCDate() === day;
}
