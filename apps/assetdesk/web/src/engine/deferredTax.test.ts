import { describe, expect, it } from 'vitest';
import { declareNoAllowance, type Asset } from '../model/asset.ts';
import { TAX_TREATMENTS } from '../model/assetClasses.ts';
import { deferredTaxForAsset, deferredTaxForYear, deferredTaxScope, electionNote } from './deferredTax.ts';

const FEB = 2;
// Machinery under the solar treatment, taken on 30 June 2023 with 300 claimed; its first
// year after take-on is its fourth, so the tax value stays 700. Book depreciation is
// complete at take-on, so the carrying amount stays cost − the take-on figure.
const machine = (code: string, bookTakenOn: number, fields: Partial<Asset> = {}): Asset => ({
  code,
  name: code,
  assetClass: 'Machinery',
  cost: 1000,
  usefulLife: 5,
  residualValue: 1,
  purchaseDate: '2020-03-01',
  takeOnDate: '2023-06-30',
  takeOnAccDepreciation: bookTakenOn,
  takeOnCarryingAmount: 1000 - bookTakenOn,
  depreciationCompleteAtTakeOn: true,
  takeOnAccTaxAllowances: 300,
  taxTreatment: TAX_TREATMENTS['3'],
  ...fields,
});
// Carrying 900 − tax value 700 = +200; at 50 %: +100. Carrying 620 − 700 = −80: −40.
const plus100 = machine('MACH0001', 100);
const minus40 = machine('MACH0002', 380);

describe('deferred tax per asset', () => {
  it('measures the temporary difference at the rate', () => {
    expect(deferredTaxForAsset(plus100, FEB, 2025, 50)).toEqual({
      cost: 1000,
      carrying: 900,
      taxValue: 700,
      tempDiff: 200,
      taxRate: 50,
      deferredTax: 100,
      label: 'liability',
    });
    expect(deferredTaxForAsset(minus40, FEB, 2025, 50)).toMatchObject({ tempDiff: -80, deferredTax: -40, label: 'asset' });
  });
  it('uses 27 % when the rate is missing', () => {
    // 200 × 27 % = 54.
    expect(deferredTaxForAsset(plus100, FEB, 2025, null).deferredTax).toBe(54);
    expect(deferredTaxForYear([plus100], FEB, 2025, 'x').totals.closingBalance).toBe(54);
  });
  it('treats no allowance and legacy treatments as permanent differences', () => {
    expect(deferredTaxForAsset({ ...plus100, noAllowanceDeclared: true }, FEB, 2025, 50)).toMatchObject({ tempDiff: 0, deferredTax: 0, label: 'none' });
    expect(deferredTaxForAsset({ ...plus100, taxTreatment: 'Wear and tear' }, FEB, 2025, 50).tempDiff).toBe(0);
  });
  it('uses monthly carrying amounts on a Daily register', () => {
    // 36 600 over 10 years from September 2023: monthly 1 830 to February 2024.
    const leap: Asset = { code: 'C', name: 'C', assetClass: 'Computer', cost: 36600, usefulLife: 10, purchaseDate: '2023-09-01', taxTreatment: TAX_TREATMENTS['1'] };
    expect(deferredTaxForAsset(leap, FEB, 2024, 27).carrying).toBe(34770);
  });
});

describe('deferred tax of a year', () => {
  it('shows a class gross: +100 and −40 give liability 100, asset 40, closing 60', () => {
    const result = deferredTaxForYear([plus100, minus40], FEB, 2025, 50);
    expect(result.gate).toEqual({ blocked: false, offenders: [], election: null });
    expect(result.rows).toEqual([
      { assetClass: 'Machinery', openingBalance: 60, movement: 0, closingBalance: 60, deferredTaxLiability: 100, deferredTaxAsset: 40 },
    ]);
    expect(result.totals).toEqual({
      openingBalance: 60,
      movement: 0,
      closingBalance: 60,
      deferredTaxLiability: 100,
      deferredTaxAsset: 40,
      netPosition: 60,
      netLabel: 'liability',
    });
  });

  it('closes an asset disposed in the year at 0 after its opening balance', () => {
    const sold = machine('MACH0003', 100, { disposed: true, disposalDate: '2024-06-01' });
    const result = deferredTaxForYear([sold], FEB, 2025, 50);
    expect(result.rows).toEqual([
      { assetClass: 'Machinery', openingBalance: 100, movement: -100, closingBalance: 0, deferredTaxLiability: 0, deferredTaxAsset: 0 },
    ]);
    expect(result.totals.netLabel).toBe('none');
    // Disposed before the year: not in scope at all.
    expect(deferredTaxForYear([sold], FEB, 2026, 50).rows).toEqual([]);
  });

  it('is blocked by one asset that needs tax information, and unblocked by declaring no allowance', () => {
    const unsure: Asset = { code: 'COMP0001', name: 'Laptop', assetClass: 'Computer', cost: 3000, usefulLife: 3, purchaseDate: '2024-03-01', taxUnconfirmed: true };
    const blocked = deferredTaxForYear([plus100, unsure], FEB, 2025, 50);
    expect(blocked.gate.blocked).toBe(true);
    expect(blocked.rows).toEqual([]);
    expect(blocked.totals.closingBalance).toBe(0);
    // 1 000 a year from March 2024: carrying 2 000 at February 2025.
    expect(blocked.missingTaxInfoRows).toEqual([
      { code: 'COMP0001', name: 'Laptop', assetClass: 'Computer', carryingAmount: 2000, reason: 'Tax treatment marked as unconfirmed' },
    ]);
    const resolved = declareNoAllowance(unsure);
    const open = deferredTaxForYear([plus100, resolved], FEB, 2025, 50);
    expect(open.gate.blocked).toBe(false);
    expect(open.rows.map((r) => [r.assetClass, r.closingBalance])).toEqual([
      ['Computer', 0],
      ['Machinery', 100],
    ]);
    expect(deferredTaxScope(resolved, FEB, 2025)).toBe('no_allowance');
  });

  it('leaves assets excluded by the election out without blocking', () => {
    const excluded: Asset = { ...machine('MACH0009', 100), takeOnAccTaxAllowances: undefined, taxDeferralExcluded: true };
    const result = deferredTaxForYear([plus100, excluded], FEB, 2025, 50, '2024-11-30');
    expect(result.gate).toEqual({ blocked: false, offenders: [], election: { electedOn: '2024-11-30', excludedCount: 1 } });
    expect(result.totals.closingBalance).toBe(100);
    expect(deferredTaxScope(excluded, FEB, 2025)).toBe('excluded_at_take_on');
    expect(electionNote(result.gate.election!)).toBe('Take-on assets excluded from tax by user election on 2024-11-30 (1 asset).');
    expect(electionNote({ electedOn: '2024-11-30', excludedCount: 2 })).toBe('Take-on assets excluded from tax by user election on 2024-11-30 (2 assets).');
  });
});
