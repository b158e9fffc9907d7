import { describe, expect, it } from 'vitest';
import { displayCurrency, formatCurrency, formatCurrencyWhole, roundToCents, sumDecimalTexts } from './money.ts';

// Intl writes grouping with a no-break space; compare on plain spaces.
const plain = (text: string) => text.replace(/[\u00a0\u202f]/g, ' ');

describe('formatCurrency', () => {
  it.each<[number | string, string]>([
    [1234.5, 'R 1 234,50'],
    ['1234.50', 'R 1 234,50'],
    ['-0.05', '-R 0,05'],
    ['0', 'R 0,00'],
    [999999999999.99, 'R 999 999 999 999,99'],
  ])('%j in rand is %s', (amount, shown) => expect(plain(formatCurrency(amount))).toBe(shown));

  it('uses a valid configured currency and falls back to rand for an unusable one', () => {
    expect(plain(formatCurrency(10, 'USD'))).toBe('US$10,00');
    expect(formatCurrency(10, 'RAND')).toBe(formatCurrency(10, 'ZAR'));
  });
});

describe('formatCurrencyWhole', () => {
  it.each<[number | string, string]>([
    [1_250_000, 'R1.3m'],
    [12_500_000, 'R13m'],
    [1_000_000, 'R1m'],
    [2_500, 'R2.5k'],
    [25_000, 'R25k'],
    [-1_250_000, '\u2212R1.3m'],
    [0, 'R0'],
    [999, 'R 999'],
  ])('%j is %s', (amount, shown) => expect(plain(formatCurrencyWhole(amount))).toBe(shown));
});

describe('sumDecimalTexts', () => {
  it.each<[Array<string | number | null | undefined>, string]>([
    [['100.00', '50.50'], '150.50'],
    [['0.10', '0.20'], '0.30'],
    [['-10.00', '2.5'], '-7.50'],
    [[null, undefined, '', '1'], '1.00'],
    [[], '0.00'],
    [['123456789012.34', '0.01'], '123456789012.35'],
  ])('%j adds up to %s', (values, total) => expect(sumDecimalTexts(values)).toBe(total));
});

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

describe('formatCurrency with an unusable configured currency', () => {
  it('formats in rand when the stored currency cannot be used, where Intl alone would throw', () => {
    expect(() => new Intl.NumberFormat('en-ZA', { style: 'currency', currency: 'RAND' })).toThrow(RangeError);
    expect(formatCurrency(1234.5, 'RAND')).toBe(formatCurrency(1234.5, 'ZAR'));
    expect(formatCurrency(1234.5, 'ZAR')).toMatch(/^R\s?1[\s\u00a0\u202f]234,50$/);
  });

  it('formats in a valid configured currency', () => {
    expect(formatCurrency(10, 'USD')).toContain('10,00');
    expect(formatCurrency(10, 'USD')).not.toBe(formatCurrency(10, 'ZAR'));
  });
});

describe('the locale', () => {
  it('is en-ZA unless the caller names another, whatever the machine uses', () => {
    expect(formatCurrency(1234.5)).toBe(formatCurrency(1234.5, 'ZAR', 'en-ZA'));
    expect(formatCurrency(1234.5, 'ZAR', 'en-GB')).toContain('1,234.50');
    expect(formatCurrencyWhole(999, 'ZAR', 'en-GB')).toContain('999');
  });
});

describe('roundToCents', () => {
  it.each<[number, number, string]>([
    [1234.5678, 1234.57, 'up past the half'],
    [0.125, 0.13, 'a half goes up'],
    [-0.125, -0.12, 'a negative half goes toward positive infinity'],
    [1.005, 1, 'the binary value lies below the half'],
    [-0.004, 0, 'a negative amount that rounds to zero is +0'],
    [-0, 0, 'negative zero is +0'],
    [-12.345678, -12.35, 'a negative amount past the half'],
  ])('%d gives %d (%s)', (amount, expected) => {
    expect(Object.is(roundToCents(amount), expected)).toBe(true);
  });
});
