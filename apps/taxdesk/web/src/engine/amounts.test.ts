import { describe, expect, it } from 'vitest';
import {
  escapeSheetCell,
  escapeSheetRows,
  groupedDigits,
  groupedNumber,
  hasValue,
  lowerText,
  MAX_AMOUNT,
  newId,
  parseRate as parseEnteredRate,
  plainNumber,
  resolvePriorYearRate as resolvePriorRate,
  roundMoney,
  todayIsoDate,
  toAmount,
} from './amounts.ts';

// Rates as stored, read as the workbook reader reads them (blank as null).
const parseRate = (value: unknown) => parseEnteredRate(hasValue(value) ? toAmount(value) : null);
const resolvePriorYearRate = (stored: unknown, current: number) =>
  resolvePriorRate(stored === null || stored === undefined ? null : toAmount(stored), current);

describe('toAmount', () => {
  it.each([
    ['R 1,234.50', 1234.5],
    ['(1 000)', -1000],
    ['(-1000)', -1000],
    ['R(250)', -250],
    ['(R250)', -250],
    ['27%', 27],
    ['1e3', 1000],
    // A comma is always a thousands separator, never a decimal mark.
    ['R 1 234,00', 123400],
    ['12abc', 0],
    ['1.2.3', 0],
    ['Infinity', 0],
    ['-', 0],
    ['', 0],
    ['   ', 0],
    ['R', 0],
    ['()', 0],
    ['r 5', 5],
    ['.5', 0.5],
    ['5.', 5],
    ['+7', 7],
    ['1e999', 0],
    ['9'.repeat(400), 0],
    ['1'.repeat(100_000) + 'x', 0],
    [42.5, 42.5],
    [Number.NaN, 0],
    [Number.POSITIVE_INFINITY, 0],
    [Number.NEGATIVE_INFINITY, 0],
    [null, 0],
    [undefined, 0],
    [true, 1],
    [false, 0],
    [{}, 0],
    [[5], 0],
  ])('%j reads as %s', (value, expected) => {
    expect(toAmount(value)).toBe(expected);
  });

  it('reads figures beyond the whole-rand range of a double as 0', () => {
    expect(toAmount(MAX_AMOUNT)).toBe(MAX_AMOUNT);
    expect(toAmount(1e16)).toBe(0);
    expect(toAmount('-' + '9'.repeat(300))).toBe(0);
  });
});

describe('toAmount over ordinary amounts', () => {
  it('reads every ordinary amount, as a number or as grouped rand text, as the amount itself', () => {
    // A small seeded generator: the same 2,000 amounts on every run.
    let seed = 20261215;
    const next = () => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return seed / 2147483648;
    };
    for (let i = 0; i < 2000; i++) {
      const cents = Math.floor(next() * 1e13) * (next() < 0.3 ? -1 : 1);
      const amount = cents / 100;
      expect(toAmount(amount)).toBe(amount);
      expect(toAmount(String(amount))).toBe(amount);
      const grouped = Math.abs(amount)
        .toFixed(2)
        .replace(/\B(?=(\d{3})+(?!\d))/g, ' ');
      const text = amount < 0 ? `(R ${grouped})` : `R ${grouped}`;
      expect(toAmount(text)).toBe(Number(Math.abs(amount).toFixed(2)) * (amount < 0 ? -1 : 1));
    }
  });
});

describe('parseRate', () => {
  const message = 'Enter a valid tax rate between 1% and 100%.';
  it.each([
    ['', { valid: false, rate: 27, message }],
    [null, { valid: false, rate: 27, message }],
    [undefined, { valid: false, rate: 27, message }],
    ['  ', { valid: false, rate: 27, message }],
    [0, { valid: false, rate: 0, message }],
    [101, { valid: false, rate: 0, message }],
    [-5, { valid: false, rate: 0, message }],
    ['abc', { valid: false, rate: 0, message }],
    [0.5, { valid: true, rate: 0.5, message: '' }],
    [100, { valid: true, rate: 100, message: '' }],
    ['27%', { valid: true, rate: 27, message: '' }],
    ['  27  ', { valid: true, rate: 27, message: '' }],
  ])('%j', (value, expected) => {
    expect(parseRate(value)).toEqual(expected);
  });
});

describe('small helpers', () => {
  it.each([
    [null, false],
    [undefined, false],
    ['', false],
    ['  ', false],
    [0, true],
    [false, true],
    ['x', true],
  ])('hasValue(%j) is %s', (value, expected) => {
    expect(hasValue(value)).toBe(expected);
  });

  it('lowerText turns any value into lower-case text', () => {
    expect(lowerText('Fines AND Penalties')).toBe('fines and penalties');
    expect(lowerText(null)).toBe('');
    expect(lowerText(12)).toBe('12');
    expect(lowerText(Object.create(null))).toBe('');
  });

  it.each([
    [1.005, 1.01],
    [2.675, 2.68],
    [-1.005, -1],
    [0.125, 0.13],
    ['12.345', 12.35],
  ])('roundMoney(%j) is %s', (value, expected) => {
    expect(roundMoney(value)).toBe(expected);
  });

  it('todayIsoDate gives the UTC calendar date, today for an invalid date', () => {
    expect(todayIsoDate('2026-02-28T23:30:00+02:00')).toBe('2026-02-28');
    expect(todayIsoDate(new Date(Date.UTC(2027, 0, 1, 0, 30)))).toBe('2027-01-01');
    expect(todayIsoDate('not a date')).toBe(new Date().toISOString().slice(0, 10));
  });

  it('newId makes a fresh random id each time', () => {
    const ids = new Set(Array.from({ length: 50 }, () => newId()));
    expect(ids.size).toBe(50);
    for (const id of ids) expect(id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/);
  });

  it('escapes texts a spreadsheet would evaluate', () => {
    expect(escapeSheetRows([['=SUM(A1)', '+1', '-2', '@x', 'plain', 5, null]])).toEqual([["'=SUM(A1)", "'+1", "'-2", "'@x", 'plain', 5, null]]);
    expect(escapeSheetCell(-5)).toBe(-5);
  });

  it.each([
    [28, '28'],
    [27.5, '27.5'],
    [1.5e-7, '0.00000015'],
    [1e21, '1000000000000000000000'],
    [-2.5e-7, '-0.00000025'],
  ])('plainNumber(%s) is %s', (value, expected) => {
    expect(plainNumber(value)).toBe(expected);
  });
});

describe('grouped figures', () => {
  it.each([
    [0, 0, '0'],
    [999, 0, '999'],
    [1000, 0, '1,000'],
    [1234567.891, 2, '1,234,567.89'],
    [-1234567, 0, '-1,234,567'],
    [1250.5, 2, '1,250.50'],
    [9007199254740991, 0, '9,007,199,254,740,991'],
    [1e21, 0, '1,000,000,000,000,000,000,000'],
  ])('%s with %i decimals is %s', (value, decimals, expected) => {
    expect(groupedDigits(value, decimals)).toBe(expected);
    expect(groupedNumber(value, decimals, decimals)).toBe(expected);
  });

  it('writes up to the given decimals without trailing zeros', () => {
    expect([groupedNumber(750000, 3), groupedNumber(1234.5, 3), groupedNumber(0.1234, 3)]).toEqual(['750,000', '1,234.5', '0.123']);
  });
});

describe('resolvePriorYearRate', () => {
  const invalid =
    'Prior year tax rate: the value entered is invalid (it must be between 1% and 100%). Opening deferred tax balances were measured at the current rate instead.';
  it.each([
    ['absent', undefined, 27, { reviewNotes: [] }],
    ['null', null, 27, { reviewNotes: [] }],
    ['zero', 0, 27, { reviewNotes: [] }],
    ['blank text', '', 27, { reviewNotes: [] }],
    ['unreadable text', 'abc', 27, { reviewNotes: [] }],
    ['negative', -28, 27, { reviewNotes: [invalid] }],
    ['above 100', 128, 27, { reviewNotes: [invalid] }],
    ['same as current', 27.0004, 27, { reviewNotes: [] }],
  ])('%s', (_case, stored, current, expected) => {
    expect(resolvePriorYearRate(stored, current)).toEqual(expected);
  });

  it('names both rates and the reconciliation line when they differ', () => {
    expect(resolvePriorYearRate('28%', 27.5)).toEqual({
      rate: 28,
      reviewNotes: [
        'Prior year tax rate: opening deferred tax balances are measured at 28% (current rate 27.5%). The remeasurement to the current rate is recognised in profit or loss and appears as "Tax rate change" in the tax rate reconciliation. Rows with their own row-level tax rate are not adjusted — review those separately.',
      ],
    });
  });
});
