import { describe, expect, it } from 'vitest';
import { clientLine, cycleLabel, parseYearText, stepYear, yearFieldText } from './cycles.ts';

describe('the financial year field', () => {
  it.each([
    ['abc1999x', '1999', 1999],
    ['199', '199', null],
    ['20255', '2025', 2025],
    ['1899', '1899', null],
    ['', '', null],
  ])('typing %s keeps %s and reads as %s', (typed, kept, year) => {
    expect(yearFieldText(typed)).toBe(kept);
    expect(parseYearText(yearFieldText(typed))).toBe(year);
  });

  it.each([
    [1900, -1, 1900],
    [9999, 1, 9999],
    [2025, 1, 2026],
  ])('stepping %s by %s gives %s', (year, step, expected) => {
    expect(stepYear(year, step)).toBe(expected);
  });
});

describe('client lines', () => {
  it('name the VAT number, year, year-end month and cycle, with a dash for a missing number', () => {
    expect(clientLine({ vatNumber: '', financialYear: 2025, financialYearEndMonth: 2, periodType: 'custom' })).toBe(
      'VAT — · FY2025 (year-end February) · Custom VAT periods',
    );
    expect(cycleLabel('weekly')).toBe('Monthly VAT periods');
  });
});
