import { describe, expect, it } from 'vitest';
import { LEGACY_PARAGRAPH_12_LABEL, PARAGRAPH_12_DEDUCTION_LABEL } from './capitalGainsFarming.ts';
import { computeCurrentTax, LEGACY_ROW_IGNORED_WARNING } from './currentTax.ts';
import { createDemoWorkbook } from '../model/demo.ts';
import { readTaxWorkbook } from './readWorkbook.ts';

const demoWorkbook = createDemoWorkbook();

// A workbook as stored, read as the page reads it.
const workbook = (currentTax: Record<string, unknown>, rest: Record<string, unknown> = {}) => readTaxWorkbook({ taxRate: 27, currentTax, ...rest });
const row = (description: string, amount: unknown, extra: Record<string, unknown> = {}) => ({ id: description, description, amount, ...extra });

const SECTION_18A_150K =
  'Section 18A limit: donation deductions of R\u00a0150\u00a0000,00 exceed 10% of taxable income before the deduction (R\u00a0115\u00a0000,00 on R\u00a01\u00a0150\u00a0000,00, before the assessed loss). R\u00a035\u00a0000,00 is added back to taxable income and carried forward to next year under section 18A(1)(B). Confirm the precise 10% base for this taxpayer.';

describe('computeCurrentTax', () => {
  it('the demo workbook', () => {
    const result = computeCurrentTax(demoWorkbook);
    expect(result).toMatchObject({
      rate: 27,
      accountingProfit: 2500000,
      permanentTotal: -175000,
      temporaryTotal: -500000,
      taxableIncomeBeforeLoss: 1825000,
      taxableIncomeAfterLoss: 1825000,
      currentYearTaxCharge: 492750,
      currentTax: 492750,
      closingTaxBalance: 492750,
    });
    expect([...result.permanentDifferences, ...result.temporaryDifferences].map((computed) => computed.warning).filter(Boolean)).toEqual([]);
    expect(result.assessedLossDeferredTax.reviewNotes).toEqual([]);
    expect(result.temporaryDifferences.map((computed) => computed.deferredLinkKey)).toEqual([
      'fixed_assets',
      'fixed_assets',
      'leave_pay',
      'leave_pay',
      'consumable_stores',
      'consumable_stores',
      'fair_value',
      'fixed_assets',
      'prepaid_expenses',
    ]);
  });

  it('a new workbook with nothing entered', () => {
    const result = computeCurrentTax(workbook({ permanentDifferences: [row('Donations', 0)], temporaryDifferences: [row('Provisions', 0)] }));
    expect(result).toMatchObject({ rate: 27, taxableIncomeBeforeLoss: 0, currentTax: 0, closingTaxBalance: 0 });
    expect(result.permanentDifferences[0].warning).toBe('');
    expect(result.assessedLossDeferredTax.reviewNotes).toEqual([]);
  });

  it('keeps every stored member of a row and adds its figures', () => {
    const stored = row('Fines and penalties', '(1,000)', { group: 'Permanent', notes: 'keep me', deferredLinkKey: '__none__' });
    const [computed] = computeCurrentTax(workbook({ permanentDifferences: [stored] })).permanentDifferences;
    expect(computed).toEqual({
      ...stored,
      amount: -1000,
      calculatedAmount: -1000,
      warning: 'Please review: fines and penalties are usually added back, so a negative value is unusual.',
      deferredLinkKey: '',
    });
  });

  it.each([
    ['', 0, false],
    [0.5, 0.5, true],
    [101, 0, false],
    [0, 0, false],
    ['27%', 27, true],
    [' 27 ', 27, true],
  ])('tax rate %j gives rate %s', (taxRate, rate, valid) => {
    const result = computeCurrentTax(workbook({ accountingProfit: 1000 }, { taxRate }));
    expect(result.rate).toBe(rate);
    expect(result.taxRateValidation.valid).toBe(valid);
    expect(result.taxRateValidation.message).toBe(valid ? '' : 'Enter a valid tax rate between 1% and 100%.');
    expect(result.currentTax).toBe((1000 * rate) / 100);
  });

  it('adds permanent and temporary differences with their signs', () => {
    const result = computeCurrentTax(
      workbook({ accountingProfit: 1000000, permanentDifferences: [row('Entertainment', 50000)], temporaryDifferences: [row('Timing', -200000)] }),
    );
    expect(result.taxableIncomeBeforeLoss).toBe(850000);
    expect(result.currentTax).toBe(229500);
  });

  it('an accounting loss becomes assessed loss carried forward', () => {
    expect(computeCurrentTax(workbook({ accountingProfit: -300000 }))).toMatchObject({
      taxableIncomeAfterLoss: 0,
      currentTax: 0,
      currentYearAssessedLoss: 300000,
      assessedLossCarriedForward: 300000,
    });
    expect(computeCurrentTax(workbook({ accountingProfit: -300000, assessedLossBroughtForward: 100000 })).assessedLossCarriedForward).toBe(400000);
  });

  it('section 18A: the excess over the limit is added back and every negative donation row carries the note', () => {
    const result = computeCurrentTax(
      workbook({
        accountingProfit: 1150000,
        permanentDifferences: [
          row('Donations', -100000),
          row('Donation to school', -50000, { direction: 'Add-back' }),
          row('Donations', 5000),
          row('Donations carried forward', -70000),
          row('Donations opening balance', -1000),
        ],
      }),
    );
    // Before the limit: 1,150,000 − 150,000 + 5,000 − 71,000 = 934,000; the base adds the
    // 150,000 back (1,084,000), the limit is 108,400 and 41,600 is added back.
    expect(result.section18A).toMatchObject({ donationsDeducted: 150000, base: 1084000, limit: 108400, allowed: 108400, carriedForward: 41600 });
    expect(result.section18A.adjustment).toBeCloseTo(41600, 9);
    expect(result.taxableIncomeBeforeLoss).toBeCloseTo(975600, 9);
    expect(result.permanentTotal).toBe(-216000);
    const warnings = result.permanentDifferences.map((computed) => computed.warning);
    const text = warnings[0];
    expect(text).toMatch(/^Section 18A limit: donation deductions of R\u00a0150\u00a0000,00 exceed 10%/);
    expect(warnings.slice(1)).toEqual([`Please review: the sign does not match the selected tax treatment. ${text}`, '', '', '']);
  });

  it('section 18A: the example figures', () => {
    const result = computeCurrentTax(workbook({ accountingProfit: 1150000, permanentDifferences: [row('Donations', -150000)] }));
    expect(result.taxableIncomeBeforeLoss).toBe(1035000);
    expect(result.currentTax).toBeCloseTo(279450, 9);
    expect(result.permanentTotal).toBe(-150000);
    expect(result.section18A.carriedForward).toBe(35000);
    expect(result.permanentDifferences[0].warning).toBe(SECTION_18A_150K);
    const within = computeCurrentTax(workbook({ accountingProfit: 2000000, permanentDifferences: [row('Donations', -150000)] }));
    expect(within.permanentDifferences[0].warning).toBe('');
    expect(within.taxableIncomeBeforeLoss).toBe(1850000);
    expect(within.section18A).toMatchObject({ adjustment: 0, carriedForward: 0 });
  });

  it('the tax balance: payments above the tax make it refundable', () => {
    const result = computeCurrentTax(workbook({ accountingProfit: 100000, taxBalance: { provisional1: 20000, provisional2: '15,000', withholdingTax: 1000 } }));
    expect(result.currentTax).toBe(27000);
    expect(result.closingTaxBalance).toBe(-9000);
    const full = computeCurrentTax(
      workbook({
        accountingProfit: 100000,
        taxBalance: { openingTaxBalance: 1000, interest: 200, priorYearRefundOrPayment: 300, priorYearBalance: 400, priorYearUnderProvision: 500, provisional1: 600, provisional2: 700, withholdingTax: 800 },
      }),
    );
    expect(full.closingTaxBalance).toBe(1000 + 200 - 300 + 400 + 500 + (27000 - 2100));
  });

  it('a legacy paragraph 12 row counts until the farming worksheet deducts the same', () => {
    const farming = {
      farmingIncome: 1000000,
      farmingOperatingExpenses: 600000,
      otherFarmingDeductionsBeforeLimitedCapitalDevelopment: 100000,
      unlimitedCapitalDevelopmentDeductions: 50000,
      currentYearLimitedCapitalDevelopmentIncurred: 400000,
      broughtForwardQualifyingBalance: 100000,
    };
    const legacy = row(LEGACY_PARAGRAPH_12_LABEL, -250000);
    const off = computeCurrentTax(workbook({ accountingProfit: 1000000, temporaryDifferences: [legacy], capitalDevelopment: { farmingLimit: farming } }));
    expect(off.temporaryDifferences[0]).toMatchObject({ amount: -250000, calculatedAmount: -250000, warning: '' });
    expect(off.taxableIncomeBeforeLoss).toBe(750000);

    const on = computeCurrentTax(
      workbook({ accountingProfit: 1000000, temporaryDifferences: [legacy], capitalDevelopment: { farmingLimit: { ...farming, useAllowedDeduction: true } } }),
    );
    expect(on.temporaryDifferences[0]).toMatchObject({ amount: -250000, calculatedAmount: 0, warning: LEGACY_ROW_IGNORED_WARNING });
    expect(on.temporaryTotal).toBe(0);
    expect(on.capitalDevelopment.farmingLimit.generatedLines[0].description).toBe(PARAGRAPH_12_DEDUCTION_LABEL);
    expect(on.taxableIncomeBeforeLoss).toBe(750000);
    expect(LEGACY_ROW_IGNORED_WARNING.startsWith('Ignored while the Farming worksheet applies')).toBe(true);
  });

  it('adds the capital gains lines to taxable income', () => {
    const result = computeCurrentTax(workbook({ accountingProfit: 1000000, cgt: { accountingProfitOnDisposal: 50000, netCapitalGain: 40000 } }));
    expect(result.cgt.adjustmentTotal).toBe(-18000);
    expect(result.taxableIncomeBeforeLoss).toBe(982000);
  });

  it('the capital development memo', () => {
    const result = computeCurrentTax(workbook({ capitalDevelopment: { openingBalance: 1000, currentYearAdditions: '500', utilisedCurrentYear: 300 } }));
    expect(result.capitalDevelopment).toMatchObject({ openingBalance: 1000, currentYearAdditions: 500, utilisedCurrentYear: 300, closingBalance: 1200 });
    expect(result.taxableIncomeBeforeLoss).toBe(0);
  });

  it('orders the assessed-loss review notes', () => {
    const result = computeCurrentTax(
      workbook(
        { accountingProfit: 5000000, assessedLossBroughtForward: 6000000, assessedLossDeferredTax: { recognitionOption: 'none' } },
        { priorYearTaxRate: 28, taxRules: { assessedLossPercentageLimit: 150 } },
      ),
    );
    expect(result.assessedLossUtilised).toBe(4000000);
    expect(result.assessedLossDeferredTax.reviewNotes).toEqual([
      'Opening unrecognised assessed loss was derived as the opening assessed loss less the opening recognised amount. Enter the opening amounts explicitly to override.',
      'DTA not recognised on assessed loss',
      'Section 20 limitation applied: assessed-loss set-off was restricted to the greater of R1 million or 80% of taxable income. This limit applies to companies for years of assessment ending on or after 31 March 2023 — review if this computation is for another taxpayer type or an earlier year.',
      'Tax rules: the section 20 percentage limit entered is invalid (it must be between 1% and 100%). The default of 80% was used.',
      'Prior year tax rate: opening deferred tax balances are measured at 28% (current rate 27%). The remeasurement to the current rate is recognised in profit or loss and appears as "Tax rate change" in the tax rate reconciliation. Rows with their own row-level tax rate are not adjusted — review those separately.',
    ]);
    const negative = computeCurrentTax(workbook({ assessedLossBroughtForward: -5 }));
    expect(negative.assessedLossDeferredTax.reviewNotes).toEqual(['Assessed loss brought forward was negative and was treated as zero.']);
  });

  it('measures the opening asset on the loss brought forward at the prior-year rate', () => {
    const result = computeCurrentTax(
      workbook(
        { accountingProfit: -100000, assessedLossBroughtForward: 400000, assessedLossDeferredTax: { recognitionOption: 'full', openingRecognisedAssessedLossAmount: 400000 } },
        { priorYearTaxRate: 28 },
      ),
    );
    expect(result.assessedLossDeferredTax).toMatchObject({ openingTaxRate: 28, openingRecognisedDta: 112000, recognisedAssessedLossAmount: 500000, recognisedDta: 135000 });
  });

  it('reads missing sections and rows that are not records as empty', () => {
    const result = computeCurrentTax(workbook({ permanentDifferences: [null, 5, row('Entertainment', 10)] , temporaryDifferences: 'none' }));
    expect(result.permanentDifferences.map((computed) => computed.description)).toEqual(['Entertainment']);
    expect(result.temporaryDifferences).toEqual([]);
    expect(computeCurrentTax(readTaxWorkbook(undefined))).toMatchObject({ rate: 0, currentTax: 0, closingTaxBalance: 0, permanentDifferences: [] });
  });
});
