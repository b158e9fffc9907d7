import { describe, expect, it } from 'vitest';
import type { Candidate } from './candidate.ts';
import { detectEntities, type DetectionContext } from './detectEntities.ts';
import { groupedNumberCandidates, groupedPhoneCandidates } from './groupedNumbers.ts';
import { labelType } from './labels.ts';
import { luhnPasses } from './saId.ts';

/** Twelve digits and the check digit that makes the Luhn sum pass. */
function withCheckDigit(twelve: string): string {
  for (let d = 0; d <= 9; d++) if (luhnPasses(twelve + d)) return twelve + d;
  throw new Error('no check digit');
}

const ID = withCheckDigit('920105512308');
const ID_SPACED = `${ID.slice(0, 6)} ${ID.slice(6, 10)} ${ID.slice(10)}`;
const ID_HYPHENS = ID_SPACED.replace(/ /g, '-');
const FAILING_ID_SPACED = ID_SPACED.slice(0, -1) + String((Number(ID.at(-1)) + 1) % 10);

const found = (text: string, context: DetectionContext = {}) =>
  detectEntities(text, context).map((d) => `${d.entityType}:${d.confidence}:${d.rawValue}`);

describe('numbers in their common groupings', () => {
  const cases: Array<[string, string, DetectionContext, string[]]> = [
    ['spaced ID under an ID number header', ID_SPACED, { header: 'ID number' }, [`IDNumber:high:${ID_SPACED}`]],
    ['hyphenated ID after "ID:"', `ID: ${ID_HYPHENS}`, {}, [`IDNumber:high:${ID_HYPHENS}`]],
    ['spaced ID with no label, check digit passing', ID_SPACED, {}, [`IDNumber:medium:${ID_SPACED}`]],
    ['spaced ID failing its check digit, no label', FAILING_ID_SPACED, {}, []],
    ['spaced ID failing its check digit beside Identity number', FAILING_ID_SPACED, { left: 'Identity number' }, [`IDNumber:medium:${FAILING_ID_SPACED}`]],
    ['VAT number in groups', 'VAT no 4123 456 789', {}, ['VATNumber:high:4123 456 789']],
    ['tax reference with slashes', 'Income tax ref: 9123/456/78/9', {}, ['TaxNumber:high:9123/456/78/9']],
    ['account number in groups', '62 1234 5678', { header: 'Account number' }, ['BankAccount:high:62 1234 5678']],
    ['account number beside a bank name', '1234-567-890', { left: 'Capitec' }, ['BankAccount:medium:1234-567-890']],
    ['bracketed landline', 'Tel (011) 555-0123', {}, ['Phone:high:(011) 555-0123']],
    ['mobile in two groups', 'Cell 082 5550123', {}, ['Phone:high:082 5550123']],
    ['amount with thousands spaces under Account', '1 234 567', { header: 'Account' }, []],
    ['rand amount', 'R12 850,00', { header: 'Account number' }, []],
    ['date', '15/04/2026', { header: 'ID number' }, []],
  ];
  it.each(cases)('%s', (_why, text, context, expected) => {
    expect(found(text, context)).toEqual(expected);
  });

  it('reads "ID number", "Identity number" and "ID no" as ID labels', () => {
    for (const label of ['ID number', 'Identity number', 'ID no', 'ID no.:', 'Identity']) expect(labelType(label)).toBe('IDNumber');
    for (const label of ['ID', 'Idea', 'Invoice ID']) expect(labelType(label)).toBeNull();
  });

  it('finds a foreign identity document beside an ID number label, and no heading beside one', () => {
    expect(found('AB1234567', { left: 'ID number' })).toEqual(['IDNumber:medium:AB1234567']);
    expect(found('Tax number', { left: 'ID no' })).toEqual([]);
    expect(found('Reference', { left: 'ID number' })).toEqual([]);
  });

  // What accountants type every day: single runs of digits, amounts grouped in thousands,
  // dates, times and codes. The grouping rules must add nothing to any of them, so the
  // plain rules decide alone as before.
  it('adds nothing to ordinary numbers, amounts and dates', () => {
    let seed = 49;
    const next = (n: number) => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return seed % n;
    };
    const digits = (n: number) => Array.from({ length: n }, () => String(next(10))).join('');
    const amount = () => {
      const whole = String(1 + next(99_999_999));
      return `${whole.replace(/\B(?=(\d{3})+(?!\d))/g, ' ')},${digits(2)}`;
    };
    const date = () => `${1 + next(28)}/${String(1 + next(12)).padStart(2, '0')}/20${digits(2)}`;
    const forms = [
      () => digits(1 + next(14)),
      amount,
      () => `R ${amount()}`,
      date,
      () => `${20}${digits(2)}-${String(1 + next(12)).padStart(2, '0')}-${String(1 + next(28)).padStart(2, '0')}`,
      () => `Invoice ${digits(6)} dated ${date()} for R${amount()}`,
      () => `${digits(2)}:${digits(2)}`,
      () => `Account balance ${amount()}`,
    ];
    const contexts = ['', 'Account number', 'ID number', 'VAT no', 'Tax reference', 'Amount'];
    for (let i = 0; i < 3000; i++) {
      const text = forms[next(forms.length)]!();
      const context = `${contexts[next(contexts.length)]} ||| `;
      const out: Candidate[] = [];
      groupedNumberCandidates(text, context, out);
      groupedPhoneCandidates(text, out);
      expect(out, text).toEqual([]);
    }
  });
});
