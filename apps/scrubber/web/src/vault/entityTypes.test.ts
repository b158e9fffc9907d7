import { describe, expect, it } from 'vitest';
import { entryKey, keyClass, normalizeValue, type EntityType } from './entityTypes.ts';

describe('normalizeValue', () => {
  it.each<[EntityType, string, string, string]>([
    ['Company', 'ACME (Pty) Ltd.', 'acme pty ltd', 'bracketed pty and a final stop'],
    ['Client', 'Acme Proprietary Limited', 'acme pty ltd', 'written out'],
    ['Client', 'acme pty ltd', 'acme pty ltd', 'already normal'],
    ['Supplier', 'Acme (Proprietary) Limited', 'acme pty ltd', 'bracketed proprietary'],
    ['Customer', "O'Brien's  Close Corporation", 'obriens cc', 'apostrophes and close corporation'],
    ['Company', 'Widgets Incorporated', 'widgets inc', 'incorporated'],
    ['Company', 'Widgets Inc.', 'widgets inc', 'inc with a stop'],
    ['Company', 'Smith&Jones   Limited', 'smith & jones ltd', 'ampersand spacing'],
    ['Company', '"Acme" (Pty)Ltd', 'acme pty ltd', 'quotes and a missing space'],
    ['Person', '  John   SMITH;. ', 'john smith', 'general rule'],
    ['Phone', '+27 82 000 1111', '0820001111', '+27'],
    ['Phone', '082 000 1111', '0820001111', 'national'],
    ['Phone', '0027 82 000 1111', '0820001111', '0027'],
    ['BankAccount', '62-0001 234 5', '6200012345', 'digits only'],
    ['Email', '  Anna@Example.CO.ZA ', 'anna@example.co.za', 'trimmed, lower case'],
    ['CompanyReg', '2019 / 123456 / 07', '2019/123456/07', 'white space removed'],
  ])('%s %j gives %j (%s)', (type, value, expected) => {
    expect(normalizeValue(type, value)).toBe(expected);
  });
});

describe('entryKey', () => {
  it('shares one class between organisation types and between person types', () => {
    expect(entryKey('Company', 'ACME (Pty) Ltd')).toBe('org:acme pty ltd');
    expect(entryKey('Client', 'Acme Proprietary Limited')).toBe('org:acme pty ltd');
    expect(entryKey('Director', 'Jane Doe')).toBe(entryKey('Employee', 'jane  doe'));
    expect(keyClass('VATNumber')).toBe('vatnumber');
    expect(entryKey('Person', 'Acme')).not.toBe(entryKey('Company', 'Acme'));
  });
});
