// Work in progress capitalised on a date is an asset available for use from that day:
// its depreciation and allowances equal those of the same asset added with that
// available-for-use date.
import { describe, expect, it } from 'vitest';
import type { Asset } from '../model/asset.ts';
import { TAX_TREATMENTS } from '../model/assetClasses.ts';
import { bookDepreciationToDate, bookDepreciationToFyEnd, type Convention } from './bookDepreciation.ts';
import { buildDepreciationSchedule } from './depreciationSchedule.ts';
import { generateAssets } from './generatedRegister.ts';
import { accumulatedTaxAllowances, currentYearTaxAllowance, taxAllowancesToDate } from './taxAllowances.ts';
import { applyWipTransfer } from './wipTransfer.ts';

const FEB = 2;
const capitalise = (asset: Asset, date: string): Asset =>
  applyWipTransfer({ ...asset, status: 'WIP', wipNotInUse: true }, date, { todayIso: '2099-12-31', now: new Date('2026-01-01T00:00:00Z') });

describe('work in progress capitalised on 1 November', () => {
  // Cost R37 500 over 3 years: R12 500 a year, R1 041.67 a month; the year ends in February.
  const plant: Asset = {
    code: 'COMP0001',
    name: 'Server room',
    assetClass: 'Computer',
    cost: 37500,
    usefulLife: 3,
    purchaseDate: '2025-06-01',
    taxTreatment: TAX_TREATMENTS['1'],
    taxPeriod: 3,
  };
  const capitalised = capitalise(plant, '2025-11-01');

  it.each(['Monthly', 'Daily'] as Convention[])('depreciates November to February, %s', (convention) => {
    const added = { ...plant, availableForUseDate: '2025-11-01' };
    expect(bookDepreciationToFyEnd(capitalised, FEB, 2026, convention)).toBe(bookDepreciationToFyEnd(added, FEB, 2026, convention));
  });

  it('gets four months of depreciation and of S11(e) allowance in its first year', () => {
    expect(bookDepreciationToFyEnd(capitalised, FEB, 2026)).toBe(4166.67);
    expect(currentYearTaxAllowance(capitalised, FEB, 2026)).toBe(4166.67);
    expect(buildDepreciationSchedule([capitalised], FEB, 2026).totals.currentYearDepreciation).toBe(4166.67);
  });

  it('keeps a transfer that carried an accumulated balance on the take-on path', () => {
    const carried = { ...capitalised, takeOnAccDepreciation: 1000, takeOnAccTaxAllowances: 500 };
    // From the take-on: R1 000 brought in, then December to February.
    expect(bookDepreciationToFyEnd(carried, FEB, 2026)).toBe(1000 + 3125);
    expect(accumulatedTaxAllowances(carried, FEB, 2026)).toBe(500 + 3125);
  });
});

describe('capitalised work in progress against the same asset added in use (generated registers)', () => {
  const ordinary = (a: Asset) =>
    a.takeOnDate === undefined && a.estimateChangeDate === undefined && !a.disposed && !a.wipNotInUse && (a.cost ?? 0) > 0;

  it.each([
    [2, 'Monthly', 31],
    [2, 'Daily', 32],
    [6, 'Monthly', 33],
    [12, 'Daily', 34],
  ] as Array<[number, Convention, number]>)('year end month %d, %s', (month, convention, seed) => {
    const assets = generateAssets(300, seed, month).filter(ordinary);
    expect(assets.length).toBeGreaterThan(100);
    for (const asset of assets) {
      const inUse = asset.availableForUseDate ?? asset.purchaseDate!;
      const added = { ...asset, availableForUseDate: inUse };
      const transferred = capitalise(asset, inUse);
      const firstYear = Number(inUse.slice(0, 4));
      for (let year = firstYear; year <= firstYear + 6; year++) {
        const label = `${asset.code} FY${year}`;
        expect(bookDepreciationToFyEnd(transferred, month, year, convention), label).toBe(bookDepreciationToFyEnd(added, month, year, convention));
        expect(accumulatedTaxAllowances(transferred, month, year), label).toBe(accumulatedTaxAllowances(added, month, year));
      }
      const later = `${firstYear + 2}-${inUse.slice(5)}`;
      expect(bookDepreciationToDate(transferred, later, month, convention), asset.code).toBe(bookDepreciationToDate(added, later, month, convention));
      expect(taxAllowancesToDate(transferred, later, month), asset.code).toBe(taxAllowancesToDate(added, later, month));
    }
  });
});
