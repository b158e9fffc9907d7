import { describe, expect, it } from 'vitest';
import { compileTaxWorkbook } from '../engine/compile.ts';
import { readTaxWorkbook } from '../engine/readWorkbook.ts';
import type { TaxWorkbook } from '../engine/workbook.ts';
import { createDefaultWorkbook } from './defaults.ts';
import { createDemoWorkbook } from './demo.ts';
import { normaliseWorkbook } from './normalise.ts';
import { nextFinancialYearEnd, rollForwardWorkbook } from './rollForward.ts';

// What create_tax_workbook stores when given only a company name.
const NATIVE_DEFAULT_WORKBOOK = {
  disclaimerAccepted: true,
  setupComplete: true,
  companyName: 'Demo',
  responsiblePerson: '',
  financialYearEnd: '2026-02-28',
  taxRate: 27,
  currentPage: 'current',
  currentTax: {
    accountingProfit: 0,
    assessedLossBroughtForward: 0,
    assessedLossDeferredTax: { recognitionOption: 'review_required', recognisedAssessedLossAmount: 0, preparerNote: '' },
    cgt: { accountingProfitOnDisposal: 0, inclusionRate: 80 },
    capitalDevelopment: { openingBalance: 0, currentYearAdditions: 0, utilisedCurrentYear: 0, farmingLimit: { farmingIncome: 0, useAllowedDeduction: false } },
    permanentDifferences: [],
    temporaryDifferences: [],
    taxBalance: { openingTaxBalance: 0, interest: 0, priorYearRefundOrPayment: 0, priorYearBalance: 0, provisional1: 0, provisional2: 0, withholdingTax: 0 },
  },
  deferredTax: { items: [] },
};

const counts = (w: TaxWorkbook) => [w.currentTax!.permanentDifferences!.length, w.currentTax!.temporaryDifferences!.length, w.deferredTax!.items!.length];

describe('createDefaultWorkbook', () => {
  it('has the three permanent rows, twenty temporary rows and nine items, with fresh ids', () => {
    const a = createDefaultWorkbook();
    const b = createDefaultWorkbook();
    expect(counts(a)).toEqual([3, 20, 9]);
    expect(a.financialYearEnd).toBe('2026-03-31');
    expect(a.disclaimerAccepted).toBe(false);
    expect(a.currentTax!.taxBalance!.priorYearUnderProvision).toBe(0);
    const ids = (w: TaxWorkbook) => [...w.currentTax!.permanentDifferences!, ...w.currentTax!.temporaryDifferences!, ...w.deferredTax!.items!].map((r) => r.id);
    expect(new Set([...ids(a), ...ids(b)]).size).toBe(64);
    expect(a.currentTax!.temporaryDifferences![14]).toMatchObject({ description: 'Provision for leave pay - current year', group: 'Provisions', amount: 0, generatedCalcLines: ['Provision for leave pay - current year'] });
    expect(a.deferredTax!.items![1]).toMatchObject({ description: 'Orchards Trees - Through OCI', source: 'OCI', openingDeferredTax: 0, taxRate: null });
  });
});

describe('normaliseWorkbook', () => {
  it.each([
    ['null', null],
    ['an array', [1, 2]],
    ['a text', 'workbook'],
  ])('of %s is a fresh default workbook', (_, value) => {
    const normalised = normaliseWorkbook(value);
    expect(counts(normalised)).toEqual([3, 20, 9]);
    expect(Object.keys(normalised.deferredTax)).toEqual(['items', 'schedule', 'priorYearReview']);
    expect(normalised).toMatchObject({ disclaimerAccepted: false, setupComplete: false, companyName: '', taxRate: 27 });
  });

  it('keeps the native default workbook’s empty lists and fills in the missing members', () => {
    const normalised = normaliseWorkbook(NATIVE_DEFAULT_WORKBOOK);
    expect(counts(normalised)).toEqual([0, 0, 0]);
    expect(normalised.deferredTax).toEqual({ items: [], schedule: [], priorYearReview: [] });
    expect(normalised.companyName).toBe('Demo');
    expect(normalised.currentTax!.taxBalance!.priorYearUnderProvision).toBe(0);
    expect(normalised.currentTax!.cgt).toMatchObject({ netCapitalGain: 0, inclusionRate: 80 });
    expect(normalised.currentTax!.assessedLossDeferredTax).toMatchObject({ recognisedDta: 0, recognitionOption: 'review_required' });
    // Every member is read: the farming limit's missing figures read as 0.
    expect(normalised.currentTax.capitalDevelopment.farmingLimit).toEqual({
      farmingIncome: 0,
      farmingOperatingExpenses: 0,
      otherFarmingDeductionsBeforeLimitedCapitalDevelopment: 0,
      unlimitedCapitalDevelopmentDeductions: 0,
      currentYearLimitedCapitalDevelopmentIncurred: 0,
      broughtForwardQualifyingBalance: 0,
      useAllowedDeduction: false,
    });
    expect(normalised.taxRules).toBeNull();
    expect(normaliseWorkbook(normalised)).toEqual(normalised);
  });

  it('gives rows without a usable id a new one and drops elements that are not records', () => {
    const normalised = normaliseWorkbook({
      currentTax: {
        permanentDifferences: [{ id: 'keep', description: 'a' }, { description: 'no id' }, { id: 0 }, { id: '' }, 5, null, 'row', [1]],
        temporaryDifferences: null,
        cgt: 15,
        taxBalance: { interest: 3 },
      },
      deferredTax: { items: 'none', schedule: [{ id: 7 }, { id: 's' }] },
      extra: { kept: true },
    });
    const rows = normalised.currentTax!.permanentDifferences!;
    expect(rows).toHaveLength(4);
    expect(rows[0]).toEqual({ id: 'keep', description: 'a', amount: 0 });
    for (const row of rows.slice(1)) expect(typeof row.id === 'string' && row.id !== '' && row.id !== 'keep').toBe(true);
    expect(new Set(rows.map((r) => r.id)).size).toBe(4);
    expect(normalised.currentTax!.temporaryDifferences).toEqual([]);
    expect(normalised.currentTax.cgt).toEqual({
      accountingProfitOnDisposal: 0,
      accountingLossOnDisposal: 0,
      netCapitalGain: 0,
      netCapitalLoss: 0,
      inclusionRate: 80,
      assessedCapitalLossBroughtForward: 0,
    });
    expect(normalised.currentTax!.taxBalance).toMatchObject({ interest: 3, priorYearUnderProvision: 0 });
    expect(normalised.deferredTax!.items).toEqual([]);
    expect(normalised.deferredTax!.schedule![1]).toEqual({ id: 's' });
    expect(normalised.deferredTax!.schedule![0]!.id).toMatch(/./);
    expect(normalised).toHaveProperty('extra', { kept: true });
    expect(normalised.financialYearEnd).toBe('2026-03-31');
  });

  it('without a temporary list gives the twenty default rows', () => {
    expect(counts(normaliseWorkbook({ currentTax: { permanentDifferences: [] } }))).toEqual([0, 20, 9]);
  });
});

describe('nextFinancialYearEnd', () => {
  it.each([
    ['2026-02-28', '2027-02-28'],
    ['2027-02-28', '2028-02-29'],
    ['2028-02-29', '2029-02-28'],
    ['2025-02-28', '2026-02-28'],
    ['2026-03-31', '2027-03-31'],
    ['2026-06-15', '2027-06-15'],
    ['2026-06-30', '2027-06-30'],
    ['2099-02-28', '2100-02-28'],
    ['0999-12-31', '1000-12-31'],
    ['', ''],
    ['2026-2-28', '2026-2-28'],
    ['28/02/2026', '28/02/2026'],
    ['2026-02-28T00:00', '2026-02-28T00:00'],
  ])('%s gives %s', (date, next) => {
    expect(nextFinancialYearEnd(date)).toBe(next);
  });
});

describe('rollForwardWorkbook', () => {
  const demo = createDemoWorkbook();
  const rolled = rollForwardWorkbook(demo, compileTaxWorkbook(demo), '2026-12-15');

  it('keeps the company and every difference row with its id, amounts cleared', () => {
    expect(rolled).toMatchObject({
      disclaimerAccepted: true,
      setupComplete: true,
      companyName: demo.companyName,
      responsiblePerson: 'Demo preparer',
      financialYearEnd: '2027-02-28',
      taxRate: 27,
      priorYearTaxRate: 27,
    });
    for (const list of ['permanentDifferences', 'temporaryDifferences'] as const) {
      const before = demo.currentTax![list]!;
      const after = rolled.currentTax![list]!;
      expect(after.map((r) => r.id)).toEqual(before.map((r) => r.id));
      expect(after.map((r) => r.amount)).toEqual(before.map(() => 0));
      expect(after.map((r) => [r.description, r.group, r.deferredLinkKey])).toEqual(before.map((r) => [r.description, r.group, r.deferredLinkKey]));
    }
    expect(rolled.currentTax!.accountingProfit).toBe(0);
    expect(rolled.deferredTax!.items).toEqual([]);
    expect(rolled.deferredTax.priorYearReview).toEqual([]);
  });

  it('opens at last year’s closing computation', () => {
    expect(rolled.currentTax!.taxBalance).toMatchObject({ openingTaxBalance: 492_750, interest: 0, priorYearUnderProvision: 0 });
    expect(rolled.currentTax!.assessedLossBroughtForward).toBe(0);
    expect(rolled.currentTax!.assessedLossDeferredTax).toMatchObject({
      recognitionOption: 'review_required',
      openingTaxRate: 27,
      preparerNote: "Rolled forward from the 2026-02-28 workbook on 2026-12-15. Opening balances carry the prior year's closing computation — review before sign-off.",
    });
    const schedule = rolled.deferredTax!.schedule!;
    expect(schedule.map((r) => r.id)).toEqual(demo.deferredTax!.schedule!.map((r) => r.id));
    const measured = schedule.find((r) => r.id === 'demo-schedule-fair-value')!;
    expect(measured).toEqual({
      id: 'demo-schedule-fair-value',
      description: 'Fair value adjustment - IFRS',
      deferredLinkKey: 'demo-temporary-fair-value',
      inputMode: 'measured',
      itemKind: 'asset',
      openingBalance: 0,
      openingCarryingAmount: 300_000,
      openingTaxBase: 0,
    });
    const manual = schedule.filter((r) => r.id !== 'demo-schedule-fair-value');
    expect(manual.map((r) => [r.openingBalance, r.closingBalance])).toEqual([
      [162_000, 162_000],
      [32_400, 32_400],
      [70_200, 70_200],
      [70_200, 70_200],
    ]);
    expect(manual.map((r) => r.position)).toEqual(['liability', 'asset', 'liability', 'liability']);
  });

  it('carries capital losses, the inclusion rate and farming balances', () => {
    const loss = readTaxWorkbook({
      financialYearEnd: 'not a date',
      taxRate: 28,
      currentTax: {
        accountingProfit: 100,
        cgt: { netCapitalLoss: 5000, inclusionRate: 40 },
        capitalDevelopment: { openingBalance: 900, farmingLimit: { currentYearLimitedCapitalDevelopmentIncurred: 700 } },
      },
      deferredTax: { schedule: [{ id: 'm', closingTaxBase: null, autoPulled: true, movement: 5 }, { description: 'manual', position: 'asset', closingBalance: '(1,000)' }] },
    });
    const out = compileTaxWorkbook(loss);
    const next = rollForwardWorkbook(loss, out, '2026-12-15');
    expect(next.financialYearEnd).toBe('not a date');
    expect(next.currentTax!.cgt).toMatchObject({ inclusionRate: 40, assessedCapitalLossBroughtForward: out.currentTax.cgt.assessedCapitalLossCarriedForward });
    expect(out.currentTax.cgt.assessedCapitalLossCarriedForward).toBeGreaterThan(0);
    expect(next.currentTax!.capitalDevelopment).toMatchObject({
      openingBalance: out.currentTax.capitalDevelopment.closingBalance,
      currentYearAdditions: 0,
      farmingLimit: { broughtForwardQualifyingBalance: out.currentTax.capitalDevelopment.farmingLimit.capitalDevelopmentQualifyingBalanceCarriedForward, useAllowedDeduction: false },
    });
    expect(next.currentTax!.permanentDifferences).toEqual([]);
    const [measured, manual] = next.deferredTax!.schedule!;
    expect(measured).toEqual({ id: 'm', description: '', deferredLinkKey: '', inputMode: 'measured', openingBalance: 0, openingCarryingAmount: 0, openingTaxBase: 0 });
    expect(manual).toMatchObject({ description: 'manual', inputMode: 'manual', position: 'asset' });
    expect(manual.id).toBe(loss.deferredTax.schedule[1].id);
  });
});
