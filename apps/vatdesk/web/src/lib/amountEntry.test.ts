import { describe, expect, it } from 'vitest';
import { parseAnnualAmount } from './amountEntry.ts';

describe('parseAnnualAmount', () => {
  it.each([
    ['R 1 234,56', 1234.56],
    ['1.234,56', 1234.56],
    ['1,234.56', 1234.56],
    ['(500)', -500],
    ['1,234', 1234],
    ['900,00', 900],
    ['-500,00', -500],
    ['1 234,50', 1234.5],
    ['1.234.567', 1234567],
    ['1.5', 1.5],
    ['.5', 0.5],
    ['12.', 12],
    ["1'000", 1000],
    ['r12', 12],
    ['0', 0],
  ])('%s reads as %s', (text, value) => {
    expect(parseAnnualAmount(text)).toEqual({ kind: 'value', value });
  });

  it.each(['abc', '-', '1-2', '12a', '(', '1,2,3.4.5'])('%s is invalid', (text) => {
    expect(parseAnnualAmount(text)).toEqual({ kind: 'invalid' });
  });

  it('reads an empty or blank text as blank', () => {
    expect(parseAnnualAmount('   ')).toEqual({ kind: 'blank' });
  });
});
