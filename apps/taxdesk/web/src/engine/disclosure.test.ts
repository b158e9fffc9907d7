import { describe, expect, it } from 'vitest';
import { compileTaxWorkbook } from './compile.ts';
import type { DeferredTaxResult } from './deferredTax.ts';
import { buildDisclosureNote, formatDisclosureAmount } from './disclosure.ts';
import { readTaxWorkbook } from './readWorkbook.ts';
import type { TaxReconciliation } from './reconciliation.ts';
import { createDefaultWorkbook } from '../model/defaults.ts';

const NBSP = '\u00a0';

describe('formatDisclosureAmount', () => {
  it.each([
    [-1500, `(1${NBSP}500,00)`],
    [1234567.891, `1${NBSP}234${NBSP}567,89`],
    [0, '0,00'],
    [-0.001, '0,00'],
  ])('%s', (value, text) => {
    expect(formatDisclosureAmount(value)).toBe(text);
  });
});

describe('the notes', () => {
  it('write an accounting loss of 1 500 at 27% in the first row, and every note even at zero', () => {
    const workbook = createDefaultWorkbook();
    workbook.currentTax!.accountingProfit = -1500;
    const { disclosure } = compileTaxWorkbook(workbook);
    expect(disclosure.notes.map((note) => note.title)).toEqual(['Income tax expense', 'Deferred tax', 'Effective tax rate']);
    const first = disclosure.notes[0]!;
    expect(first.rows[0]).toEqual({ label: `Tax at statutory rate 27% on accounting profit of (R${NBSP}1${NBSP}500,00)`, amount: -405 });
    expect(first.paragraphs[0]).toBe(`Accounting profit before tax (R${NBSP}1${NBSP}500,00) at the statutory rate of 27% produces expected tax of (R${NBSP}405,00).`);
    expect(disclosure.notes[1]!.rows.map((row) => row.label).slice(0, 5)).toEqual([
      'Opening net deferred tax (asset positive)',
      'Deferred tax charged / (credited) to profit or loss',
      'Closing net deferred tax (asset positive)',
      'Closing deferred tax assets',
      'Closing deferred tax liabilities',
    ]);
    const zero = compileTaxWorkbook(createDefaultWorkbook()).disclosure;
    expect(zero.notes[0]!.rows.map((row) => row.label)).toEqual([`Tax at statutory rate 27% on accounting profit of R${NBSP}0,00`, 'Total income tax expense / (income)']);
    expect(zero.notes[2]!.rows).toEqual([{ label: 'Effective tax rate (%)', amount: 0 }]);
  });

  it.each([
    [0.5, true, 'The tax rate reconciliation agrees to total tax expense.'],
    [-0.5, true, 'The tax rate reconciliation agrees to total tax expense.'],
    [0.51, false, `Reconciliation difference of R${NBSP}0,51 requires review.`],
  ])('agree to the reconciliation at a difference of %s: %s', (difference, agrees, paragraph) => {
    const recon = { rate: 27, accountingProfit: 0, expectedTax: 0, actualTaxExpense: difference, reconDifference: difference, reconItems: [], currentTaxCharge: difference, plDeferredTaxMovement: 0, priorYearUnderProvision: 0, effectiveTaxRate: 0 } as unknown as TaxReconciliation;
    const deferred = { items: [], totals: { openingDeferredTax: 0, plMovement: 0, closingDeferredTax: 0, totalAsset: 0, totalLiability: 0, netBalance: 0 }, globalRate: 27 } as unknown as DeferredTaxResult;
    const disclosure = buildDisclosureNote(readTaxWorkbook({}), deferred, recon);
    expect(disclosure.agreesToReconciliation).toBe(agrees);
    expect(disclosure.reconDifference).toBe(difference);
    expect(disclosure.notes[0]!.paragraphs.at(-1)).toBe(paragraph);
  });
});
