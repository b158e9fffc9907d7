import { describe, expect, it } from 'vitest';
import type { EntityType } from '../vault/entityTypes.ts';
import { buildReplacer } from './replacer.ts';
import { writtenForms } from './writtenForms.ts';

describe('writtenForms', () => {
  it.each<[EntityType, string, string[]]>([
    ['Person', 'Thandiwe Mokoena', ['Mokoena, Thandiwe', 'Mokoena Thandiwe', 'T. Mokoena', 'T Mokoena', 'Mokoena, T.', 'Mokoena T', 'Mokoena']],
    ['Director', 'Pieter van der Merwe', ['van der Merwe, Pieter', 'van der Merwe Pieter', 'P. van der Merwe', 'P van der Merwe', 'van der Merwe, P.', 'van der Merwe P', 'van der Merwe']],
    ['Person', 'Anna Grace King', ['King, Anna Grace', 'King Anna Grace', 'Anna King', 'A. King', 'A King', 'King, A.', 'King A', 'A. G. King']],
    ['Person', 'Botha', []],
    ['Company', 'Karoo Vleis (Pty) Ltd', ['Karoo Vleis']],
    ['Client', 'Acme Ltd', ['Acme']],
    ['Company', 'Total CC', []],
    ['Company', 'Van Wyk Citrus', []],
    ['Email', 'jan@acme.co.za', []],
  ])('%s %s', (type, value, forms) => {
    expect(writtenForms(type, value)).toEqual(forms);
  });
});

describe('the replacer with written forms', () => {
  const replacer = buildReplacer([
    { entityType: 'Person', placeholder: 'Person-0001', variants: ['Thandiwe Mokoena'] },
    { entityType: 'Company', placeholder: 'Company-0002', variants: ['Karoo Vleis (Pty) Ltd'] },
    { entityType: 'Phone', placeholder: 'Phone-0003', variants: ['082 555 0123'] },
    { entityType: 'Company', placeholder: 'Company-0004', variants: ['Mokoena Family Trust'] },
  ]);

  it.each([
    ['MOKOENA, Thandiwe', 'Person-0001'],
    ['Signed T. Mokoena and T.Mokoena', 'Signed Person-0001 and Person-0001'],
    ['Ask Mokoena', 'Ask Person-0001'],
    ['Loan from Mokoena Family Trust', 'Loan from Company-0004'],
    ['Karoo-Vleis, KAROOVLEIS, karoo_vleis', 'Company-0002, Company-0002, Company-0002'],
    ['https://karoovleis.co.za/clients/thandiwe-mokoena', 'https://Company-0002.co.za/clients/Person-0001'],
    ['https://wa.me/27825550123', 'https://wa.me/Phone-0003'],
    ['Mokoenas and Karoo Vleisbaai', 'Mokoenas and Karoo Vleisbaai'],
  ])('%s → %s', (input, output) => {
    expect(replacer.apply(input).text).toBe(output);
  });

  // Texts that hold the approved values only as written, among ordinary accounting
  // words, amounts and dates, come out as replacing the values alone would make them.
  it('changes ordinary text exactly as replacing the approved values alone does', () => {
    const names = ['Thandiwe Mokoena', 'Sipho Nkosi', 'Karoo Vleis Boerdery', 'Lerato Dlamini'];
    const rules = names.map((name, i) => ({ entityType: (i === 2 ? 'Company' : 'Person') as EntityType, placeholder: `P-000${i + 1}`, variants: [name] }));
    const withForms = buildReplacer(rules);
    const alone = (text: string) => {
      let out = text;
      for (const rule of [...rules].sort((a, b) => b.variants[0]!.length - a.variants[0]!.length)) {
        const words = rule.variants[0]!.split(' ').join('\\s+');
        out = out.replace(new RegExp(`(?<![A-Za-z0-9])${words}(?![A-Za-z0-9])`, 'gi'), rule.placeholder);
      }
      return out;
    };
    const words = ['Revenue', 'Opening balance', 'Depreciation', 'R12 850,00', '15/04/2026', 'paid', 'to', 'from', 'VAT', 'Bank charges', 'loan'];
    let seed = 7;
    const pick = <T,>(list: readonly T[]) => {
      seed = (seed * 1103515245 + 12345) % 2147483648;
      return list[seed % list.length]!;
    };
    for (let i = 0; i < 2000; i++) {
      const text = Array.from({ length: 6 }, () => (pick([0, 1, 2, 3]) === 0 ? pick(names) : pick(words))).join(' ');
      expect(withForms.apply(text).text, text).toBe(alone(text));
    }
  });
});
