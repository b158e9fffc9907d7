import { describe, expect, it } from 'vitest';
import { formatCurrency, formatCurrencyWhole, sumDecimalTexts } from './money.ts';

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
