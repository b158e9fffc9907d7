import { describe, expect, it } from 'vitest';
import {
  chooseTreatment,
  declareNoAllowance,
  depreciationStartDate,
  isCapitalisedFromWip,
  isHeldAt,
  isWorkInProgress,
  originOf,
  recognitionDate,
  taxStatusOf,
  unconfirmedTaxReason,
  withFlag,
  type Asset,
} from './asset.ts';
import { formatMoney } from './money.ts';
import { checkLeaseTerm, checkResidualValue, checkText, checkUsefulLife } from './validators.ts';

const asset = (extra: Partial<Asset> = {}): Asset => ({ code: 'COMP0001', name: 'Laptop', assetClass: 'Computer', ...extra });
const S11E = 'Section 11(e) wear-and-tear';
const S12C = 'Section 12C manufacturing plant';

describe('record predicates', () => {
  it.each([
    [{ status: 'Active', wipNotInUse: true }, false],
    [{ wipNotInUse: true }, true],
    [{ status: 'WIP' }, true],
    [{ assetClass: 'WIP / Capital Work in Progress', status: 'Active' }, true],
  ])('work in progress: %j -> %s', (extra, wip) => {
    expect(isWorkInProgress(asset(extra))).toBe(wip);
  });

  it('reads origin, start and recognition dates', () => {
    expect([originOf(asset()), originOf(asset({ isImported: true })), originOf(asset({ origin: 'resolved', isImported: true }))]).toEqual([
      'manual',
      'imported',
      'resolved',
    ]);
    expect(depreciationStartDate(asset({ purchaseDate: '2025-01-01', availableForUseDate: '' }))).toBe('2025-01-01');
    expect(depreciationStartDate(asset({ status: 'WIP', purchaseDate: '2025-01-01' }))).toBe('');
    expect(recognitionDate(asset({ purchaseDate: '2020-01-01', takeOnDate: '2024-03-01', takeOnCarryingAmount: 5 }))).toBe('2024-03-01');
    expect(isHeldAt(asset({ purchaseDate: '2025-01-01', disposed: true, disposalDate: '2025-06-30' }), '2025-06-30')).toBe(false);
    expect(isHeldAt(asset({ purchaseDate: '2025-01-01', disposed: true, disposalDate: '2025-07-01' }), '2025-06-30')).toBe(true);
  });

  it('reads a WIP transfer from the newest history entry backwards', () => {
    const entry = (field: string, newValue: unknown = null) => ({ timestamp: '', field, oldValue: null, newValue, reason: '' });
    expect(isCapitalisedFromWip(asset({ changeHistory: [entry('wip_transfer'), entry('wip_transfer_reversed')] }))).toBe(false);
    expect(isCapitalisedFromWip(asset({ changeHistory: [entry('wip_transfer_reversed'), entry('x', { Event: 'WIPTransfer' })] }))).toBe(true);
    expect(isCapitalisedFromWip(asset({ takeOnSource: 'wip_transfer' }))).toBe(true);
  });

  it.each([
    [{ status: 'WIP' }, 'not_applicable'],
    [{ assetClass: 'Land', taxTreatment: S11E }, 'no_allowance'],
    [{ taxDeferralExcluded: true, taxUnconfirmed: true }, 'deferral_excluded'],
    [{ taxUnconfirmed: true, taxTreatment: S11E }, 'unconfirmed'],
    [{ noAllowanceDeclared: true }, 'no_allowance'],
    [{ taxTreatment: 'Section 11(f) leasehold improvements' }, 'unconfirmed'],
    [{ taxTreatment: S11E, takeOnDate: '2025-03-01' }, 'unconfirmed'],
    [{ taxTreatment: S11E, takeOnDate: '2025-03-01', takeOnAccTaxAllowances: 0 }, 'supplied'],
    // Section 12C needs its new-or-used answer before the allowance profile is known.
    [{ taxTreatment: S12C }, 'unconfirmed'],
    [{ taxTreatment: S12C, s12cNewOrUnused: false }, 'supplied'],
    [{ taxTreatment: S12C, s12cNewOrUnused: true }, 'supplied'],
    [{ taxTreatment: S12C, taxDeferralExcluded: true }, 'deferral_excluded'],
  ])('tax status of %j is %s', (extra, status) => {
    expect(taxStatusOf(asset(extra))).toBe(status);
  });

  it('explains an unconfirmed tax position', () => {
    expect(unconfirmedTaxReason(asset({ taxTreatment: S11E, takeOnDate: '2025-03-01' }))).toBe('Take-on accumulated tax allowances not provided');
    expect(unconfirmedTaxReason(asset({ isImported: true }))).toBe('Imported asset missing tax information');
    expect(unconfirmedTaxReason(asset())).toBe('No tax treatment captured');
    expect(unconfirmedTaxReason(asset({ taxTreatment: S12C, isImported: true }))).toBe('Section 12C new-or-used condition not answered');
  });

  it('applies the tax patches', () => {
    const declared = declareNoAllowance(asset({ taxUnconfirmed: true, taxTreatment: S11E, taxPeriod: 3, s12cNewOrUnused: true }));
    expect(declared).toEqual(asset({ noAllowanceDeclared: true }));
    expect(chooseTreatment(asset({ noAllowanceDeclared: true, s12cNewOrUnused: true }), S11E)).toEqual(asset({ taxTreatment: S11E }));
    expect(chooseTreatment(asset({ s12cNewOrUnused: false }), 'Section 12C manufacturing plant').s12cNewOrUnused).toBe(false);
    expect(withFlag(asset({ taxDeferralExcluded: true }), 'taxDeferralExcluded', false)).toEqual(asset());
  });
});

describe('formatMoney', () => {
  it.each([
    [1234.5, 'R1 234.50'],
    [-12, '-R12.00'],
    [0, 'R0.00'],
    [999.994, 'R999.99'],
    [999.995, 'R1 000.00'],
    [1234567.891, 'R1 234 567.89'],
    [-1000000, '-R1 000 000.00'],
    [-0.001, 'R0.00'],
    [null, '-'],
    [undefined, '-'],
    ['12', '-'],
    [Number.NaN, '-'],
  ])('%s -> %s', (value, text) => {
    expect(formatMoney(value)).toBe(text);
  });
});

describe('field validators', () => {
  it.each([
    ['Computer', undefined, { error: 'Useful life is required for this asset class.' }],
    ['Computer', 0, { error: 'Useful life must be a positive whole number of years.' }],
    ['Computer', 4, {}],
    ['Computer', 7, { advisory: 'This value deviates from industry norms derived from SARS interpretations.' }],
    ['Computer', 1, { advisory: 'A useful life of 1 year or over 100 years is unusual. Confirm before relying on depreciation figures.' }],
    ['Land', 5, { error: 'Land does not depreciate and has no useful life.' }],
    ['Custom', 5, { error: 'Unknown asset class: Custom' }],
  ])('useful life of %s: %s', (className, life, check) => {
    expect(checkUsefulLife(className, life)).toEqual(check);
  });

  it.each([
    ['Computer', null, undefined, { hint: 'Blank residual is treated as R0.00.' }],
    ['Computer', -1, undefined, { error: 'Residual value cannot be negative.' }],
    ['Computer', 1000, 1000, { error: 'Residual value (R1000.00) cannot equal or exceed cost (R1000.00).' }],
    ['Machinery', 0, 1000, { advisory: 'This value deviates from industry norms derived from SARS interpretations.', hint: 'Machinery requires a residual value greater than R0.00.' }],
    ['Other PPE', 0, 1000, {}],
  ])('residual for %s: %s', (className, residual, cost, check) => {
    expect(checkResidualValue(className, residual, cost)).toEqual(check);
  });

  it('checks lease terms and long texts', () => {
    expect(checkLeaseTerm('Leasehold Improvements', 2.5).error).toMatch(/^Lease term \(years\) is required/);
    expect(checkLeaseTerm('Computer', undefined)).toEqual({});
    expect(checkText('x'.repeat(51)).advisory).toBe('Lengthy text may negatively impact the visual layout of the app.');
    expect(checkText('x'.repeat(50))).toEqual({});
  });
});
