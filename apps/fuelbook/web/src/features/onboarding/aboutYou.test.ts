import { describe, expect, it } from 'vitest';
import { aboutYouErrors, firstName, vatDigits } from './aboutYou.ts';

describe('the VAT number field', () => {
  it.each([
    ['dashes and spaces between ten digits', '41-2345 67 89-0', '4123456789'],
    ['letters and punctuation', 'VAT: 4123.456789', '4123456789'],
    ['more than ten digits, cut', '4123456789012', '4123456789'],
    ['nine digits stay nine', '412 345 678', '412345678'],
    ['nothing but noise', '--  ', ''],
  ])('keeps only the digits of %s', (_why, typed, kept) => {
    expect(vatDigits(typed)).toBe(kept);
  });
});

describe('the first step\'s messages', () => {
  const good = { contactName: ' Thandi Mokoena ', companyName: 'Mokoena Boerdery', vatNumber: '4123456789', registered: false as boolean | null };
  it.each([
    ['a complete answer (registered "No" counts as an answer)', {}, []],
    ['nine digits', { vatNumber: '412345678' }, ['VAT number must be exactly 10 digits.']],
    ['an empty VAT number', { vatNumber: '  ' }, ['A VAT number is needed for diesel refund claims.']],
    ['registration not answered', { registered: null }, ['Please confirm whether you are registered with SARS for diesel refunds.']],
    [
      'everything missing, in the form\'s order',
      { contactName: ' ', companyName: '', vatNumber: '', registered: null },
      [
        'Please tell us your name.',
        'Please enter the company or farm name.',
        'A VAT number is needed for diesel refund claims.',
        'Please confirm whether you are registered with SARS for diesel refunds.',
      ],
    ],
  ])('%s', (_why, change, errors) => {
    expect(aboutYouErrors({ ...good, ...change })).toEqual(errors);
  });

  it('greets by the first word of the name', () => {
    expect(firstName('  Thandi  Mokoena ')).toBe('Thandi');
    expect(firstName('   ')).toBe('');
  });
});
