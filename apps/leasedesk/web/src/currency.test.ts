import { describe, expect, it } from 'vitest';
import { displayCurrency, formatMoney } from './currency';

const cases: Array<[unknown, string, string]> = [
  ['ZAR', 'ZAR', 'the default'],
  ['USD', 'USD', 'another valid code is kept'],
  ['eur', 'EUR', 'lower case is read as the code'],
  [' GBP ', 'GBP', 'surrounding blanks are ignored'],
  ['R', 'ZAR', 'a symbol is not a code'],
  ['RAND', 'ZAR', 'four letters'],
  ['', 'ZAR', 'empty'],
  ['Z1R', 'ZAR', 'a digit'],
  ['ZÄR', 'ZAR', 'a letter outside A-Z'],
  [null, 'ZAR', 'null'],
  [undefined, 'ZAR', 'absent'],
  [710, 'ZAR', 'the numeric code'],
];

describe('displayCurrency', () => {
  it.each(cases)('%j gives %s (%s)', (configured, expected) => {
    expect(displayCurrency(configured)).toBe(expected);
  });
});

describe('formatMoney', () => {
  it('formats in rand when the stored currency cannot be used, where Intl alone would throw', () => {
    expect(() => new Intl.NumberFormat('en-ZA', { style: 'currency', currency: 'RAND' })).toThrow(RangeError);
    expect(formatMoney(1234.5, 'RAND')).toBe(formatMoney(1234.5, 'ZAR'));
    expect(formatMoney(1234.5, 'ZAR')).toMatch(/^R\s?1[\s\u00a0\u202f]234,50$/);
  });

  it('formats in a valid configured currency', () => {
    expect(formatMoney(10, 'USD')).toContain('10,00');
    expect(formatMoney(10, 'USD')).not.toBe(formatMoney(10, 'ZAR'));
  });
});
