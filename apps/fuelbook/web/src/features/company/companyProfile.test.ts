import { describe, expect, it } from 'vitest';
import { defaultBusiness } from '../../lib/model/document.ts';
import { initialsInput, saveCompanyProfile, vatNumberInput } from './companyProfile.ts';

describe('company profile', () => {
  it.each([
    ['412-345 6789', '4123456789'],
    ['4123 4567 8901', '4123456789'],
    ['VAT: 41', '41'],
  ])('the VAT field keeps the digits of %j', (typed, kept) => {
    expect(vatNumberInput(typed)).toBe(kept);
  });

  it.each([['hg', 'HG'], ['abcdefgh', 'ABCDEF']])('initials %j become %j', (typed, kept) => {
    expect(initialsInput(typed)).toBe(kept);
  });

  it.each<[string, { name: string; vatNumber: string }, string[]]>([
    ['nothing entered', { name: ' ', vatNumber: '' }, ['Company name is required.', 'VAT number is required.', 'VAT number must be exactly 10 digits.']],
    ['nine digits', { name: 'Karoo', vatNumber: '412345678' }, ['VAT number must be exactly 10 digits.']],
    ['eleven digits', { name: 'Karoo', vatNumber: '41234567890' }, ['VAT number must be exactly 10 digits.']],
    ['letters', { name: 'Karoo', vatNumber: '41234567AB' }, ['VAT number must be exactly 10 digits.']],
  ])('refuses %s', (_why, fields, errors) => {
    expect(saveCompanyProfile({ ...defaultBusiness(), ...fields })).toEqual({ ok: false, errors });
  });

  it('stores the trimmed profile with upper-case initials', () => {
    const saved = saveCompanyProfile({ ...defaultBusiness(), name: ' Karoo Boerdery ', vatNumber: '4123456789', contactName: ' Anna ', reviewerInitials: ' hg ', notes: ' keep ' });
    expect(saved).toEqual({ ok: true, business: { ...defaultBusiness(), name: 'Karoo Boerdery', vatNumber: '4123456789', contactName: 'Anna', reviewerInitials: 'HG', notes: ' keep ' } });
  });
});
