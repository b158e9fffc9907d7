import { describe, expect, it } from 'vitest';
import type { Asset } from '../model/asset.ts';
import { TAX_TREATMENTS } from '../model/assetClasses.ts';
import {
  disposalBookResult,
  disposalJournal,
  offersSection11oElection,
  presentDisposal,
  proceedsError,
} from './disposal.ts';
import { disposalTaxResult, S11O_DECLINED_NOTE, S13QUIN_SCRAPPING_NOTE } from './disposalTax.ts';

const FEB = 2;
// Computer, cost 6 000, 3 years for book and tax, from 15 June 2024. Disposed on
// 10 January 2025: tax allowances June – January = 8 months of 2 000 = 1 333.33, tax
// value 4 666.67.
const laptop: Asset = {
  code: 'COMP0001',
  name: 'Laptop',
  assetClass: 'Computer',
  cost: 6000,
  usefulLife: 3,
  purchaseDate: '2024-06-15',
  taxTreatment: TAX_TREATMENTS['1'],
  taxPeriod: 3,
};
const DATE = '2025-01-10';

describe('disposal tax result', () => {
  const building: Asset = {
    code: 'BLDG0001',
    name: 'Warehouse',
    assetClass: 'Buildings',
    cost: 100000,
    usefulLife: 40,
    purchaseDate: '2020-03-01',
    taxTreatment: TAX_TREATMENTS['4'],
  };
  const fullyClaimed = { ...laptop, purchaseDate: '2020-03-01' };
  const cases: Array<[string, Asset, string, number, object]> = [
    [
      'proceeds above cost: recoupment of the allowances and a capital gain',
      laptop,
      DATE,
      7000,
      { taxValueAtDisposal: 4666.67, recoupment: 1333.33, capitalGainAmount: 1000, capitalGainFlag: true, resultType: 'capital_gain_flag' },
    ],
    ['proceeds above tax value: recoupment', laptop, DATE, 5000, { recoupment: 333.33, resultType: 'recoupment', scrappingAllowance: 0 }],
    ['proceeds equal to tax value', laptop, DATE, 4666.67, { recoupment: 0, resultType: 'none' }],
    [
      'proceeds below tax value: scrapping allowance',
      laptop,
      DATE,
      1000,
      { scrappingAllowance: 3666.67, resultType: 'scrapping_allowance', recoupment: 0 },
    ],
    [
      'declined election: no allowance, with the note',
      { ...laptop, section11oClaimed: false },
      DATE,
      1000,
      { scrappingAllowance: 0, resultType: 'none', scrappingNote: S11O_DECLINED_NOTE },
    ],
    [
      '13quin below tax value: no allowance, with the note',
      building,
      '2024-06-01', // FY2025, year 5: 25 000 claimed, tax value 75 000
      50000,
      { taxValueAtDisposal: 75000, scrappingAllowance: 0, resultType: 'none', scrappingNote: S13QUIN_SCRAPPING_NOTE },
    ],
    [
      'fully claimed, proceeds equal to cost: recoupment of the whole cost',
      fullyClaimed,
      '2024-06-01',
      6000,
      { taxValueAtDisposal: 0, recoupment: 6000, capitalGainAmount: 0, capitalGainFlag: false, resultType: 'recoupment' },
    ],
    [
      'unconfirmed: zeros whatever the proceeds',
      { ...laptop, taxUnconfirmed: true },
      DATE,
      9000,
      { taxValueAtDisposal: 0, recoupment: 0, capitalGainAmount: 0, resultType: 'tax_unconfirmed' },
    ],
    ['no allowance declared', { ...laptop, noAllowanceDeclared: true, taxTreatment: undefined }, DATE, 9000, { resultType: 'none', recoupment: 0 }],
    ['unreadable date', laptop, '10/01/2025', 9000, { resultType: 'none', recoupment: 0 }],
  ];
  it.each(cases)('%s', (_label, asset, date, proceeds, expected) => {
    expect(disposalTaxResult(asset, date, proceeds, FEB)).toMatchObject(expected);
  });

  it('offers the S11(o) election only where claiming it gives an allowance', () => {
    expect(offersSection11oElection({ ...laptop, section11oClaimed: false }, DATE, 1000, FEB)).toBe(true);
    expect(offersSection11oElection(laptop, DATE, 5000, FEB)).toBe(false);
    expect(offersSection11oElection(building, '2024-06-01', 50000, FEB)).toBe(false);
  });
});

describe('disposal book result', () => {
  // 2 000 a year; June 2024 from the 15th (16 of 30 days) to January 2025:
  // 7 + 16/30 months = 1 255.56.
  it.each([
    [5000, { accumDep: 1255.56, carrying: 4744.44, profitLoss: 255.56, resultWord: 'PROFIT' }],
    [4744.44, { profitLoss: 0, resultWord: 'PROFIT' }],
    [1000, { profitLoss: -3744.44, resultWord: 'LOSS' }],
  ])('proceeds %d', (proceeds, expected) => {
    expect(disposalBookResult(laptop, DATE, proceeds, FEB)).toMatchObject(expected);
  });
  it('Land keeps its cost', () => {
    const land: Asset = { code: 'LAND0001', name: 'Plot', assetClass: 'Land', cost: 50000, purchaseDate: '2020-01-01' };
    expect(disposalBookResult(land, DATE, 60000, FEB)).toMatchObject({ accumDep: 0, carrying: 50000, profitLoss: 10000 });
  });
});

describe('disposal presentation', () => {
  it('splits the year of disposal from the years before', () => {
    // Disposed 10 Jan 2026 (FY2026): prior year FY2025 closed at 2 000 × (8 + 16/30) / 12
    // = 1 422.22; to the date 2 000 × (19 + 16/30) / 12 = 3 255.56.
    const presented = presentDisposal(laptop, '2026-01-10', 2000, FEB);
    expect(presented.financialYear).toBe(2026);
    expect(presented.book).toEqual({
      originalCost: 6000,
      priorAccumulatedDepreciation: 1422.22,
      currentPeriodDepreciation: 1833.34,
      totalAccumulatedDepreciation: 3255.56,
      carryingAmount: 2744.44,
      proceeds: 2000,
      profitLoss: -744.44,
      gain: 0,
      loss: 744.44,
    });
    // Tax: 1 500 claimed to FY2025; to the date 20 months = 3 333.33; tax value
    // 2 666.67; proceeds 2 000 give a scrapping allowance of 666.67.
    expect(presented.tax).toMatchObject({
      treatment: TAX_TREATMENTS['1'],
      taxCost: 6000,
      priorAccumulatedAllowances: 1500,
      currentYearAllowance: 1833.33,
      totalAccumulatedAllowances: 3333.33,
      taxValueBeforeDisposal: 2666.67,
      scrappingAllowance: 666.67,
      status: 'confirmed',
      resultType: 'scrapping_allowance',
    });
  });
});

describe('disposal dialog rules', () => {
  it.each([
    ['', 'Enter a valid proceeds amount (use 0 if scrapped).'],
    ['abc', 'Enter a valid proceeds amount (use 0 if scrapped).'],
    ['-1', 'Disposal proceeds cannot be negative.'],
    ['0', undefined],
    ['1234.50', undefined],
  ])('proceeds %j', (text, expected) => {
    expect(proceedsError(text)).toBe(expected);
  });
  it('journals a loss as a debit and leaves out a nil result', () => {
    const loss = disposalBookResult(laptop, DATE, 1000, FEB);
    expect(disposalJournal(loss).map((l) => [l.account, l.debit, l.credit])).toEqual([
      ['Bank / Debtor', 1000, 0],
      ['Accumulated Depreciation', 1255.56, 0],
      ['Property, Plant & Equipment — Cost', 0, 6000],
      ['Loss on Disposal', 3744.44, 0],
    ]);
    expect(disposalJournal(disposalBookResult(laptop, DATE, 4744.44, FEB))).toHaveLength(3);
  });
});
