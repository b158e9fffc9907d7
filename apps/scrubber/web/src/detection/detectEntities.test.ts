import { describe, expect, it } from 'vitest';
import { detectEntities, type DetectionContext } from './detectEntities.ts';
import { labelType } from './labels.ts';
import { isPersonName } from './names.ts';
import { checkSaId } from './saId.ts';
import { isStopListed, STOP_LIST_SIZE } from './stopList.ts';

// Check digits pass: 8001015009087, 7506230123084. Fail: 8001015009088.
const VALID_ID = '8001015009087';
const FAILING_ID = '8001015009088';
const MONTH_13 = '8013015009087';

type Row = [string, DetectionContext, Array<[string, string, string, string]>];

const row = (text: string, context: DetectionContext, ...found: Array<[string, string, string, string]>): Row => [text, context, found];
const none: DetectionContext = {};

const detected = (text: string, context: DetectionContext) =>
  detectEntities(text, context).map((d) => [d.entityType, d.confidence, d.rawValue, d.reason]);

describe('detectEntities', () => {
  const cases: Array<[string, Row]> = [
    ['valid ID, no label', row(VALID_ID, none, ['IDNumber', 'high', VALID_ID, 'SA ID number'])],
    ['valid ID inside text', row(`Director ${VALID_ID} signed`, none, ['IDNumber', 'high', VALID_ID, 'SA ID number'])],
    ['failing check digit, no label', row(FAILING_ID, none, ['IDNumber', 'low', FAILING_ID, 'SA ID number'])],
    ['failing check digit after ID no', row(`ID no ${FAILING_ID}`, none, ['IDNumber', 'medium', FAILING_ID, 'SA ID number'])],
    ['failing check digit beside an ID label', row(FAILING_ID, { left: 'Identity number' }, ['IDNumber', 'medium', FAILING_ID, 'SA ID number'])],
    ['month 13, no label', row(MONTH_13, none)],
    ['month 13 under an ID header', row(MONTH_13, { header: 'ID Nr' }, ['IDNumber', 'low', MONTH_13, 'SA ID number'])],
    ['tax number after Tax no:', row('Tax no: 9123456789', none, ['TaxNumber', 'high', '9123456789', 'tax reference with context'])],
    ['same digits after Account no', row('Account no 9123456789', none, ['BankAccount', 'high', '9123456789', 'bank account with context'])],
    ['both labels: tax wins', row('Tax no / Account no 9123456789', none, ['TaxNumber', 'high', '9123456789', 'tax reference with context'])],
    ['VAT beside', row('4123456789', { left: 'VAT' }, ['VATNumber', 'high', '4123456789', 'VAT number with context'])],
    ['VAT number, no label', row('4123456789', none)],
    ['eight-digit number beside a bank name', row('62012345', { left: 'FNB' }, ['BankAccount', 'medium', '62012345', 'bank account with context'])],
    ['ten digits from 08', row('0821234567', none, ['Phone', 'medium', '0821234567', 'possible SA phone number'])],
    ['ten digits from 01, no label', row('0111234567', none)],
    ['ten digits from 01 after Tel', row('Tel 0111234567', none, ['Phone', 'medium', '0111234567', 'possible SA phone number'])],
    ['spaced national phone', row('011 234 5678', none, ['Phone', 'high', '011 234 5678', 'SA phone format'])],
    ['international phone', row('+27 82 123 4567', none, ['Phone', 'high', '+27 82 123 4567', 'SA phone format'])],
    ['0027 phone with dashes', row('0027-21-555-0100', none, ['Phone', 'high', '0027-21-555-0100', 'SA phone format'])],
    ['e-mail', row('Mail anna@voorbeeld.co.za today', none, ['Email', 'high', 'anna@voorbeeld.co.za', 'email pattern'])],
    ['CIPC number', row('Reg 2015 / 123456 / 07', none, ['CompanyReg', 'high', '2015 / 123456 / 07', 'CIPC registration format'])],
    ['Ltd alone: medium', row('Acme Ltd', none, ['Company', 'medium', 'Acme Ltd', 'company legal-form suffix'])],
    ['two words before Ltd: high', row('Acme Trading Ltd', none, ['Company', 'high', 'Acme Trading Ltd', 'company legal-form suffix'])],
    ['(Pty) Ltd: high', row('Acme (Pty) Ltd', none, ['Company', 'high', 'Acme (Pty) Ltd', 'company legal-form suffix'])],
    ['Pty. Ltd. with a comma', row('Paid Acme Pty. Ltd., then', none, ['Company', 'high', 'Paid Acme Pty. Ltd.', 'company legal-form suffix'])],
    ['Proprietary Limited', row('Acme Proprietary Limited', none, ['Company', 'high', 'Acme Proprietary Limited', 'company legal-form suffix'])],
    ['CC: medium', row('Acme CC', none, ['Company', 'medium', 'Acme CC', 'company legal-form suffix'])],
    ['Trust: high', row('Acme Family Trust', none, ['Company', 'high', 'Acme Family Trust', 'company legal-form suffix'])],
    ['NPC', row('Hope NPC', none, ['Company', 'medium', 'Hope NPC', 'company legal-form suffix'])],
    ['lower-case name before Ltd', row('acme ltd', none)],
    ['suffix with nothing before it', row('Ltd', none)],
    ['farming name', row('Van der Merwe Boerdery', none, ['Company', 'medium', 'Van der Merwe Boerdery', 'farming/trading name keyword'])],
    ['keyword in lower case', row('Van der Merwe boerdery', none)],
    ['header Prepared by', row('Pieter Voorbeeld', { header: 'Prepared by' }, ['Person', 'high', 'Pieter Voorbeeld', 'neighbouring label "Prepared by"'])],
    ['lower-case name under Prepared by', row('pieter voorbeeld', { header: 'Prepared by' })],
    ['a label is never a value', row('Prepared by:', { header: 'Prepared by' })],
    ['a full name under a bare "Name"', row('Sipho Nkosi', { header: 'Name' }, ['Person', 'high', 'Sipho Nkosi', 'neighbouring label "Name"'])],
    ['one word under "Name" is no one', row('Office', { header: 'Name' })],
    ['the heading beside "Name" is no one', row('Details', { left: 'Name' })],
    ['"Name:" and a full name in one cell', row('Name: Thandiwe Mokoena', {}, ['Person', 'high', 'Thandiwe Mokoena', 'context label "Name"'])],
    ['stop-listed beside Client', row('Total', { left: 'Client' })],
    ['not stop-listed beside Client', row('Total Holdings', { left: 'Client' }, ['Client', 'medium', 'Total Holdings', 'neighbouring label "Client"'])],
    ['company beside Client', row('Acme Trading (Pty) Ltd', { left: 'Client:' }, ['Client', 'high', 'Acme Trading (Pty) Ltd', 'neighbouring label "Client:"'])],
    ['label and value', row('Client: Voorbeeld Holdings', none, ['Client', 'medium', 'Voorbeeld Holdings', 'context label "Client"'])],
    ['Client over Company', row('Client: Acme (Pty) Ltd', none, ['Client', 'high', 'Acme (Pty) Ltd', 'context label "Client"'])],
    ['label and value, person', row('Prepared by - Anna Smit', none, ['Person', 'high', 'Anna Smit', 'context label "Prepared by"'])],
    ['label and value, digits only', row('Client: 12345', none)],
    ['label and value, address', row('Postal address: Private Bag X1, Pretoria', none, ['Address', 'high', 'Private Bag X1, Pretoria', 'context label "Postal address"'])],
    ['initials beside Reviewed by', row('AB', { left: 'Reviewed by' }, ['Employee', 'low', 'AB', 'possible abbreviation or staff initials'])],
    ['initials beside Client code', row('AB', { left: 'Client code' }, ['Client', 'low', 'AB', 'possible abbreviation or staff initials'])],
    ['initials with ordinary neighbours', row('AB', { left: 'Amount' })],
    ['header names the label when the left cell is ordinary', row('Sipho Dlamini', { left: 'Amount', header: 'Director' }, ['Director', 'high', 'Sipho Dlamini', 'neighbouring label "Director"'])],
    ['PO box', row('PO Box 1234, Stellenbosch', none, ['Address', 'high', 'PO Box 1234', 'PO Box pattern'])],
    ['Posbus', row('Posbus 55 Paarl', none, ['Address', 'high', 'Posbus 55 Paarl', 'PO Box pattern'])],
    ['street', row('Office at 12 Long Street', none, ['Address', 'medium', '12 Long Street', 'street address pattern'])],
    ['farm', row('Farm Rietfontein', none, ['Address', 'medium', 'Farm Rietfontein', 'farm name pattern'])],
    ['passport', row('Passport no: A12345678', none, ['PassportNumber', 'high', 'A12345678', 'labelled passport number'])],
    ['VIN', row('VIN: 1HGCM82633A004352', none, ['VehicleIdentifier', 'high', '1HGCM82633A004352', 'labelled VIN'])],
    ['vehicle registration', row('Vehicle registration: CA 123-456', none, ['VehicleIdentifier', 'medium', 'CA 123-456', 'labelled vehicle registration'])],
    ['medical', row('Medical condition: chronic asthma', none, ['MedicalInfo', 'high', 'chronic asthma', 'labelled medical information'])],
    ['empty', row('', { left: 'Client' })],
    ['blank', row('   ', { left: 'Client' })],
    ['plain amount', row('1 250 000.00', { left: 'Client' })],
    ['date', row('2026-02-28', { header: 'Client' })],
    ['invoice code', row('INV-004512', none)],
  ];
  it.each(cases)('%s', (_name, [text, context, found]) => {
    expect(detected(text, context)).toEqual(found);
  });

  it('keeps several values of one text in text order', () => {
    expect(detected('Acme (Pty) Ltd, 2015/123456/07, info@acme.co.za, 021 555 0100', none).map((d) => d[0])).toEqual([
      'Company',
      'CompanyReg',
      'Email',
      'Phone',
    ]);
  });
});

describe('labelType', () => {
  it.each([
    ['Client', 'Client'],
    ['client name:', 'Client'],
    ['Debtor -', 'Customer'],
    ['Customer', 'Customer'],
    ['Creditor', 'Supplier'],
    ['Vendor –', 'Supplier'],
    ['Loan from', 'Company'],
    ['Director of', 'Company'],
    ['Holding company', 'Company'],
    ['Director', 'Director'],
    ['Directors', null],
    ['Payroll', 'Employee'],
    ['Staff member', 'Employee'],
    ['Prepared by:', 'Person'],
    ['Trustee', 'Person'],
    ['Beneficiary', 'Person'],
    ['Registered address', 'Address'],
    ['Posbus', 'Address'],
    ['Bank', 'BankAccount'],
    ['Bank name', 'BankAccount'],
    ['Bank charges', null],
    ['', null],
    [':', null],
    ['Client ' + 'x'.repeat(40), null],
    ['Amount', null],
    ['Name', 'Person'],
    ['Full name:', 'Person'],
    ['Naam en van', 'Person'],
    ['Name of supplier', null],
    ['Account name', null],
    ['Filename', null],
  ])('%j gives %s', (text, type) => {
    expect(labelType(text)).toBe(type);
  });
});

describe('stop list', () => {
  it('holds the 78 terms', () => {
    expect(STOP_LIST_SIZE).toBe(78);
  });
  it.each([
    ['Property, plant and equipment', true],
    ['  TOTAL: ', true],
    ['Sundry expenses.', true],
    ['Non-current assets', true],
    ['Total Holdings', false],
    ['Property plant', false],
  ])('%j is stop-listed: %s', (text, listed) => {
    expect(isStopListed(text)).toBe(listed);
  });
});

describe('isPersonName and checkSaId', () => {
  it.each([
    ['Pieter Voorbeeld', true],
    ['Jan van der Merwe', true],
    ['J. P. Smit', true],
    ['pieter voorbeeld', false],
    ['A B C D E F', false],
    ['Smit2', false],
  ])('%j is a person name: %s', (text, yes) => {
    expect(isPersonName(text)).toBe(yes);
  });
  it.each([
    [VALID_ID, 'valid'],
    ['7506230123084', 'valid'],
    [FAILING_ID, 'date-plausible'],
    [MONTH_13, 'invalid'],
    ['8001005009087', 'invalid'],
    ['800101500908', 'invalid'],
    ['800101 5009 087', 'valid'],
  ])('%s is %s', (value, check) => {
    expect(checkSaId(value)).toBe(check);
  });
});
