import { describe, expect, it } from 'vitest';
import { compileTaxWorkbook, createCompileCache } from './compile.ts';
import { mergeWorkbookPatch, type PatchOf } from '../lib/mergeWorkbookPatch.ts';
import { readTaxWorkbook } from './readWorkbook.ts';
import { LEGACY_PARAGRAPH_12_LABEL } from './capitalGainsFarming.ts';
import { createDemoWorkbook } from '../model/demo.ts';
import type { TaxWorkbook } from './workbook.ts';

const demoWorkbook = createDemoWorkbook();

describe('compileTaxWorkbook', () => {
  const output = compileTaxWorkbook(demoWorkbook as TaxWorkbook);

  it('the demo workbook end to end', () => {
    expect(output.currentTax).toMatchObject({ permanentTotal: -175000, temporaryTotal: -500000, taxableIncomeBeforeLoss: 1825000, currentTax: 492750, closingTaxBalance: 492750 });
    expect(output.deferredTax.totals).toMatchObject({ openingDeferredTax: -216000, closingDeferredTax: -351000, plMovement: 135000, totalAsset: 32400, totalLiability: 383400 });
    expect(output.deferredTax.linkReview.map((review) => review.status)).toEqual(['matched']);
    expect(output.reconciliation).toMatchObject({ expectedTax: 675000, actualTaxExpense: 627750, targetTaxExpense: 627750, reconDifference: 0 });
    expect(output.reconciliation.effectiveTaxRate.toFixed(2)).toBe('25.11');
  });

  it('hands the same current tax to the deferred tax and the reconciliation', () => {
    const recognised = compileTaxWorkbook(
      readTaxWorkbook({
        taxRate: 27,
        currentTax: { accountingProfit: -600000, assessedLossDeferredTax: { recognitionOption: 'full' } },
      }),
    );
    expect(recognised.deferredTax.items.map((item) => [item.id, item.closingBalance])).toEqual([['generated-assessed-loss-dta', 162000]]);
    expect(recognised.reconciliation.plDeferredTaxMovement).toBe(-162000);
    expect(recognised.reconciliation.reconDifference).toBeCloseTo(0, 9);
  });

  it('ends with the journals and the three notes, agreeing to the reconciliation within fifty cents', () => {
    expect(output.journals).toHaveLength(6);
    expect(output.disclosure.notes.map((note) => note.title)).toEqual(['Income tax expense', 'Deferred tax', 'Effective tax rate']);
    expect(output.disclosure.agreesToReconciliation).toBe(true);
    // A temporary difference without its deferred tax row leaves 27% of it unreconciled.
    const unreconciled = (amount: number) =>
      compileTaxWorkbook(readTaxWorkbook({ taxRate: 27, currentTax: { accountingProfit: 1000000, temporaryDifferences: [{ id: 'p', description: 'Provisions', amount }] } })).disclosure;
    expect(unreconciled(1.85)).toMatchObject({ agreesToReconciliation: true, reconDifference: 0.5 });
    expect(unreconciled(1.89)).toMatchObject({ agreesToReconciliation: false, reconDifference: 0.51 });
  });

  it('gives the same output for the same workbook', () => {
    expect(compileTaxWorkbook(demoWorkbook as TaxWorkbook)).toEqual(output);
  });

  it('with a cache, a chain of edits compiles to what a fresh compile of each workbook gives', () => {
    // Edits as the store makes them: each replaces only the records along its path, so
    // an edit elsewhere finds the last difference lists unchanged.
    const base = demoWorkbook as TaxWorkbook;
    const temporary = base.currentTax.temporaryDifferences;
    const farmingOn = { farmingLimit: { useAllowedDeduction: true, farmingIncome: 900000, broughtForwardQualifyingBalance: 200000, currentYearLimitedCapitalDevelopmentIncurred: 100000 } };
    const edits: PatchOf<TaxWorkbook>[] = [
      { deferredTax: { schedule: base.deferredTax.schedule.map((row, i) => (i === 0 ? { ...row, description: 'Renamed' } : row)) } },
      { currentTax: { assessedLossDeferredTax: { preparerNote: 'Reviewed' } } },
      { currentTax: { temporaryDifferences: temporary.map((row, i) => (i === 0 ? { ...row, amount: 12345 } : row)) } },
      { currentTax: { temporaryDifferences: [...temporary, { id: 'legacy', description: LEGACY_PARAGRAPH_12_LABEL, amount: -50000 }] } },
      { currentTax: { capitalDevelopment: farmingOn } },
      { currentTax: { permanentDifferences: [{ id: 'd', description: 'Donations', optionLabel: 'Donations', amount: -900000 }] } },
      { taxRate: 28 },
    ];
    const cache = createCompileCache();
    let workbook = base;
    compileTaxWorkbook(workbook, cache);
    for (const edit of edits) {
      workbook = mergeWorkbookPatch(workbook, edit);
      expect(compileTaxWorkbook(workbook, cache)).toEqual(compileTaxWorkbook(structuredClone(workbook)));
    }
  });
});
