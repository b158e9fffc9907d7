// Handwritten dates, read only as dates the sheet allows: the printed week, or the
// days around it for the office's hand-over dates.
import { foldZeroOne, normalizeReading, similarity } from './textForms.ts';
import { noValue, type Alternative, type ParsedField } from './parsedField.ts';

const DAY_MS = 86_400_000;
const MAX_LISTED_DAYS = 40;

const toDay = (date: string) => Date.UTC(Number(date.slice(0, 4)), Number(date.slice(5, 7)) - 1, Number(date.slice(8, 10)));
const toText = (ms: number) => new Date(ms).toISOString().slice(0, 10);

/** Every date from start to end ("YYYY-MM-DD"), start and end moved by whole days, at most 40. */
export function allowedDates(start: string, end: string, daysBefore = 0, daysAfter = 0): string[] {
  const dates: string[] = [];
  const last = toDay(end) + daysAfter * DAY_MS;
  for (let day = toDay(start) - daysBefore * DAY_MS; day <= last && dates.length < MAX_LISTED_DAYS; day += DAY_MS) {
    dates.push(toText(day));
  }
  return dates;
}

const STRUCTURED = /^(\d{1,2})(?:\s*[./-]\s*(\d{1,2})(?:\s*[./-]\s*(\d{4}|\d{2}))?)?$/;
const PERIOD = 'date resolved from the printed period';

function matching(dates: string[], day: number, month?: number, year?: number): string[] {
  return dates.filter(
    (d) =>
      Number(d.slice(8, 10)) === day &&
      (month === undefined || Number(d.slice(5, 7)) === month) &&
      (year === undefined || Number(d.slice(0, 4)) === year),
  );
}

function structured(dates: string[], day: number, month?: number, year?: number): ParsedField {
  const found = matching(dates, day, month, year);
  if (found.length === 1) {
    const exact = month !== undefined;
    const source = exact ? PERIOD : 'day resolved from the printed period';
    const confidence = exact ? 1 : 0.72;
    return { value: found[0], confidence, alternatives: [{ value: found[0], score: confidence, source }], warnings: [], exact };
  }
  const swapped = found.length === 0 && month !== undefined ? matching(dates, month, day, year) : [];
  if (swapped.length === 1) {
    const source = `${PERIOD} (month first)`;
    if (month! > 12) return { value: swapped[0], confidence: 1, alternatives: [{ value: swapped[0], score: 1, source }], warnings: [], exact: true };
    return {
      value: swapped[0],
      confidence: 0.72,
      alternatives: [{ value: swapped[0], score: 0.72, source }],
      warnings: ['Read as month first to fall inside the printed period — check it against the paper sheet.'],
      exact: false,
    };
  }
  const several = found.length > 1 ? found : swapped;
  if (several.length > 1) {
    return noValue(
      0.5,
      'The handwritten day matches more than one date in the printed period.',
      several.map((value) => ({ value, score: 0.5, source: PERIOD })),
    );
  }
  return noValue(0, 'The handwritten date falls outside the printed period.');
}

/**
 * The ways a date may be written as digits only: day first (ddmmyy, ddmmyyyy), or, for
 * eight digits that begin with an allowed year, in the date comb's order yyyymmdd.
 */
function writtenForms(date: string, yearFirst: boolean): string[] {
  const [y, m, d] = [date.slice(0, 4), date.slice(5, 7), date.slice(8, 10)];
  return yearFirst ? [y + m + d] : [d + m + y.slice(2), d + m + y];
}

function constrained(dates: string[], digits: string): ParsedField {
  const yearFirst = digits.length === 8 && dates.some((d) => d.startsWith(digits.slice(0, 4)));
  const scored = dates
    .map((date) => ({ date, score: Math.max(...writtenForms(date, yearFirst).map((w) => similarity(digits, w))) }))
    .sort((a, b) => b.score - a.score);
  const alternatives: Alternative[] = scored.slice(0, 3).map((s) => ({ value: s.date, score: s.score, source: 'date constrained to the printed period' }));
  const best = scored[0]?.score ?? 0;
  if (best < 0.62) return noValue(best, 'The handwritten date could not be constrained safely.', alternatives);
  const margin = best - (scored[1]?.score ?? 0);
  return {
    value: scored[0].date,
    confidence: Math.min(1, 0.9 * best + Math.min(0.1, margin)),
    alternatives,
    warnings: margin < 0.08 ? ['The best handwritten date has a close alternative.'] : [],
    exact: best === 1 && margin >= 0.08,
  };
}

/** A handwritten date among the allowed dates ("YYYY-MM-DD"), never outside them. */
export function parseDateReading(raw: string, dates: string[]): ParsedField {
  const text = foldZeroOne(normalizeReading(raw));
  const m = STRUCTURED.exec(text);
  if (m) {
    const year = m[3] === undefined ? undefined : m[3].length === 2 ? 2000 + Number(m[3]) : Number(m[3]);
    return structured(dates, Number(m[1]), m[2] === undefined ? undefined : Number(m[2]), year);
  }
  return constrained(dates, text.replace(/\D/g, ''));
}
