// Dates as they appear in client registers. A day-month order that cannot be decided
// is reported as ambiguous, never guessed.

export type DateReading = { ok: true; iso: string } | { ok: false; reason: 'empty' | 'invalid' | 'ambiguous' };

const MONTHS = ['jan', 'feb', 'mar', 'apr', 'may', 'jun', 'jul', 'aug', 'sep', 'oct', 'nov', 'dec'];
const INVALID: DateReading = { ok: false, reason: 'invalid' };

function isoOf(year: number, month: number, day: number): string | null {
  if (!Number.isInteger(year) || year < 100 || month < 1 || month > 12 || day < 1 || day > 31) return null;
  const date = new Date(Date.UTC(2000, month - 1, day));
  date.setUTCFullYear(year);
  if (date.getUTCFullYear() !== year || date.getUTCMonth() !== month - 1 || date.getUTCDate() !== day) return null;
  return `${String(year).padStart(4, '0')}-${String(month).padStart(2, '0')}-${String(day).padStart(2, '0')}`;
}

function reading(iso: string | null): DateReading {
  return iso ? { ok: true, iso } : INVALID;
}

function monthOfWord(word: string): number {
  return MONTHS.indexOf(word.slice(0, 3).toLowerCase()) + 1;
}

function fullYear(text: string): number {
  const year = Number(text);
  if (text.length !== 2) return year;
  return year >= 50 ? 1900 + year : 2000 + year;
}

function leadingInt(text: string): number {
  const match = /^\d+/.exec(text);
  return match ? Number(match[0]) : NaN;
}

export function parseImportDate(input: string): DateReading {
  const text = String(input ?? '').trim();
  if (text === '') return { ok: false, reason: 'empty' };
  let m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(text);
  if (m) return reading(isoOf(Number(m[1]), Number(m[2]), Number(m[3])));
  m = /^(\d{4})\/(\d{1,2})\/(\d{1,2})$/.exec(text);
  if (m) return reading(isoOf(Number(m[1]), Number(m[2]), Number(m[3])));
  m = /^(\d{1,2})[-/ ]([A-Za-z]{3,9})[-/ ](\d{2}|\d{4})$/.exec(text);
  if (m) {
    const month = monthOfWord(m[2]);
    return month ? reading(isoOf(fullYear(m[3]), month, Number(m[1]))) : INVALID;
  }
  if (/^\d/.test(text) && /[/-]/.test(text)) return numericDate(text);
  m = /^(\d{1,2})\s+([A-Za-z]+)\s+(\d{4})$/.exec(text);
  if (m) {
    const month = monthOfWord(m[2]);
    return month ? reading(isoOf(Number(m[3]), month, Number(m[1]))) : INVALID;
  }
  m = /^([A-Za-z]+)\s+(\d{1,2})[,\s]+(\d{4})$/.exec(text);
  if (m) {
    const month = monthOfWord(m[1]);
    return month ? reading(isoOf(Number(m[3]), month, Number(m[2]))) : INVALID;
  }
  if (/^\d+$/.test(text)) {
    const serial = Number(text);
    if (serial <= 10000 || serial >= 100000) return INVALID;
    const date = new Date(Date.UTC(1899, 11, 30) + serial * 86400000);
    return reading(isoOf(date.getUTCFullYear(), date.getUTCMonth() + 1, date.getUTCDate()));
  }
  return INVALID;
}

function numericDate(text: string): DateReading {
  const parts = text.split(/[/-]/);
  if (parts.length !== 3) return INVALID;
  const first = leadingInt(parts[0]);
  const second = leadingInt(parts[1]);
  const yearText = /^\d+/.exec(parts[2])?.[0] ?? '';
  const year = yearText === '' ? NaN : fullYear(yearText);
  const dayFirst = isoOf(year, second, first);
  const monthFirst = isoOf(year, first, second);
  if (first <= 12 && second <= 12 && first !== second && dayFirst && monthFirst) return { ok: false, reason: 'ambiguous' };
  return reading(dayFirst);
}
