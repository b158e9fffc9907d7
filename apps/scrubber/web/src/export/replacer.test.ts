// The Replacer's patterns on the forms values take in practice, and the indexed
// Replacer against applying every rule in order.
import { describe, expect, it } from 'vitest';
import type { EntityType } from '../vault/entityTypes.ts';
import type { ReplacementRule } from '../vault/vaultStats.ts';
import { outputFileName, safeFileName } from './outputNames.ts';
import { buildReplacer, buildRuleByRule } from './replacer.ts';

const rule = (entityType: EntityType, placeholder: string, ...variants: string[]): ReplacementRule => ({ entityType, placeholder, variants });

describe('buildReplacer', () => {
  const replacer = buildReplacer([
    rule('Phone', 'Phone-0001', '082 000 1111'),
    rule('BankAccount', 'BankAccount-0002', '6200 1234 567'),
    rule('Company', 'Company-0003', 'Acme (Pty) Ltd'),
    rule('Client', 'Client-0004', 'Acme'),
    rule('Email', 'Email-0005', 'jan@acme.co.za'),
  ]);

  it.each([
    ['+27 (82) 000-1111', 'Phone-0001', 1],
    ['call 0027820001111 now', 'call Phone-0001 now', 1],
    ['082.000.1111', 'Phone-0001', 1],
    ['90820001111', '90820001111', 0],
    ['0820001111 2', 'Phone-0001 2', 1],
    ['62001234567', 'BankAccount-0002', 1],
    ['6200-1234-567', 'BankAccount-0002', 1],
    ['6200/1234/567', 'BankAccount-0002', 1],
    ['6 2 0 0 1 2 3 4 5 6 7', 'BankAccount-0002', 1],
    ['ACME PTY. LTD.', 'Company-0003', 1],
    ['Acme Pty Ltd', 'Company-0003', 1],
    ['Acmecorp Pty Ltd', 'Acmecorp Pty Ltd', 0],
    ['Acme (Pty) Ltd and Acme', 'Company-0003 and Client-0004', 2],
    ['mail jan@acme.co.za, ok', 'mail Email-0005, ok', 1],
    ['xjan@acme.co.za', 'xjan@Client-0004.co.za', 1],
    ['', '', 0],
  ])('%s → %s', (input, text, count) => {
    expect(replacer.apply(input)).toEqual({ text, count });
  });

  it('answers containsSensitive and matchesNumberType', () => {
    expect(replacer.containsSensitive('To ACME')).toBe(true);
    expect(replacer.containsSensitive('Acmecorp')).toBe(false);
    expect(replacer.containsSensitive('')).toBe(false);
    expect(replacer.matchesNumberType('acct 6200 1234 567')).toBe(true);
    expect(replacer.matchesNumberType('Acme')).toBe(false);
  });

  it('matches a number-type or phone value without digits as words (a digit pattern of no digits matches everywhere)', () => {
    const r = buildReplacer([rule('BankAccount', 'BankAccount-0001', 'Nedbank'), rule('Phone', 'Phone-0002', 'ask Jan')]);
    expect(r.apply('Nedbank, ask jan; Nedbanks')).toEqual({ text: 'BankAccount-0001, Phone-0002; Nedbanks', count: 2 });
    expect(r.matchesNumberType('at NEDBANK')).toBe(true);
  });

  it('equals applying every rule in order, also where a placeholder put in feeds a later rule', () => {
    const rules: ReplacementRule[] = [];
    for (let i = 0; i < 120; i++) {
      rules.push(rule('Company', `Company-${i}`, `Firm${i} (Pty) Ltd`, `Firm${i}`));
      rules.push(rule('BankAccount', `BankAccount-${i}`, `${1000000 + i * 7919}`));
      rules.push(rule('Person', `Person-${i}`, `Name${i} Surname`));
    }
    rules.push(rule('Client', 'Client-9', 'Company-1'), rule('TaxNumber', 'Tax-1', '0001'), rule('Sensitive', 'S-1', 'x'));
    const texts = ['Firm3 Pty Ltd paid 1023757 to name7 surname', 'Firm1 and Firm12 (Pty) Ltd', 'ref Company-0001', 'x marks', '1-000-000', 'Ａｃｍｅ ß İstanbul'];
    let seed = 7;
    for (let i = 0; i < 300; i++) {
      seed = (seed * 48271) % 2147483647;
      texts.push(`Firm${seed % 130} ${seed % 3 === 0 ? '(pty) ltd' : ''} acct ${1000000 + (seed % 130) * 7919} name${seed % 125} SURNAME`);
    }
    const replacer = buildReplacer(rules);
    const reference = buildRuleByRule(rules);
    for (const text of texts) expect(replacer.apply(text), text).toEqual(reference(text));
  });

  it('equals every rule in order where names share their longest word, and answers a repeated text as the first time', () => {
    const rules: ReplacementRule[] = [];
    for (let i = 0; i < 150; i++) {
      rules.push(rule('Client', `Client-${i}`, `Voorbeeld ${i} Holdings (Pty) Ltd`));
      rules.push(rule('Person', `Person-${i}`, `Pieter${i} Smit`, `MOKOENA-${i}, Thandiwe`));
    }
    const words = ['Voorbeeld', 'voorbeeld', 'Holdings', 'HOLDINGS', '(Pty)', 'pty', 'Ltd.', 'ltd', 'Smit', 'smit,', 'Pieter', 'Thandiwe', 'Mokoena', 'paid', '-', '_'];
    const texts: string[] = [];
    let seed = 11;
    const next = (n: number) => (seed = (seed * 48271) % 2147483647) % n;
    for (let i = 0; i < 400; i++) {
      const parts: string[] = [];
      for (let w = 1 + next(7); w > 0; w--) {
        const word = words[next(words.length)]!;
        parts.push(/^(Voorbeeld|voorbeeld|Pieter|Mokoena)$/.test(word) ? `${word}${next(3) === 0 ? '' : ' '}${next(160)}` : word);
      }
      texts.push(parts.join(next(4) === 0 ? '-' : ' '));
    }
    const reference = buildRuleByRule(rules);
    const once = buildReplacer(rules);
    const repeated = buildReplacer(rules);
    let replaced = 0;
    for (const text of texts) {
      const expected = reference(text);
      replaced += expected.count;
      expect(once.apply(text), text).toEqual(expected);
      for (let again = 0; again < 3; again++) expect(repeated.apply(text), text).toEqual(expected);
    }
    expect(replaced).toBeGreaterThan(200);
    expect(repeated.writtenFormsFound()).toEqual(once.writtenFormsFound());
  });
});

describe('written forms found', () => {
  it('lists, per placeholder, each other way a value was written, once, as the text had it', () => {
    const replacer = buildReplacer([
      rule('Person', 'Person-0001', 'Thandiwe Mokoena'),
      rule('Phone', 'Phone-0002', '082 555 0123'),
      rule('Company', 'Company-0003', 'Karoo Vleis (Pty) Ltd'),
    ]);
    for (const text of [
      'Thandiwe Mokoena signed',
      'thandiwe  mokoena',
      'MOKOENA, Thandiwe and T. Mokoena',
      'Mokoena again; mokoena',
      'https://wa.me/27825550123 or 082 555 0123 or 0825550123',
      'karoovleis.co.za',
      'no value here',
    ])
      replacer.apply(text);
    expect(Object.fromEntries(replacer.writtenFormsFound())).toEqual({
      'Person-0001': ['MOKOENA, Thandiwe', 'T. Mokoena', 'Mokoena'],
      'Phone-0002': ['27825550123', '0825550123'],
      'Company-0003': ['karoovleis'],
    });
  });

  it('lists nothing when every value was written as reviewed', () => {
    const replacer = buildReplacer([rule('Client', 'Client-0001', 'Acme'), rule('Person', 'Person-0002', 'Jan Botha')]);
    replacer.apply('ACME paid Jan Botha; acme');
    expect(replacer.writtenFormsFound().size).toBe(0);
  });
});

describe('output names', () => {
  const replacer = buildReplacer([rule('Client', 'Client-0001', 'Acme'), rule('Person', 'Person-0002', 'Jan Botha')]);

  it.each([
    ['Q3: what? now.xlsx', 'Q3 what now.sanitized.xlsx'],
    ['???.xlsx', 'untitled.sanitized.xlsx'],
  ])('%s → %s', (source, expected) => {
    expect(outputFileName(source, replacer, 0)).toEqual({ fileName: expected });
  });

  it('keeps an ordinary name as it stands, made safe', () => {
    let seed = 11;
    const words = ['Budget', 'payroll', 'Q3', 'ledger 2026', 'VAT201', 'trial balance', 'Acmecorp', 'Jan', 'Bothasig', '(final)'];
    for (let i = 0; i < 400; i++) {
      const picked: string[] = [];
      for (let w = 0; w < 1 + (i % 4); w++) {
        seed = (seed * 48271) % 2147483647;
        picked.push(words[seed % words.length]!);
      }
      const source = `${picked.join(i % 3 === 0 ? '_' : ' ')}.xlsx`;
      expect(outputFileName(source, replacer, i), source).toEqual({ fileName: `${safeFileName(source.slice(0, -5))}.sanitized.xlsx` });
    }
  });

  it.each([
    ['Acme budget.xlsx', 0, 'workbook-01.sanitized.xlsx'],
    ['Botha, Jan payroll.xlsx', 4, 'workbook-05.sanitized.xlsx'],
    ['JAN BOTHA.xlsx', 9, 'workbook-10.sanitized.xlsx'],
  ])('gives %s, which holds an approved value, a neutral name', (source, position, expected) => {
    const name = outputFileName(source, replacer, position);
    expect(name.fileName).toBe(expected);
    expect(name.warning).toMatchObject({ code: 'filename-neutral', fileName: source });
    expect(name.warning?.message).toContain(`(${expected.slice(0, 11)})`);
    expect(name.warning?.message).not.toMatch(/acme|botha/i);
  });

  it('uses a neutral name when the replaced name still holds a value', () => {
    // "Jan  Botha" with two spaces is found; a replacement leaving a value behind is simulated by a name the rules see again.
    const tricky = buildReplacer([rule('Client', 'Acme-1', 'Acme'), rule('Client', 'Acme', 'Acme-1x')]);
    const name = outputFileName('Acme-1x Acme.xlsx', tricky, 2);
    expect(name.fileName).toBe('workbook-03.sanitized.xlsx');
    expect(name.warning?.code).toBe('filename-sensitive');
    expect(name.warning?.message).toContain('(workbook-03)');
  });

  it('makes a name safe', () => {
    expect(safeFileName(' a<b>c|d\u0001e  f ')).toBe('a b c d e f');
    expect(safeFileName('x'.repeat(200))).toHaveLength(120);
  });
});
