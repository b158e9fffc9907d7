// Returns drawn as PDFs by pdf-lib and read through the real pdf.js, then parsed: grouped
// amounts printed before their box, a return whose totals do not add up, and the
// trading name.
import { describe, expect, it } from 'vitest';
import { loadNodePdfjs } from '@tolvar/web/pdfjs/loadNodePdfjs.ts';
import { extractPdfText } from './extract.ts';
import { PDF_UNREADABLE_MESSAGE, parseVat201Text } from './parse.ts';
import { balancedStatement, statementPdf } from '../statement/testing/statementPdf.ts';
import { balancedReturn, returnPdf, type DeclaredReturn } from './testing/vat201Pdf.ts';

async function readReturn(declared: DeclaredReturn) {
  const extracted = await extractPdfText(await returnPdf(declared), loadNodePdfjs);
  expect(extracted.error).toBeUndefined();
  return parseVat201Text(extracted.text);
}

const AMOUNT_FIRST = 'amount-box-r' as const;

describe('a return PDF', () => {
  it('reads a return that adds up with no warning', async () => {
    const result = await readReturn(balancedReturn());
    expect(result.warnings).toEqual([]);
    expect(result.confidence).toBe('high');
  });

  it('reads grouped amounts printed before their box into that box', async () => {
    // Output 9 750 + 1 234.56 = 10 984.56; input 1 000; payable 9 984.56.
    const declared: DeclaredReturn = {
      period: '202506',
      vatNumber: '4123456789',
      boxes: [
        { code: '1', amount: '84 211.99' },
        { code: '4', amount: '9 750.00', layout: AMOUNT_FIRST },
        { code: '12', amount: '1 234.56', layout: AMOUNT_FIRST },
        { code: '13', amount: '10 984.56', layout: AMOUNT_FIRST },
        { code: '14', amount: '9 750.00', layout: AMOUNT_FIRST },
        { code: '15', amount: '0.00' },
        { code: '18', amount: '-8 750.00', layout: AMOUNT_FIRST },
        { code: '19', amount: '1 000.00', layout: AMOUNT_FIRST },
        { code: '20', amount: '9 984.56', layout: AMOUNT_FIRST },
        { code: '38', amount: '9 984.56', layout: 'r-amount-box' },
      ],
    };
    const result = await readReturn(declared);
    expect(result.warnings).toEqual([]);
    expect(result.values).toMatchObject({
      standardRateSuppliesBox1: 84211.99,
      standardRateOutputTaxBox4: 9750,
      accommodationOutputTaxBox9: null,
      otherAndImportedServicesBox12: 1234.56,
      totalOutputTaxBox13: 10984.56,
      capitalGoodsInputBox14: 9750,
      otherInputAdjustmentsBox18: -8750,
      totalInputTaxBox19: 1000,
      vatPayableRefundableBox20: 9984.56,
      totalPayableRefundableBox38: 9984.56,
    });
  });

  it.each<[string, string, string, Record<string, number | null>]>([
    ['1 000.00 19 R', '19', '1 000.00', { totalInputTaxBox19: 1000, standardRateSuppliesBox1: 10 }],
    ['1 234.56 20 R', '20', '1 234.56', { vatPayableRefundableBox20: 1234.56, standardRateSuppliesBox1: 10 }],
    ['9 750.00 14 R', '14', '9 750.00', { capitalGoodsInputBox14: 9750, accommodationOutputTaxBox9: null }],
  ])('reads the row "%s" into its box and no other', async (_, code, amount, expected) => {
    const declared: DeclaredReturn = { period: '202506', vatNumber: '4123456789', boxes: [{ code: '1', amount: '10.00' }, { code, amount, layout: AMOUNT_FIRST }] };
    const result = await readReturn(declared);
    expect(result.values).toMatchObject(expected);
    expect(result.warnings.filter((w) => /appears more than once/.test(w))).toEqual([]);
  });

  it('warns by name when Box 19 is not Boxes 14 to 18', async () => {
    const declared = balancedReturn();
    // Box 14 of 2 000 is dropped from the page: 19 still says 6 000.
    declared.boxes = declared.boxes.filter((box) => box.code !== '14');
    declared.boxes.push({ code: '14A', amount: '500.00' });
    const result = await readReturn(declared);
    expect(result.warnings).toContain(
      'Box 19 is 6000.00 but Boxes 14, 14A, 15, 15A, 16, 17 and 18 add up to 4500.00; a box may have been dropped or misread. Check the source VAT201 before relying on these values.',
    );
    expect(result.confidence).toBe('low');
  });

  it('warns when Box 20 is not Box 13 less Box 19, with everything else read', async () => {
    const declared = balancedReturn();
    declared.boxes = declared.boxes.map((box) => (box.code === '20' ? { ...box, amount: '9 900.00' } : box));
    const result = await readReturn(declared);
    expect(result.warnings).toEqual([
      'Box 20 is 9900.00 but Box 13 less Box 19 is 9000.00; a box may have been dropped or misread. Check the source VAT201 before relying on these values.',
    ]);
    expect(result.confidence).toBe('medium');
  });

  it('reads the trading name from its own line, not the other name', async () => {
    const result = await readReturn({ ...balancedReturn(), tradingName: 'Karoo Fresh Produce', otherName: 'Karoo Holdings (Pty) Ltd' });
    expect(result.values.tradingName).toBe('Karoo Fresh Produce');
  });
});

describe('a statement of account that mentions a return', () => {
  it('is not read as a VAT201', async () => {
    const statement = balancedStatement();
    statement.extra = [{ page: 1, text: 'Returns: VAT201 submitted for TAX PERIOD 202402', x: 20, y: 700 }];
    const extracted = await extractPdfText(await statementPdf(statement), loadNodePdfjs);
    expect(extracted.error).toBeUndefined();
    expect(extracted.text).toMatch(/VAT201/);
    expect(extracted.text).toMatch(/TAX PERIOD 202402/);
    const result = parseVat201Text(extracted.text);
    expect(result).toMatchObject({ readable: false, confidence: 'low', warnings: [PDF_UNREADABLE_MESSAGE] });
  });
});
