import { describe, expect, it } from 'vitest';
import { amountFieldText, maxMoneyAmount, parseBoundedText, parseMoneyText, truncateText } from './formRules.ts';

describe('parseMoneyText', () => {
  it.each<[string, number, string]>([
    ['12,345.678', 12345.68, 'comma before a full stop groups thousands'],
    ['-50', 0, 'negative'],
    ['  -50', 0, 'negative after spaces'],
    ['1.2.3', 0, 'two full stops'],
    ['1000000000000', maxMoneyAmount, 'capped'],
    ['R 1 500.5', 1500.5, 'currency sign and space dropped'],
    ['1e5', 15, 'exponent marker dropped'],
    ['', 0, 'blank'],
    ['   ', 0, 'spaces only'],
    ['.', 0, 'lone full stop'],
    ['abc', 0, 'letters only'],
    ['0.005', 0.01, 'rounded to cents'],
    ['12 850,00', 12850, 'decimal comma as the page shows amounts'],
    ['R 12 850,00', 12850, 'amount copied from the page'],
    ['1 234,5', 1234.5, 'one digit after the decimal comma'],
    ['12850,00 ', 12850, 'trailing space'],
    ['1,234', 1234, 'three digits after the comma: thousands'],
    ['1,234,567', 1234567, 'thousands groups only'],
    ['1,234,56', 1234.56, 'the last comma with two digits is the decimal point'],
    ['1,2', 1.2, 'one digit after the only comma'],
    ['0,005', 5, 'three digits after the comma: thousands'],
    ['12,50 R', 1250, 'comma not at the end: a separator'],
    ['-12 850,00', 0, 'negative with a decimal comma'],
    ['1000000000000,00', maxMoneyAmount, 'capped with a decimal comma'],
    [',5', 0.5, 'decimal comma without whole part'],
    [',', 0, 'lone comma'],
  ])('%j gives %d (%s)', (text, amount) => expect(parseMoneyText(text)).toBe(amount));
});

describe('parseBoundedText', () => {
  it.each<[string, number | undefined, number]>([
    ['150', undefined, 100],
    ['11.255', undefined, 11.26],
    ['150', 200, 150],
    ['-3', undefined, 0],
    ['11,5', undefined, 11.5],
    ['11,25', undefined, 11.25],
    ['99,99', 99.99, 99.99],
    ['150,5', undefined, 100],
    ['11,500', undefined, 100],
  ])('%j with maximum %j gives %d', (text, max, value) => expect(parseBoundedText(text, max)).toBe(value));
});

// The rule before decimal commas were read: every comma dropped. Texts with a full
// stop, and texts whose last comma is not followed by exactly one or two final digits,
// must read as they always did.
function commaDroppingRule(text: string, cap: number): number {
  const trimmed = text.trim();
  if (trimmed === '' || trimmed.startsWith('-')) return 0;
  const digits = trimmed.replace(/[^0-9.]/g, '');
  if (digits === '' || digits === '.') return 0;
  const value = Number(digits);
  if (!Number.isFinite(value)) return 0;
  return Math.min(Math.round(value * 100) / 100, cap);
}

// Small seeded generator, so that a failure names a case that can be run again.
function generator(seed: number) {
  let state = seed >>> 0;
  const next = () => {
    state = (state + 0x6d2b79f5) >>> 0;
    let t = state;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
  return { int: (n: number) => Math.floor(next() * n), pick: <T,>(items: readonly T[]) => items[Math.floor(next() * items.length)]! };
}

const grouped = (whole: string, separator: string) => whole.replace(/\B(?=(\d{3})+(?!\d))/g, separator);

// Ordinary ways of typing an amount with a full stop or with thousands commas only.
function ordinaryText(g: ReturnType<typeof generator>): string {
  const whole = String(g.int(10 ** g.pick([1, 3, 4, 6, 7, 9, 12])));
  const cents = g.pick(['', '.5', '.50', '.05', '.99', '.125', '.']);
  const separator = g.pick(['', ',', ' ']);
  const prefix = g.pick(['', 'R', 'R ', ' ']);
  const suffix = g.pick(['', ' ', ' ZAR']);
  return `${prefix}${grouped(whole, separator)}${cents}${suffix}`;
}

describe('reading decimal commas leaves every other text as it was', () => {
  it('ordinary dot-decimal and thousands-comma texts read as before', () => {
    const g = generator(20261214);
    for (let i = 0; i < 2000; i++) {
      const text = ordinaryText(g);
      expect([text, parseMoneyText(text)]).toEqual([text, commaDroppingRule(text, maxMoneyAmount)]);
      expect([text, parseBoundedText(text)]).toEqual([text, commaDroppingRule(text, 100)]);
    }
  });

  it('a text with a decimal comma reads as the same text with a full stop', () => {
    const g = generator(7);
    for (let i = 0; i < 2000; i++) {
      const whole = grouped(String(g.int(10 ** g.pick([1, 3, 6, 9]))), g.pick(['', ' ']));
      const fraction = g.pick(['0', '5', '00', '05', '50', '99']);
      const text = `${g.pick(['', 'R ', 'R'])}${whole},${fraction}`;
      expect([text, parseMoneyText(text)]).toEqual([text, parseMoneyText(text.replace(',', '.'))]);
    }
  });
});

describe('amountFieldText', () => {
  it('shows an empty box for 0 and a number that reads back as the same value', () => {
    expect(amountFieldText(0)).toBe('');
    for (const value of [12850, 11.5, 0.01, 1234.56, maxMoneyAmount]) {
      expect(parseMoneyText(amountFieldText(value))).toBe(value);
    }
  });
});

describe('truncateText', () => {
  it('keeps the first characters up to the limit, 300 by default', () => {
    expect(truncateText('x'.repeat(120), 100)).toHaveLength(100);
    expect(truncateText('y'.repeat(301))).toHaveLength(300);
    expect(truncateText('short', 100)).toBe('short');
  });
});
