// Dates as they are typed here, always day first: "15/04/2026", "15-04-2026",
// "2026-04-15", "15 Apr 2026", "15 April 2026". A month-first text is never guessed:
// "04/15/2026" has no month 15 and is refused. The reading is the stored form, YYYY-MM-DD.
import { isValidDateText } from './dateInputRules.ts';

export type DateReading = { kind: 'blank' } | { kind: 'date'; date: string } | { kind: 'unreadable' };

const MONTHS = ['january', 'february', 'march', 'april', 'may', 'june', 'july', 'august', 'september', 'october', 'november', 'december'];

function monthNumber(name: string): number {
  const lower = name.toLowerCase();
  return MONTHS.findIndex((full) => full === lower || (lower.length === 3 && full.startsWith(lower))) + 1;
}

function isoDate(year: string, month: number, day: string): string {
  return `${year}-${String(month).padStart(2, '0')}-${day.padStart(2, '0')}`;
}

function candidate(text: string): string | null {
  let m = /^(\d{4})-(\d{1,2})-(\d{1,2})$/.exec(text);
  if (m) return isoDate(m[1]!, Number(m[2]), m[3]!);
  m = /^(\d{1,2})[/-](\d{1,2})[/-](\d{4})$/.exec(text);
  if (m) return isoDate(m[3]!, Number(m[2]), m[1]!);
  m = /^(\d{1,2})\s+([A-Za-z]+)\.?,?\s+(\d{4})$/.exec(text);
  if (m) {
    const month = monthNumber(m[2]!);
    return month > 0 ? isoDate(m[3]!, month, m[1]!) : null;
  }
  return null;
}

/** Reads a typed date; blank text is its own reading. */
export function readDateText(text: string): DateReading {
  const trimmed = text.trim().replace(/[\u00a0\u202f]/g, ' ');
  if (trimmed === '') return { kind: 'blank' };
  const date = candidate(trimmed);
  return date !== null && isValidDateText(date) ? { kind: 'date', date } : { kind: 'unreadable' };
}

/** The sentence under a date field whose text was refused; the field keeps its date. */
export function dateRefusal(field: string): string {
  return `${field}: type a date as 15/04/2026, 2026-04-15 or 15 Apr 2026 (day first). The previous date has not changed.`;
}

export type CommitOutcome = { kind: 'reject' } | { kind: 'unchanged' } | { kind: 'change'; value: string };

// What confirming typed text does: a non-empty text that reads as no date is rejected,
// the current value changes nothing, an empty text or another date is taken.
export function commitTypedText(text: string, value: string): CommitOutcome {
  const current = isValidDateText(value) ? value : '';
  const reading = readDateText(text);
  if (reading.kind === 'unreadable') return { kind: 'reject' };
  const next = reading.kind === 'date' ? reading.date : '';
  if (next === current) return { kind: 'unchanged' };
  return { kind: 'change', value: next };
}
