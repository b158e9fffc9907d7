import { describe, expect, it } from 'vitest';
import { computeCurrentTax as computeCurrentFromRecord, type CurrentTaxResult } from './currentTax.ts';
import type { DeferredTaxResult } from './deferredTax.ts';
import { buildTaxReconciliation as reconcileRecord, STANDARD_RECON_LABELS, TEMPORARY_CONSISTENCY_WARNING } from './reconciliation.ts';
import { readTaxWorkbook } from './readWorkbook.ts';
import { createDemoWorkbook } from '../model/demo.ts';

const demoWorkbook = createDemoWorkbook();

type Stored = Record<string, unknown>;

// Workbooks as stored, read as the page reads them.
const computeCurrentTax = (stored: unknown) => computeCurrentFromRecord(readTaxWorkbook(stored));
const buildTaxReconciliation = (stored: unknown, currentTax?: CurrentTaxResult, deferredTax?: DeferredTaxResult) =>
  reconcileRecord(readTaxWorkbook(stored), currentTax, deferredTax);
const book = (currentTax: Stored, rest: Stored = {}): Stored => ({ taxRate: 27, currentTax, ...rest });
const permanent = (description: string, amount: unknown, extra: Stored = {}): Stored => ({ id: description, description, amount, ...extra });
const lines = (workbook: Stored) => buildTaxReconciliation(workbook).reconItems.map((item) => [item.label, item.amount, item.standard]);
const standardAtZero = STANDARD_RECON_LABELS.map((label) => [label, 0, true]);

describe('buildTaxReconciliation', () => {
  it('the demo workbook', () => {
    const result = buildTaxReconciliation(demoWorkbook);
    expect(result).toMatchObject({
      rate: 27,
      accountingProfit: 2500000,
      expectedTax: 675000,
      currentTaxCharge: 492750,
      plDeferredTaxMovement: 135000,
      actualTaxExpense: 627750,
      targetTaxExpense: 627750,
      reconDifference: 0,
      temporaryReconDifference: 0,
      temporaryConsistencyWarning: '',
    });
    expect(result.effectiveTaxRate).toBeCloseTo(25.11, 10);
    expect(result.reconItems.map((item) => [item.label, item.amount, item.standard])).toEqual([
      ...standardAtZero,
      ['Fines and penalties', 6750, false],
      ['Dividends received', -21600, false],
      ['Learnership allowance', -32400, false],
    ]);
  });

  it('a workbook with nothing to reconcile', () => {
    const result = buildTaxReconciliation(book({ accountingProfit: 1000000, temporaryDifferences: [] }));
    expect(result.reconItems.map((item) => [item.label, item.amount, item.standard])).toEqual(standardAtZero);
    expect(result.targetTaxExpense).toBe(result.expectedTax);
    expect(result.reconDifference).toBe(result.currentTaxCharge - result.expectedTax);
  });

  it('an accounting profit of 0 has an effective rate of 0', () => {
    expect(buildTaxReconciliation(book({ accountingProfit: 0 })).effectiveTaxRate).toBe(0);
  });

  it('a profit of a fraction of a cent gives an effective rate of 0, not an infinity', () => {
    const schedule: Stored[] = [{ id: 'l', position: 'liability', openingBalance: 0, closingBalance: 5e9 }];
    const result = buildTaxReconciliation(book({ accountingProfit: '1e-300' }, { deferredTax: { schedule } }));
    expect(result.actualTaxExpense).toBe(5e9);
    expect(result.effectiveTaxRate).toBe(0);
  });

  it('sums rows by label, standard labels in their place, and names unlabelled rows', () => {
    expect(
      lines(
        book({
          // A profit that keeps the donations within the section 18A limit.
          accountingProfit: 100000,
          permanentDifferences: [
            permanent('Donation A', -1000, { optionLabel: 'Donations' }),
            permanent('Entertainment', 2000),
            permanent('Donation B', -500, { optionLabel: 'Donations' }),
            { id: 'blank', amount: 100 },
            permanent('Fines', -100),
          ],
        }),
      ),
    ).toEqual([
      ['Donations', -405, true],
      ...standardAtZero.slice(1),
      ['Entertainment', 540, false],
      ['Other recon item', 27, false],
      ['Fines', -27, false],
    ]);
    // Without a profit the donations exceed the limit: the excess follows the permanent lines.
    expect(lines(book({ permanentDifferences: [permanent('Donation A', -1000, { optionLabel: 'Donations' }), permanent('Entertainment', 2000)] })).slice(6)).toEqual([
      ['Entertainment', 540, false],
      ['Section 18A donations over the limit', 216, false],
    ]);
  });

  it('capital gains lines follow the permanent lines', () => {
    expect(lines(book({ accountingProfit: 100000, permanentDifferences: [permanent('Entertainment', 1000)], cgt: { accountingProfitOnDisposal: 50000, netCapitalGain: 40000 } })).slice(6)).toEqual([
      ['Entertainment', 270, false],
      ['Reverse accounting profit on disposal', -13500, false],
      ['Taxable capital gain included at 80%', 8640, false],
    ]);
  });

  it.each([
    [0.01, []],
    [0.02, [['Prior year under/(over) provision', 0.02, false]]],
    [-500, [['Prior year under/(over) provision', -500, false]]],
  ])('a prior-year provision of %s', (priorYearUnderProvision, expected) => {
    const workbook = book({ permanentDifferences: [permanent('Entertainment', 1000)], taxBalance: { priorYearUnderProvision } });
    expect(lines(workbook).slice(7)).toEqual(expected);
    const disclosed = buildTaxReconciliation(workbook).reconItems.find((item) => item.label === 'Prior year under/(over) provision');
    if (disclosed) expect(disclosed.disclosureAmount).toBe(priorYearUnderProvision);
  });

  it('the unrecognised assessed-loss asset', () => {
    const result = buildTaxReconciliation(book({ accountingProfit: -400000, assessedLossDeferredTax: { recognitionOption: 'none' } }));
    expect(result.reconItems.slice(6)).toEqual([{ label: 'Unrecognised DTA on assessed loss', amount: 108000, standard: false, disclosureAmount: 108000 }]);
    expect(result.reconDifference).toBeCloseTo(0, 9);
  });

  describe('the tax rate change line', () => {
    const schedule: Stored[] = [{ id: 'l', position: 'liability', openingBalance: 28000, closingBalance: 27000 }];

    it('replaces what permanent rows summed into it and stays sixth', () => {
      const result = buildTaxReconciliation(
        book({ permanentDifferences: [permanent('Tax rate change', 1000), permanent('Entertainment', 100)] }, { priorYearTaxRate: 28, deferredTax: { schedule } }),
      );
      expect(result.reconItems.map((item) => [item.label, item.amount, item.standard])).toEqual([
        ...standardAtZero.slice(0, 5),
        ['Tax rate change', -1000, true],
        ['Entertainment', 27, false],
      ]);
    });

    it('without a rate change the permanent row stays summed in', () => {
      expect(lines(book({ permanentDifferences: [permanent('Tax rate change', 1000)] }))[5]).toEqual(['Tax rate change', 270, true]);
    });

    it('adds the assessed loss measured at its opening rate', () => {
      const result = buildTaxReconciliation(
        book({ accountingProfit: -100000, assessedLossBroughtForward: 400000, assessedLossDeferredTax: { recognitionOption: 'full', openingRecognisedAssessedLossAmount: 400000 } }, {
          priorYearTaxRate: 28,
        }),
      );
      expect(result.reconItems[5]).toEqual({ label: 'Tax rate change', amount: 4000, standard: true });
      expect(result.reconDifference).toBeCloseTo(0, 9);
    });
  });

  describe('paragraph 12 development without deferred tax', () => {
    const farming = {
      farmingIncome: 1000000,
      farmingOperatingExpenses: 600000,
      otherFarmingDeductionsBeforeLimitedCapitalDevelopment: 100000,
      unlimitedCapitalDevelopmentDeductions: 50000,
      currentYearLimitedCapitalDevelopmentIncurred: 400000,
      broughtForwardQualifyingBalance: 100000,
      useAllowedDeduction: true,
    };
    const LABEL = 'Deferred tax not provided on Paragraph 12 capital development deduction';

    it.each([
      ['a balance carried forward and no schedule row', farming, [], [[LABEL, -67500, false]]],
      ['no balance carried forward', { ...farming, currentYearLimitedCapitalDevelopmentIncurred: 150000 }, [], []],
      ['a schedule row linked to capital development', farming, [{ id: 's', deferredLinkKey: 'capital_development' }], []],
      ['a schedule row described as farming development', farming, [{ id: 's', description: 'Farming development expenses' }], []],
    ])('%s', (_case, farmingLimit, schedule, expected) => {
      expect(lines(book({ accountingProfit: 1000000, capitalDevelopment: { farmingLimit } }, { deferredTax: { schedule } })).slice(6)).toEqual(expected);
    });

    it('the deduction counts as a temporary difference', () => {
      const result = buildTaxReconciliation(book({ accountingProfit: 1000000, capitalDevelopment: { farmingLimit: farming } }));
      expect(result.currentTemporaryDifferenceEffect).toBe(-67500);
    });
  });

  it('a temporary difference without its deferred tax row is flagged', () => {
    const result = buildTaxReconciliation(book({ accountingProfit: 1000000, temporaryDifferences: [permanent('Provisions', 100000)] }));
    expect(result.temporaryReconDifference).toBe(27000);
    expect(result.reconDifference).toBe(27000);
    expect(result.temporaryConsistencyWarning).toBe(TEMPORARY_CONSISTENCY_WARNING);
  });

  it('reads the raw workbook rate, not the validated one', () => {
    const result = buildTaxReconciliation(book({ accountingProfit: 1000 }, { taxRate: 120 }));
    expect(result.rate).toBe(120);
    expect(result.expectedTax).toBe(1200);
    expect(result.currentTaxCharge).toBe(0);
  });

  it('takes its figures from the current tax result it is given', () => {
    const given = { ...computeCurrentTax(book({})), accountingProfit: 1000, currentYearTaxCharge: 270 };
    const result = buildTaxReconciliation(book({}), given);
    expect(result).toMatchObject({ actualTaxExpense: 270, targetTaxExpense: 270, reconDifference: 0, reconItems: STANDARD_RECON_LABELS.map((label) => ({ label, amount: 0, standard: true })) });
  });
});
