import { describe, expect, it } from 'vitest';
import type { Asset } from '../model/asset.ts';
import { TAX_TREATMENTS } from '../model/assetClasses.ts';
import { accumulatedTaxAllowances, currentYearTaxAllowance, taxAllowancesToDate, taxValueAtFyEnd } from './taxAllowances.ts';
import { taxScheduleRow } from './taxScheduleRow.ts';

const FEB = 2;
const asset = (fields: Partial<Asset>): Asset => ({ code: 'X0001', name: 'Item', assetClass: 'Computer', ...fields });
const T = TAX_TREATMENTS;

// Year end February throughout; each figure is worked in the comment beside it.
describe('accumulated allowances by treatment', () => {
  // S11(e) over 3 years: 2 000 a year; June 2024 starts FY2025 with June–February = 9 months.
  const s11e = asset({ cost: 6000, taxTreatment: T['1'], taxPeriod: 3, purchaseDate: '2024-06-15' });
  const farming = asset({ assetClass: 'Farming equipment', cost: 10000, taxTreatment: T['2'], purchaseDate: '2024-03-01' });
  const building = asset({ assetClass: 'Buildings', cost: 100000, taxTreatment: T['4'], purchaseDate: '2000-03-01' });
  const s12cNew = asset({ assetClass: 'Manufacturing plant', cost: 10000, taxTreatment: T['7'], s12cNewOrUnused: true, purchaseDate: '2024-03-01' });
  const s12cUnanswered = asset({ assetClass: 'Manufacturing plant', cost: 10000, taxTreatment: T['7'], purchaseDate: '2024-03-01' });
  const lease = asset({ assetClass: 'Leasehold Improvements', cost: 50000, taxTreatment: T['6'], leaseTermYears: 30, purchaseDate: '2024-03-01' });
  const solar = asset({ assetClass: 'Machinery', cost: 8000, taxTreatment: T['3'], purchaseDate: '2024-07-01' });
  const cases: Array<[string, Asset, number, number]> = [
    ['S11(e) before the start year', s11e, 2024, 0],
    ['S11(e) first year: 2 000 × 9 / 12', s11e, 2025, 1500],
    ['S11(e) second year', s11e, 2026, 3500],
    ['S11(e) third year', s11e, 2027, 5500],
    ['S11(e) stops at cost', s11e, 2028, 6000],
    ['S11(e) falls back to the class period (Computer: 3)', { ...s11e, taxPeriod: undefined }, 2026, 3500],
    ['12B farming year 1: 50 %', farming, 2025, 5000],
    ['12B farming year 2: 80 %', farming, 2026, 8000],
    ['12B farming year 3: 100 %', farming, 2027, 10000],
    ['12B farming year 4 adds nothing', farming, 2028, 10000],
    ['13quin year 10: 50 %', building, 2010, 50000],
    ['13quin year 20: 100 %', building, 2020, 100000],
    ['13quin year 30 never exceeds cost', building, 2030, 100000],
    ['12C new year 1: 40 %', s12cNew, 2025, 4000],
    ['12C new year 2: 60 %', s12cNew, 2026, 6000],
    ['12C new year 4: 100 %', s12cNew, 2028, 10000],
    ['12C unanswered follows the used rates, year 1: 20 %', s12cUnanswered, 2025, 2000],
    ['12C used year 4: 80 %', s12cUnanswered, 2028, 8000],
    ['12C used year 5: 100 %', s12cUnanswered, 2029, 10000],
    ['11(g) capped at 25 years: 2 000 a year', lease, 2025, 2000],
    ['11(g) year 24', lease, 2048, 48000],
    ['11(g) year 25 reaches cost', lease, 2049, 50000],
    ['11(g) without a lease term', { ...lease, leaseTermYears: undefined }, 2026, 0],
    ['solar: the whole cost in year 1', solar, 2025, 8000],
    ['no allowance declared', { ...s11e, noAllowanceDeclared: true }, 2026, 0],
    ['Land attracts no tax', { ...s11e, assetClass: 'Land' }, 2026, 0],
    ['work in progress has no start date', { ...s11e, status: 'WIP', wipNotInUse: true }, 2026, 0],
    ['an unknown treatment', { ...s11e, taxTreatment: 'Something else' }, 2026, 0],
  ];
  it.each(cases)('%s', (_label, subject, year, expected) => {
    expect(accumulatedTaxAllowances(subject, FEB, year)).toBe(expected);
  });

  it('ignores a tax cost', () => {
    for (const subject of [s11e, farming, building, s12cNew, lease, solar]) {
      for (const year of [2025, 2026, 2030]) {
        expect(accumulatedTaxAllowances({ ...subject, taxCost: 1 }, FEB, year)).toBe(accumulatedTaxAllowances(subject, FEB, year));
      }
    }
  });

  it('gives the current year and the tax value', () => {
    expect(currentYearTaxAllowance(s11e, FEB, 2026)).toBe(2000);
    expect(taxValueAtFyEnd(s11e, FEB, 2026)).toBe(2500);
    expect(taxValueAtFyEnd(s11e, FEB, 2024)).toBe(0); // not yet recognised
  });
});

describe('after take-on', () => {
  // Purchased March 2023 (start FY2024); taken on 30 June 2024 with 2 500 claimed.
  const computer = asset({
    cost: 6000,
    taxTreatment: T['1'],
    taxPeriod: 3,
    purchaseDate: '2023-03-01',
    takeOnDate: '2024-06-30',
    takeOnAccTaxAllowances: 2500,
  });
  it.each([
    [2024, 0], // the year end is before the take-on
    [2025, 3833.33], // 2 500 + 2 000 × 8 / 12 (July – February)
    [2026, 5833.33],
    [2027, 6000],
  ])('S11(e) FY%d', (year, expected) => {
    expect(accumulatedTaxAllowances(computer, FEB, year)).toBe(expected);
  });

  it('solar whose first year after take-on is its third keeps the take-on allowances', () => {
    const solar = asset({
      assetClass: 'Machinery',
      cost: 10000,
      taxTreatment: T['3'],
      purchaseDate: '2022-03-01',
      takeOnDate: '2024-06-30',
      takeOnAccTaxAllowances: 1000,
    });
    expect(accumulatedTaxAllowances(solar, FEB, 2026)).toBe(1000);
  });

  it('13quin adds 5 % for the years after take-on', () => {
    // Start FY2021; take-on June 2024 (first year after: FY2025, its year 5) with 15 000.
    const building = asset({
      assetClass: 'Buildings',
      cost: 100000,
      taxTreatment: T['4'],
      purchaseDate: '2020-03-01',
      takeOnDate: '2024-06-30',
      takeOnAccTaxAllowances: 15000,
    });
    expect(accumulatedTaxAllowances(building, FEB, 2025)).toBe(20000); // 15 000 + 5 000 × (5 − 4)
    expect(accumulatedTaxAllowances(building, FEB, 2026)).toBe(25000);
  });
});

describe('allowances to a date', () => {
  const s11e = asset({ cost: 6000, taxTreatment: T['1'], taxPeriod: 3, purchaseDate: '2024-06-15' });
  it.each([
    ['2025-01-10', 1333.33], // June – January: 8 months of 2 000 a year
    ['2024-06-15', 166.67], // the start month counts in full
    ['2024-05-01', 0], // not yet recognised
  ])('S11(e) to %s', (date, expected) => {
    expect(taxAllowancesToDate(s11e, date, FEB)).toBe(expected);
  });
  it('other treatments take the whole allowance of the year of the date', () => {
    const farming = asset({ assetClass: 'Farming equipment', cost: 10000, taxTreatment: T['2'], purchaseDate: '2024-03-01' });
    expect(taxAllowancesToDate(farming, '2025-04-01', FEB)).toBe(8000);
  });
});

describe('tax schedule row', () => {
  const s11e = asset({ code: 'COMP0001', name: 'Laptop', cost: 6000, taxTreatment: T['1'], taxPeriod: 3, purchaseDate: '2024-06-15' });
  it('for a held asset', () => {
    expect(taxScheduleRow(s11e, FEB, 2026)).toEqual({
      assetCode: 'COMP0001',
      assetName: 'Laptop',
      className: 'Computer',
      cost: 6000,
      openingAccumAllowances: 1500,
      openingTaxBase: 4500,
      additions: 0,
      status: 'held',
      currentYearWearAndTear: 2000,
      accumulatedTaxAllowancesToDisposalDate: 3500,
      taxValueAtDisposal: 2500,
      disposalDate: null,
      disposalProceeds: null,
      section11oAllowance: 0,
      recoupment: 0,
      potentialCapitalGain: 0,
      closingTaxBase: 2500,
    });
    expect(taxScheduleRow(s11e, FEB, 2025)).toMatchObject({ additions: 6000, openingTaxBase: 0, closingTaxBase: 4500 });
  });
  it('for an asset disposed in the year', () => {
    // To 10 Jan 2026: June 2024 – January 2026 = 20 months of 2 000 a year = 3 333.33;
    // tax value 2 666.67; proceeds 3 000 recoup 333.33.
    const sold = { ...s11e, disposed: true, disposalDate: '2026-01-10', proceeds: 3000 };
    expect(taxScheduleRow(sold, FEB, 2026)).toMatchObject({
      status: 'disposed',
      openingAccumAllowances: 1500,
      currentYearWearAndTear: 1833.33,
      accumulatedTaxAllowancesToDisposalDate: 3333.33,
      taxValueAtDisposal: 2666.67,
      disposalDate: '2026-01-10',
      disposalProceeds: 3000,
      recoupment: 333.33,
      section11oAllowance: 0,
      potentialCapitalGain: 0,
      closingTaxBase: 0,
    });
  });
});
