// The VAT201 reader's text cases: amounts, box lines, glued amounts, the header,
// the diesel section, duplicate boxes, recognition and confidence.
import { describe, expect, it } from 'vitest';
import { parseVat201Amount } from './amount.ts';
import { boxCodeFromParseWarning, vat201BoxLabel, vat201BoxTitle, VAT201_BOX_FIELDS } from './boxes.ts';
import { PDF_UNREADABLE_MESSAGE, parseVat201Text } from './parse.ts';

describe('parseVat201Amount', () => {
  it.each<[string, number | null]>([
    ['1.234', 1234],
    ['1.2345', 12345],
    ['1.23', 1.23],
    ['1,5', 1.5],
    ['1,234.56', 1234.56],
    ['1.234,56', 1234.56],
    ['1.234.567', 1234567],
    ['1 234 567,89', 1234567.89],
    ['1\u00a0234.56', 1234.56],
    ['R 1 234.56', 1234.56],
    ['1 234.56 r', 1234.56],
    ['(1 234.56)', -1234.56],
    ['- 12.50', -12.5],
    ['\u221212.50', -12.5],
    ['0.00', 0],
    ['1,23,456', null],
    [',5', null],
    ['12.345,678', null],
    ['', null],
    ['R', null],
    ['12-3', null],
    ['+12', null],
    ['12a', null],
    ['1.2.3', null],
    ['--5', null],
  ])('%j → %s', (text, value) => {
    expect(parseVat201Amount(text)).toBe(value);
  });
});

describe('box catalogue', () => {
  it('has the 31 boxes and their titles', () => {
    expect(Object.keys(VAT201_BOX_FIELDS)).toHaveLength(31);
    expect(vat201BoxLabel('14a')).toBe('Imported capital goods input VAT');
    expect(vat201BoxLabel('99')).toBe('VAT201 box 99');
    expect(vat201BoxTitle('13')).toBe('Box 13 — Total output tax');
    expect(boxCodeFromParseWarning('could not parse BOX 14a from vat201.')).toBe('14A');
    expect(boxCodeFromParseWarning('Could not parse box 99 from VAT201.')).toBeNull();
    expect(boxCodeFromParseWarning('Could not parse tax period from VAT201.')).toBeNull();
    expect(boxCodeFromParseWarning('Note: Could not parse box 1 from VAT201.')).toBeNull();
  });
});

// A return as pdf.js gives it: the header, then one box per line.
const HEADER = [
  'VAT201 Declaration',
  'Tax Period (CCYYMM) 202506',
  'VAT Reg No. 4123456789',
  'Other Name Acme  Trading VAT Reg No. 4123456789',
  'Date (CCYYMMDD) 20250725',
  '4123456789VC1234567 Payment',
];
const BOXES = ['1 100 000.00 R', '4 15 000.00 R', '13 15 000,00 R', '14 R 2 000.00 Capital goods', '15 4 000.00 R',
  '19 6 000.00 R', 'R 9 000.00 20 VAT payable', '(9 000.00) 38 R'];
const clean = (extra: string[] = [], header = HEADER) => [...header, ...BOXES, ...extra].join('\n');

describe('parseVat201Text', () => {
  it('reads a clean return with high confidence', () => {
    const result = parseVat201Text(clean());
    expect(result.warnings).toEqual([]);
    expect(result.readable).toBe(true);
    expect(result.confidence).toBe('high');
    expect(result.values).toMatchObject({
      taxPeriod: '202506',
      vatNumber: '4123456789',
      tradingName: 'Acme Trading',
      declarationDate: '2025-07-25',
      paymentReference: '4123456789VC1234567',
      standardRateSuppliesBox1: 100000,
      standardRateOutputTaxBox4: 15000,
      totalOutputTaxBox13: 15000,
      capitalGoodsInputBox14: 2000,
      otherGoodsInputBox15: 4000,
      totalInputTaxBox19: 6000,
      vatPayableRefundableBox20: 9000,
      totalPayableRefundableBox38: -9000,
      standardRateCapitalBox1A: null,
    });
  });

  it.each<[string, string, Record<string, number | null>]>([
    ['an amount after its box', '13 1 234,56 R', { totalOutputTaxBox13: 1234.56 }],
    ['R before the amount and box', 'R 5 000.00 20 VAT payable', { vatPayableRefundableBox20: 5000 }],
    ['a bracketed amount before its box', '(1 234.56) 20 R', { vatPayableRefundableBox20: -1234.56 }],
    ['only the first box of a line', '4 15000.00 R 4A 0.00 R', { standardRateOutputTaxBox4: 15000, standardRateCapitalOutputTaxBox4A: null }],
    ['a diesel line', '1500.00 21 Total diesel purchases', { dieselTotalPurchasesUsedBox21: 1500 }],
    ['pairs anywhere in a leftover line', 'Totals: 100.00 1A R and R 50.00 2A Zero rated', { standardRateCapitalBox1A: 100, zeroRateExportsBox2A: 50 }],
    ['an amount glued to box 13', 'Total 1234.5613R', { totalOutputTaxBox13: 1234.56 }],
    ['an amount glued to box 14A', 'Imports 250.0014A R', { capitalGoodsImportedBox14A: 250 }],
    ['a glued number with two decimals', 'Amount 250.00R', {}],
    ['a glued box outside the catalogue', 'Amount 250.0099R', {}],
    ['a line whose amount does not parse', '12 1,23,456 R', { otherAndImportedServicesBox12: null }],
    // A grouped amount printed before its box: the first group is the amount's, not a box.
    ['a grouped amount before Box 19', '1 000.00 19 R', { totalInputTaxBox19: 1000, standardRateSuppliesBox1: null }],
    ['a grouped amount before Box 20', '1 234.56 20 R', { vatPayableRefundableBox20: 1234.56, standardRateSuppliesBox1: null }],
    ['a grouped amount before Box 14', '9 750.00 14 R', { capitalGoodsInputBox14: 9750, accommodationOutputTaxBox9: null }],
    ['a millions amount before Box 1A', '12 345 678.90 1A R', { standardRateCapitalBox1A: 12345678.9, otherAndImportedServicesBox12: null }],
    ['a comma-grouped amount before its box', '1,000.00 19 R', { totalInputTaxBox19: 1000, standardRateSuppliesBox1: null }],
    ['a grouped amount with a decimal comma before its box', '2 500,50 15A R', { otherGoodsImportedBox15A: 2500.5, zeroRateExcludingExportsBox2: null }],
    ['a grouped amount after R and before its box', 'R 1 000.00 19 Total input tax', { totalInputTaxBox19: 1000, standardRateSuppliesBox1: null }],
    ['a grouped amount before its box inside a line', 'Total input tax 1 000.00 19 R', { totalInputTaxBox19: 1000, standardRateSuppliesBox1: null }],
    ['a grouped amount before a diesel box', '1 500.00 21 Total diesel purchases', { dieselTotalPurchasesUsedBox21: 1500, standardRateSuppliesBox1: null }],
    ['a zero that could be a group', '19 000.00 R', { totalInputTaxBox19: null, standardRateSuppliesBox1: null }],
  ])('reads %s', (_, line, expected) => {
    const values = parseVat201Text(`VAT201 Tax Period\n${line}\n`.padEnd(60, ' ') + '\nmore text to pass the length').values as unknown as Record<string, number | null>;
    for (const [field, value] of Object.entries(expected)) expect(values[field]).toBe(value);
    if (Object.keys(expected).length === 0) {
      expect(Object.values(VAT201_BOX_FIELDS).every((field) => values[field] === null)).toBe(true);
    }
  });

  it('keeps the first amount of a box and warns once per box', () => {
    const result = parseVat201Text(clean(['13 120.00 R', '13 15000.00 R', '13 130.00 R', '1 1.00 R']));
    expect(result.values.totalOutputTaxBox13).toBe(15000);
    expect(result.warnings).toEqual([
      'Box 13 appears more than once with different amounts; the first amount was retained for review.',
      'Box 1 appears more than once with different amounts; the first amount was retained for review.',
    ]);
    expect(result.confidence).toBe('medium');
  });

  it('warns of blank diesel boxes without making them zero', () => {
    const result = parseVat201Text(clean(['DIESEL REFUND', '300.00 23 Eligible litres', '24 100.00 R', '25 40.00 R']));
    expect(result.values.dieselTotalPurchasesUsedBox21).toBeNull();
    expect(result.warnings).toEqual([
      'Diesel refund section is present but boxes 21, 22 are blank or could not be extracted. Review the source; blank values were not changed to zero.',
    ]);
    const one = parseVat201Text(clean(['Diesel refund', '21 1.00 R', '22 1.00 R', '23 1.00 R', '24 1.00 R']));
    expect(one.warnings).toEqual([
      'Diesel refund section is present but box 25 is blank or could not be extracted. Review the source; blank values were not changed to zero.',
    ]);
  });

  it('names every VAT number found and uses the first', () => {
    const result = parseVat201Text(clean(['4999999999 NO']));
    expect(result.values.vatNumber).toBe('4123456789');
    expect(result.warnings).toEqual([
      'More than one VAT number was found (4123456789, 4999999999); confirm the correct vendor before importing.',
    ]);
  });

  it.each<[string, string[], string | null]>([
    ['the Trading Name line, not the other name', ['Trading Name Acme Trading', 'Other Name Acme Holdings VAT Reg No. 4123456789'], 'Acme Trading'],
    ['the Trading Name line after the other name', ['Other Name Acme Holdings VAT Reg No. 4123456789', 'Trading Name:  Acme   Trading '], 'Acme Trading'],
    ['a Trading Name with a registration number after it', ['Trading Name Acme Trading VAT Reg No. 4123456789'], 'Acme Trading'],
    ['an empty Trading Name line, never the other name', ['Trading Name', 'Other Name Acme Holdings VAT Reg No. 4123456789'], null],
    ['the other name when the return has no Trading Name line', ['Other Name Acme  Holdings VAT Reg No. 4123456789'], 'Acme Holdings'],
    ['no name at all', [], null],
  ])('reads the trading name from %s', (_, lines, name) => {
    const header = [...HEADER.slice(0, 3), ...lines, ...HEADER.slice(4)];
    expect(parseVat201Text(clean([], header)).values.tradingName).toBe(name);
  });

  it('reads the period from "202506 P" and "202506P"', () => {
    for (const mark of ['202506 P', '202506P']) {
      const header = ['VAT201 Declaration', mark, ...HEADER.slice(2)];
      expect(parseVat201Text(clean([], header)).values.taxPeriod).toBe('202506');
    }
  });

  it('lists the missing required values with low confidence', () => {
    const result = parseVat201Text(['VAT201 TOTAL OUTPUT TAX', '13 15 000,00 R', 'nothing else of use on this page'].join('\n'));
    expect(result.readable).toBe(true);
    expect(result.confidence).toBe('low');
    expect(result.warnings).toEqual([
      'Tax period could not be read from the VAT201 text.',
      'VAT number could not be read from the VAT201 text.',
      'Could not parse tax period from VAT201.',
      'Could not parse VAT number from VAT201.',
      'Could not parse box 1 from VAT201.',
      'Could not parse box 4 from VAT201.',
      'Could not parse box 14 from VAT201.',
      'Could not parse box 15 from VAT201.',
      'Could not parse box 19 from VAT201.',
      'Could not parse box 20 from VAT201.',
      'Could not parse box 38 from VAT201.',
    ]);
  });

  it.each([
    ['39 characters', 'VAT201 Tax Period'.padEnd(39, 'x')],
    ['no second marker', 'VAT201 is mentioned here but nothing else that marks a return'],
    ['no VAT201', 'Tax Period (CCYYMM) 202506 TOTAL OUTPUT TAX and more text'],
    ['a statement of account that mentions a return', 'VATSA Statement of Account\nRETURN VAT201 202402\nVAT BALANCE: TAX PERIOD 202402 0.00\n13 150.00 R'],
    ['a balance line of a tax period', 'Payments for VAT201 returns\nVAT BALANCE: TAX PERIOD 202402 0.00 150.00'],
    ['a period code before a word that starts with P', 'Payments for VAT201 returns\nRETURN 202402 PAYMENT RECEIVED 1 500.00'],
  ])('does not recognise %s', (_, text) => {
    const result = parseVat201Text(text);
    expect(result).toMatchObject({ readable: false, confidence: 'low', warnings: [PDF_UNREADABLE_MESSAGE] });
    expect(Object.values(result.values).every((v) => v === null)).toBe(true);
  });

  it.each([
    ['the Tax Period label', 'VAT201 Declaration Tax Period (CCYYMM) 202506'],
    ['a period code marked P', 'VAT201 Declaration for 202506 P and more text'],
    ['a glued period code marked P', 'VAT201 Declaration for 202506P and more text'],
    ['the output tax total', 'VAT201 Declaration with its TOTAL OUTPUT TAX'],
    ['the input tax total', 'VAT201 Declaration with its Total Input Tax'],
  ])('recognises a return by %s', (_, text) => {
    expect(parseVat201Text(text).readable).toBe(true);
  });

  it('recognises 40 characters', () => {
    expect(parseVat201Text('VAT201 Tax Period'.padEnd(40, 'x')).readable).toBe(true);
  });
});
