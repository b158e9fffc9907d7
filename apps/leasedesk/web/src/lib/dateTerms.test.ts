import { describe, expect, it } from 'vitest';
import {
  addMonthsClamped,
  contractEndDateFromTerm,
  contractPeriodMode,
  daysInMonth,
  formatDateParts,
  formatDisplayDate,
  leaseTermMonths,
  parseDateParts,
  stepDay,
  termRoundTripsExactly,
} from './dateTerms.ts';

describe('parseDateParts and formatDateParts', () => {
  it.each<[unknown, ReturnType<typeof parseDateParts>]>([
    ['2024-02-29', { year: 2024, month: 2, day: 29 }],
    [' 2024-02-29 ', { year: 2024, month: 2, day: 29 }],
    ['1900-02-29', null],
    ['2000-02-29', { year: 2000, month: 2, day: 29 }],
    ['0000-01-01', { year: 0, month: 1, day: 1 }],
    ['2024-04-31', null],
    ['2024-4-30', null],
    ['24-04-30', null],
    ['2024/04/30', null],
    [null, null],
  ])('%j parses to %j', (text, parts) => {
    expect(parseDateParts(text)).toEqual(parts);
    if (parts) expect(formatDateParts(parts)).toBe(String(text).trim());
  });

  it('pads the year to four digits and refuses an impossible day', () => {
    expect(formatDateParts({ year: 45, month: 3, day: 7 })).toBe('0045-03-07');
    expect(formatDateParts({ year: 2023, month: 2, day: 29 })).toBeNull();
    expect(daysInMonth(2024, 13)).toBeNull();
    expect(daysInMonth(10000, 1)).toBeNull();
  });
});

describe('date steps', () => {
  it.each([
    [{ year: 2024, month: 12, day: 31 }, 1, '2025-01-01'],
    [{ year: 2024, month: 3, day: 1 }, -1, '2024-02-29'],
    [{ year: 2023, month: 3, day: 1 }, -1, '2023-02-28'],
  ] as const)('%j stepped by %i is %s', (parts, step, expected) => {
    expect(formatDateParts(stepDay(parts, step)!)).toBe(expected);
  });

  it('stops at the ends of the calendar', () => {
    expect(stepDay({ year: 9999, month: 12, day: 31 }, 1)).toBeNull();
    expect(stepDay({ year: 0, month: 1, day: 1 }, -1)).toBeNull();
  });

  it.each([
    ['2024-01-31', 1, '2024-02-29'],
    ['2023-01-31', 13, '2024-02-29'],
    ['2024-05-15', 0, '2024-05-15'],
  ])('%s plus %i months, clamped, is %s', (start, months, expected) => {
    expect(formatDateParts(addMonthsClamped(parseDateParts(start)!, months)!)).toBe(expected);
  });

  it('refuses negative or fractional months', () => {
    expect(addMonthsClamped(parseDateParts('2024-01-01')!, -1)).toBeNull();
    expect(addMonthsClamped(parseDateParts('2024-01-01')!, 1.5)).toBeNull();
  });
});

describe('lease terms', () => {
  it.each<[string, string, number | null]>([
    ['2024-01-15', '2025-01-14', 12],
    ['2024-01-31', '2024-02-29', 2],
    ['2024-01-01', '2024-12-31', 12],
    ['2024-01-15', '2024-02-13', 1],
    ['2024-01-15', '2024-01-20', 1],
    ['2024-03-31', '2024-04-29', 1],
    ['2025-01-01', '2024-12-31', null],
    ['2025-01-01', 'not a date', null],
  ])('from %s to %s is %j months', (start, end, months) => {
    expect(leaseTermMonths(start, end)).toBe(months);
  });

  it.each<[string, unknown, string | null]>([
    ['2024-01-15', 12, '2025-01-14'],
    ['2024-01-31', 1, '2024-02-28'],
    ['2024-01-01', 60, '2028-12-31'],
    ['2024-01-01', 0, null],
    ['2024-01-01', 2.5, null],
    ['2024-02-30', 12, null],
  ])('from %s over %j months the contract ends %j', (start, months, end) => {
    expect(contractEndDateFromTerm(start, months)).toBe(end);
  });

  it.each<[string, string, boolean, 'term' | 'endDate', number | null]>([
    ['2024-01-15', '2025-01-14', true, 'term', 12],
    ['2024-01-01', '2028-12-31', true, 'term', 60],
    ['2024-01-15', '2025-01-20', false, 'endDate', 12],
    ['2024-01-15', '', false, 'endDate', null],
  ])('from %s to %s round-trips: %s (%s, %j months)', (start, end, exact, mode, months) => {
    expect(termRoundTripsExactly(start, end)).toBe(exact);
    expect(contractPeriodMode(start, end)).toMatchObject({ mode, exactRoundTrip: exact, termMonths: months });
  });
});

describe('formatDisplayDate', () => {
  it.each([
    ['2025-02-28', '28/02/2025'],
    ['', '—'],
    [null, '—'],
    ['28 Feb 2025', '28 Feb 2025'],
  ])('%j shows as %s', (text, shown) => expect(formatDisplayDate(text)).toBe(shown));
});
