import { describe, expect, it } from 'vitest';
import { amountDisplayText, amountRefusal, MAX_AMOUNT, percentDisplayText, readAmountText, readPercentText, type NumberReading } from './numberText.ts';

const value = (v: number): NumberReading => ({ kind: 'value', value: v });
const unreadable: NumberReading = { kind: 'unreadable' };
const tooLarge: NumberReading = { kind: 'too-large' };
const NBSP = '\u00a0';
const NNBSP = '\u202f';

describe('readAmountText', () => {
  it.each<[string, NumberReading, string]>([
    ['12 850,00', value(12850), 'blanks group, decimal comma'],
    ['12 850.00', value(12850), 'blanks group, decimal point'],
    ['12,850.00', value(12850), 'commas group, decimal point'],
    ['12850', value(12850), 'plain digits'],
    ['1 234 567', value(1234567), 'blanks only'],
    ['R 12 850,00', value(12850), 'currency mark and blank'],
    ['R12 850', value(12850), 'currency mark without blank'],
    ['r 500', value(500), 'small r'],
    [`12${NBSP}850,00`, value(12850), 'no-break space groups'],
    [`1${NNBSP}234${NNBSP}567,5`, value(1234567.5), 'narrow no-break space groups'],
    ['  12850,00 ', value(12850), 'outer blanks'],
    ['11,5', value(11.5), 'one decimal after a comma'],
    ['1,234', value(1234), 'comma and three digits: thousands, as the read-back shows'],
    ['1,234,567', value(1234567), 'comma groups only'],
    ['1,234,56', value(1234.56), 'last comma with two digits is the decimal mark'],
    ['1.234,56', value(1234.56), 'points group before a decimal comma'],
    ['1.234.567', value(1234567), 'points group'],
    ['12,345.678', value(12345.678), 'more than two decimals kept as typed'],
    [',5', value(0.5), 'no whole part'],
    ['0,1', value(0.1), 'exact tenth'],
    ['999 999 999 999,99', value(MAX_AMOUNT), 'the largest amount'],
    ['', { kind: 'blank' }, 'empty'],
    ['   ', { kind: 'blank' }, 'blanks only'],
    ['twelve', unreadable, 'letters'],
    ['12abc', unreadable, 'letters after digits'],
    ['1e5', unreadable, 'exponent'],
    ['1.2.3', unreadable, 'two decimal points that are no groups'],
    ['12,50.00', unreadable, 'two decimal marks'],
    ['1,5.5', unreadable, 'comma group of one digit before a point'],
    ['1,2,3', unreadable, 'groups of one digit'],
    ['12 85', unreadable, 'blank group of two digits'],
    ['1 234,567', unreadable, 'blanks and commas both grouping'],
    ['.', unreadable, 'lone point'],
    [',', unreadable, 'lone comma'],
    ['R', unreadable, 'currency mark alone'],
    ['-50', unreadable, 'negative where the field takes none'],
    ['(5 000)', unreadable, 'brackets where the field takes no negatives'],
    ['1 000 000 000 000', tooLarge, 'beyond the largest amount'],
    ['9'.repeat(25), tooLarge, 'twenty-five digits'],
    ['999999999999999999999', tooLarge, 'twenty-one digits'],
  ])('%j reads as %j (%s)', (text, expected) => expect(readAmountText(text)).toEqual(expected));

  it.each<[string, NumberReading]>([
    ['-12 850,00', value(-12850)],
    ['\u221212 850,00', value(-12850)],
    ['(5 000)', value(-5000)],
    ['(R 5 000,50)', value(-5000.5)],
    ['R -250', value(-250)],
    ['-R250', value(-250)],
    ['(-5 000)', unreadable],
    ['(5 000', unreadable],
    ['--5', unreadable],
    ['-', unreadable],
    ['+.5', value(0.5)],
    ['12.', value(12)],
  ])('where negatives are allowed %j reads as %j', (text, expected) => expect(readAmountText(text, { negatives: true })).toEqual(expected));
});

describe('readPercentText', () => {
  it.each<[string, NumberReading]>([
    ['27', value(27)],
    ['27,5', value(27.5)],
    ['27.5', value(27.5)],
    ['27,5 %', value(27.5)],
    ['27,5%', value(27.5)],
    [`27,5${NBSP}%`, value(27.5)],
    ['27,125', value(27.125)],
    ['0,5', value(0.5)],
    ['100', value(100)],
    ['', { kind: 'blank' }],
    ['150', tooLarge],
    ['27,5,5', unreadable],
    ['1,2.3', unreadable],
    ['27 %%', unreadable],
    ['abc', unreadable],
    ['-3', unreadable],
    ['%', unreadable],
  ])('%j reads as %j', (text, expected) => expect(readPercentText(text)).toEqual(expected));
});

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

describe('an amount shown for display and typed back', () => {
  it('reads as the same amount, whatever its size, sign and cents', () => {
    const g = generator(47);
    for (let i = 0; i < 5000; i += 1) {
      const cents = g.int(10 ** g.pick([1, 2, 3, 5, 8, 11, 14]));
      const amount = (g.pick([1, -1]) * cents) / 100;
      const text = amountDisplayText(amount);
      expect([text, readAmountText(text, { negatives: true })]).toEqual([text, value(amount === 0 ? 0 : amount)]);
      // As the page writes it, with the currency mark.
      expect(readAmountText(`R ${text}`, { negatives: true })).toEqual(value(amount === 0 ? 0 : amount));
    }
  });

  it('a percentage shown and typed back reads as the same percentage', () => {
    const g = generator(11);
    for (let i = 0; i < 2000; i += 1) {
      const rate = g.int(10001) / 100;
      expect(readPercentText(percentDisplayText(rate))).toEqual(value(rate));
    }
  });

  it('stores the decimal typed, so two amounts add to the sum of their cents', () => {
    const a = readAmountText('0,1');
    const b = readAmountText('0,2');
    expect(a.kind === 'value' && b.kind === 'value' && Math.round((a.value + b.value) * 100) / 100).toBe(0.3);
    expect(amountDisplayText(12850)).toBe(`12${NBSP}850,00`);
    expect(amountDisplayText(-5000.5)).toBe(`-5${NBSP}000,50`);
  });

  it('names the field and the forms it takes when it refuses', () => {
    expect(amountRefusal('Cost', unreadable)).toBe('Cost: type an amount such as 12 850,00, 12,850.00 or R 1 234 567. The previous value has not changed.');
    expect(amountRefusal('Cost', tooLarge)).toContain('Cost: the amount is larger than this field holds');
  });
});

it('a field that takes a minus but not brackets refuses "(5 000)"', () => {
  expect(readAmountText('(5 000)', { negatives: true, brackets: false })).toEqual(unreadable);
  expect(readAmountText('-5 000', { negatives: true, brackets: false })).toEqual(value(-5000));
});
