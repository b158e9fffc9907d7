import { describe, expect, it } from 'vitest';
import { amountErrorId, editAmountText, formatAmountText, parseAmountText, rateRangeCheck } from './amountText.ts';

describe('reading typed amounts', () => {
  it.each([
    ['R1,234.50', 1234.5],
    ['R 1 234,50', 123450],
    ['r99', 99],
    ['  ', 0],
    ['', 0],
    ['-2 700', -2700],
    ['+.5', 0.5],
    ['12.', 12],
    ['1234567.891', 1234567.891],
  ])('%j reads as %d', (text, value) => {
    expect(parseAmountText(text)).toBe(value);
  });

  it.each(['(100)', '1e3', 'abc', '1.2.3', 'RR5', '5R', '-', '.', '12-'])('%j is refused', (text) => {
    expect(parseAmountText(text)).toBeUndefined();
  });
});

describe('showing amounts', () => {
  it.each([
    [1234567.891, '1,234,567.891'],
    [123450, '123,450'],
    [-2700.5, '-2,700.5'],
    [0, '0'],
    [Number.NaN, '0'],
    [0.1 + 0.2, '0.30000000000000004'],
    [1e21, '1,000,000,000,000,000,000,000'],
  ])('%d shows as %j', (value, text) => {
    expect(formatAmountText(value)).toBe(text);
  });

  it('edits plainly, 0 as empty', () => {
    expect(editAmountText(1234.5)).toBe('1234.5');
    expect(editAmountText(-5)).toBe('-5');
    expect(editAmountText(0)).toBe('');
  });

  it('names the message after the field', () => {
    expect(amountErrorId('Net profit before tax')).toBe('net-profit-before-tax-number-error');
    expect(amountErrorId('Tax rate (%)')).toBe('tax-rate--number-error');
  });

  it('checks rates above 0 and at most 100', () => {
    expect(rateRangeCheck(0)).toMatch(/between 1% and 100%/);
    expect(rateRangeCheck(100.01)).toMatch(/between 1% and 100%/);
    expect(rateRangeCheck(100)).toBeUndefined();
    expect(rateRangeCheck(0.5)).toBeUndefined();
  });
});
