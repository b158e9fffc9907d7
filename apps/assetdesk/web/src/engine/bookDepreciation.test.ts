import { describe, expect, it } from 'vitest';
import type { Asset } from '../model/asset.ts';
import {
  bookDepreciationToDate,
  bookDepreciationToFyEnd,
  carryingAmountAtDate,
  carryingAmountAtFyEnd,
  isTakeOnMisaligned,
  type Convention,
} from './bookDepreciation.ts';

const FEB = 2;
const asset = (fields: Partial<Asset>): Asset => ({ code: 'COMP0001', name: 'Laptop', assetClass: 'Computer', ...fields });

// Each expected figure is worked by hand in the comment beside it (year end February).
describe('accumulated depreciation at a year end', () => {
  const cases: Array<[string, Partial<Asset>, number, Convention, number]> = [
    // 12 000 / 1 year = 1 000 a month; start 15 Feb 2024 counts 15 of 29 days: 1000 × 15/29.
    ['part of the start month', { cost: 12000, usefulLife: 1, purchaseDate: '2024-02-15' }, 2024, 'Monthly', 517.24],
    // 517.24 + 12 000 for the next year, capped at the depreciable amount.
    ['capped at the depreciable amount', { cost: 12000, usefulLife: 1, purchaseDate: '2024-02-15' }, 2025, 'Monthly', 12000],
    ['nothing before the start year', { cost: 12000, usefulLife: 1, purchaseDate: '2024-02-15' }, 2023, 'Monthly', 0],
    // Sep 2023 to Feb 2024 is 182 days of a 366-day year: 3 660 × 182 / 366.
    ['Daily over a leap year', { cost: 36600, usefulLife: 10, purchaseDate: '2023-09-01' }, 2024, 'Daily', 1820],
    // Six whole months (Sep counted from the 1st): 3 660 × 6 / 12.
    ['Monthly over the same months', { cost: 36600, usefulLife: 10, purchaseDate: '2023-09-01' }, 2024, 'Monthly', 1830],
    // 1 820 + a full 365-day year of 3 660.
    ['Daily in the next year', { cost: 36600, usefulLife: 10, purchaseDate: '2023-09-01' }, 2025, 'Daily', 5480],
    // Leasehold: min(10, 4) = 4 years, 2 500 a year; start 1 Mar 2024 is the first month of FY2025.
    [
      'leasehold over the lease term',
      { assetClass: 'Leasehold Improvements', cost: 10000, usefulLife: 10, leaseTermYears: 4, purchaseDate: '2024-03-01' },
      2025,
      'Monthly',
      2500,
    ],
    [
      'leasehold without a lease term over its life',
      { assetClass: 'Leasehold Improvements', cost: 10000, usefulLife: 10, purchaseDate: '2024-03-01' },
      2025,
      'Monthly',
      1000,
    ],
    // 1 000 a year over 9 000 (residual 1 000): FY2025 12 months = 1 000.
    ['residual reduces the charge', { cost: 10000, residualValue: 1000, usefulLife: 9, purchaseDate: '2024-03-01' }, 2025, 'Monthly', 1000],
    ['no life and no take-on balances', { cost: 10000, purchaseDate: '2024-03-01' }, 2025, 'Monthly', 0],
    ['work in progress depreciates nothing', { cost: 10000, usefulLife: 5, purchaseDate: '2024-03-01', status: 'WIP', wipNotInUse: true }, 2026, 'Monthly', 0],
  ];
  it.each(cases)('%s', (_label, fields, year, convention, expected) => {
    expect(bookDepreciationToFyEnd(asset(fields), FEB, year, convention)).toBe(expected);
  });
});

describe('a take-on in the year-end month', () => {
  const takenOn = asset({
    cost: 10000,
    usefulLife: 10,
    purchaseDate: '2020-01-01',
    takeOnDate: '2024-02-10',
    takeOnAccDepreciation: 3000,
    takeOnCarryingAmount: 7000,
  });
  it('closes that year at exactly the take-on balance and restarts in the next month', () => {
    expect(bookDepreciationToFyEnd(takenOn, FEB, 2024)).toBe(3000);
    // Twelve months after February 2024 at 1 000 a year.
    expect(bookDepreciationToFyEnd(takenOn, FEB, 2025)).toBe(4000);
    // March 2024 counts in full: 3 000 + 1 000 / 12.
    expect(bookDepreciationToDate(takenOn, '2024-03-15', FEB)).toBe(3083.33);
    expect(bookDepreciationToDate(takenOn, '2024-02-29', FEB)).toBe(3000);
    expect(bookDepreciationToFyEnd(takenOn, FEB, 2023)).toBe(0);
  });
  it('under Daily accrues from the day after take-on, and nothing when taken on at the year end', () => {
    // 11 to 29 February 2024: 19 days of a 366-day year at 1 000 a year.
    expect(bookDepreciationToFyEnd(takenOn, FEB, 2024, 'Daily')).toBe(3051.91);
    // 3 000 + 51.91 + a full year of 365 days.
    expect(bookDepreciationToFyEnd(takenOn, FEB, 2025, 'Daily')).toBe(4051.91);
    const atYearEnd = { ...takenOn, takeOnDate: '2024-02-29' };
    expect(bookDepreciationToFyEnd(atYearEnd, FEB, 2024, 'Daily')).toBe(3000);
    expect(bookDepreciationToFyEnd(atYearEnd, FEB, 2025, 'Daily')).toBe(4000);
  });
});

describe('Monthly to a date counts the whole month of the date', () => {
  // 1 200 a year; start 10 Mar 2024 counts 22 of 31 days of March.
  const laptop = asset({ cost: 12000, usefulLife: 10, purchaseDate: '2024-03-10' });
  it.each([
    ['2024-05-01', 270.97], // 100 × (2 + 22/31)
    ['2024-05-31', 270.97],
    ['2024-04-30', 170.97], // 100 × (1 + 22/31)
    ['2024-02-01', 0],
  ])('%s', (date, expected) => {
    expect(bookDepreciationToDate(laptop, date, FEB)).toBe(expected);
  });
});

describe('complete at take-on and paused', () => {
  const base = { cost: 10000, residualValue: 2000, usefulLife: 5, purchaseDate: '2019-03-01', takeOnDate: '2023-06-30' };
  it('keeps a complete take-on balance above the depreciable amount', () => {
    const complete = asset({ ...base, takeOnAccDepreciation: 9000, depreciationCompleteAtTakeOn: true });
    expect(bookDepreciationToFyEnd(complete, FEB, 2030)).toBe(9000);
    expect(carryingAmountAtFyEnd(complete, FEB, 2030)).toBe(1000);
    expect(bookDepreciationToFyEnd(complete, FEB, 2023)).toBe(0);
    // Even above cost the stored figure stands, and the carrying amount goes below 0.
    const above = asset({ ...base, takeOnAccDepreciation: 10500, depreciationCompleteAtTakeOn: true });
    expect(bookDepreciationToFyEnd(above, FEB, 2030, 'Daily')).toBe(10500);
    expect(carryingAmountAtFyEnd(above, FEB, 2030)).toBe(-500);
  });
  it.each([
    [9000, 8000],
    [-50, 0],
    [4000, 4000],
  ])('paused with %d on take-on holds %d', (taken, expected) => {
    const paused = asset({ ...base, takeOnAccDepreciation: taken, depreciationPaused: true });
    expect(bookDepreciationToFyEnd(paused, FEB, 2030)).toBe(expected);
  });
});

describe('after a change in estimate', () => {
  // 12 000 over 10 years from March 2023: 100 a month. To 15 Sep 2024 (September in
  // full): 19 months = 1 900, carrying amount 10 100. New terms: residual 1 000 over
  // 4 years = 2 275 a year from October 2024.
  const changed = asset({
    cost: 12000,
    usefulLife: 10,
    purchaseDate: '2023-03-01',
    estimateChangeDate: '2024-09-15',
    estimateChangeCarryingAmount: 10100,
    estimateChangeResidualValue: 1000,
    estimateChangeUsefulLifeRemaining: 4,
  });
  it.each([
    [2024, 1200], // before the effective date: the original terms
    [2025, 2847.92], // 1 900 + 2 275 × 5 / 12
    [2026, 5122.92], // 1 900 + 947.92 + 2 275
    [2035, 11000], // capped at cost − the new residual
  ])('FY%d', (year, expected) => {
    expect(bookDepreciationToFyEnd(changed, FEB, year)).toBe(expected);
  });
  it('to a date after the change', () => {
    // 1 900 + 2 275 × 2 / 12 (October and November)
    expect(bookDepreciationToDate(changed, '2024-11-03', FEB)).toBe(2279.17);
  });
});

describe('carrying amounts', () => {
  it('are 0 before recognition and the cost for a class that does not depreciate', () => {
    const land = asset({ assetClass: 'Land', cost: 500000.004, purchaseDate: '2024-03-01' });
    expect(carryingAmountAtFyEnd(land, FEB, 2025)).toBe(500000);
    expect(carryingAmountAtFyEnd(land, FEB, 2024)).toBe(0);
    expect(carryingAmountAtDate(land, '2024-02-01', FEB)).toBe(0);
  });
  it('use the given convention', () => {
    const leap = asset({ cost: 36600, usefulLife: 10, purchaseDate: '2023-09-01' });
    expect(carryingAmountAtFyEnd(leap, FEB, 2024, 'Daily')).toBe(34780);
    expect(carryingAmountAtFyEnd(leap, FEB, 2024)).toBe(34770);
  });
});

describe('take-on misalignment', () => {
  // 10 000 over 10 years; 2020-03-01 to 2024-03-01 is 1 461 days: expected 4 002.74.
  const values = { purchaseDate: '2020-03-01', takeOnDate: '2024-03-01', cost: 10000, usefulLife: 10 };
  it.each([
    [4000, false],
    [3003, false], // 999.74 apart: within one year's charge of 1 000
    [3002, true], // 1 000.74 apart
    [9000, true],
  ])('take-on depreciation %d misaligned: %s', (recorded, expected) => {
    expect(isTakeOnMisaligned({ ...values, takeOnAccDepreciation: recorded })).toBe(expected);
  });
  it('answers aligned when an input is missing', () => {
    expect(isTakeOnMisaligned({ ...values })).toBe(false);
    expect(isTakeOnMisaligned({ ...values, takeOnAccDepreciation: 9000, usefulLife: undefined })).toBe(false);
  });
});
