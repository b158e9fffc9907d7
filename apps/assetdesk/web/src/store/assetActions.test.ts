// The rules of the changing actions, without the native side: what each refuses and
// what it writes into the next register.
import { describe, expect, it } from 'vitest';
import type { Asset } from '../model/asset.ts';
import { WIP_CLASS, WIP_CLASS_NOT_MANUAL } from '../model/assetClasses.ts';
import { normaliseRegister, type AssetRegister } from '../model/register.ts';
import { DATES_LOCKED, DISPOSED_LOCKED, WIP_CANNOT_ACTIVATE, WIP_CANNOT_CHANGE_CLASS } from '../engine/disposal.ts';
import {
  addAssetTo,
  ASSET_NOT_FOUND,
  disposeAssetIn,
  estimateChangeIn,
  ONLY_WIP_CAN_BE_CANCELLED,
  removeAssetFrom,
  transferWipIn,
  updateAssetIn,
  updateAssetsBulkIn,
} from './assetActions.ts';
import { disposalReasonText } from './changeEntries.ts';

const NOW = new Date('2026-06-15T12:00:00Z'); // FY2027 for a February year end: 1 Mar 2026 – 28 Feb 2027
const laptop: Asset = { code: 'COMP0001', name: 'Laptop', assetClass: 'Computer', cost: 12000, usefulLife: 10, purchaseDate: '2026-03-01' };
const wip: Asset = { code: 'CWIP0001', name: 'Line', assetClass: WIP_CLASS, cost: 5000, purchaseDate: '2026-03-10' };
const wipFinal: Asset = { code: 'MACH0001', name: 'Press', assetClass: 'Machinery', cost: 5000, purchaseDate: '2026-03-10', status: 'WIP', wipNotInUse: true };
const sold: Asset = { ...laptop, code: 'COMP0002', disposed: true, disposalDate: '2026-05-01' };
const register = (assets: Asset[] = [laptop, wip, wipFinal, sold]): AssetRegister =>
  normaliseRegister({ fyEndMonth: 2, registerSettings: { companyName: 'ABC' }, assets });

describe('rule failures of the asset actions', () => {
  const cases: Array<[string, () => unknown, string]> = [
    ['a WIP-class asset by hand', () => addAssetTo(register(), { ...wip, code: undefined } as Partial<Asset>, {}, NOW), WIP_CLASS_NOT_MANUAL],
    [
      'a purchase before the year',
      () => addAssetTo(register(), { name: 'Old', assetClass: 'Computer', purchaseDate: '2026-02-28' }, {}, NOW),
      'Purchase date cannot be before the start of the current financial year.',
    ],
    ['a date among the changes', () => updateAssetIn(register(), 'COMP0001', { takeOnDate: '2026-04-01' }, 'r', {}, NOW), DATES_LOCKED],
    ['activating work in progress', () => updateAssetIn(register(), 'MACH0001', { status: 'Active' }, 'r', {}, NOW), WIP_CANNOT_ACTIVATE],
    ['moving work in progress to another class', () => updateAssetIn(register(), 'CWIP0001', { assetClass: 'Machinery' }, 'r', {}, NOW), WIP_CANNOT_CHANGE_CLASS],
    ['editing a disposed asset', () => updateAssetIn(register(), 'COMP0002', { name: 'x' }, 'r', {}, NOW), DISPOSED_LOCKED],
    ['a bulk edit touching a disposed asset', () => updateAssetsBulkIn(register(), ['COMP0001', 'COMP0002'], { location: 'HQ' }, 'r', NOW), DISPOSED_LOCKED],
    ['transferring an unknown code', () => transferWipIn(register(), 'NOPE', '2026-04-01', 'Machinery', NOW), ASSET_NOT_FOUND],
    ['a ready date in the future', () => transferWipIn(register(), 'CWIP0001', '2026-06-16', 'Machinery', NOW), 'Date ready for use cannot be in the future.'],
    ['cancelling a disposed WIP asset', () => removeAssetFrom(register([{ ...wip, disposed: true }]), 'CWIP0001'), ONLY_WIP_CAN_BE_CANCELLED],
    ['cancelling an active asset', () => removeAssetFrom(register(), 'COMP0001'), ONLY_WIP_CAN_BE_CANCELLED],
    ['a disposal before purchase', () => disposeAssetIn(register(), 'COMP0001', 0, '2026-02-01', 0, null, {}, NOW), 'Disposal date cannot be before the purchase date.'],
    [
      'an estimate change without a reason',
      () => estimateChangeIn(register(), 'COMP0001', { newUsefulLifeRemaining: 4 }, ' ', {}, NOW),
      'A reason for the change in accounting estimate is required.',
    ],
  ];
  it.each(cases)('%s', (_label, run, message) => {
    expect(run).toThrow(message);
  });
});

describe('what the asset actions write', () => {
  it('adds with the next code, created entry and the leasehold attestation when asked', () => {
    const values: Partial<Asset> = { name: 'Fit-out', assetClass: 'Leasehold Improvements', cost: 9000, usefulLife: 5, leaseTermYears: 3, purchaseDate: '2026-04-01' };
    const next = addAssetTo(register(), values, { recordLeaseholdTaxAttestation: true }, NOW);
    const added = next.assets.at(-1)!;
    expect(added).toMatchObject({ code: 'LHI0001', origin: 'manual', isImported: false });
    expect(added.changeHistory).toEqual([
      { timestamp: '2026-06-15 12:00:00', field: 'created', oldValue: null, newValue: 'created', reason: 'Asset added to register' },
      {
        timestamp: '2026-06-15 12:00:00',
        field: 'tax_attestation',
        oldValue: null,
        newValue: { Event: 'TaxAttestation', Class: 'Leasehold Improvements', UserConfirmed: true, Timestamp: '2026-06-15T12:00:00.000Z' },
        reason: '[Event: TaxAttestation][Class: Leasehold Improvements][UserConfirmed: True][Timestamp: 2026-06-15T12:00:00.000Z]',
      },
    ]);
  });

  it('edits with one entry per changed key and leaves an unknown code alone', () => {
    const next = updateAssetIn(register(), 'COMP0001', { name: 'Laptop 2', location: 'HQ', cost: 12000 }, 'Tidy', {}, NOW);
    expect(next.assets[0]!.changeHistory!.map((e) => [e.field, e.oldValue, e.newValue, e.reason])).toEqual([
      ['name', 'Laptop', 'Laptop 2', 'Tidy'],
      ['location', null, 'HQ', 'Tidy'],
    ]);
    const same = register();
    expect(updateAssetIn(same, 'NOPE', { name: 'x' }, 'r', {}, NOW)).toBe(same);
  });

  it('applies other updates of an estimate change with the general reason', () => {
    const next = estimateChangeIn(
      register(),
      'COMP0001',
      { newUsefulLifeRemaining: 5, newResidualValue: 0, effectiveDate: '2026-06-01', otherUpdates: { location: 'Store' }, generalReason: 'Moved' },
      'Shorter life',
      {},
      NOW,
    );
    expect(next.assets[0]!.changeHistory!.map((e) => [e.field, e.reason])).toEqual([
      ['estimate_change', 'Shorter life'],
      ['location', 'Moved'],
    ]);
    expect(() =>
      estimateChangeIn(register(), 'COMP0001', { newUsefulLifeRemaining: 5, otherUpdates: { purchaseDate: '2026-03-02' } }, 'r', {}, NOW),
    ).toThrow(DATES_LOCKED);
  });

  it('writes the declined election and a profit into the disposal reason', () => {
    expect(
      disposalReasonText({
        date: '2026-06-01',
        proceeds: 100,
        profitLoss: 0,
        taxResult: null,
        details: { section11oClaimed: false },
      }),
    ).toBe(
      'Disposed on 2026-06-01 as other. Proceeds: R100.00. Profit on disposal: R0.00. S11(o) election declined; no scrapping allowance deducted. Asset locked from future depreciation cycles.',
    );
    expect(
      disposalReasonText({
        date: '2026-06-01',
        proceeds: 9000,
        profitLoss: 500,
        taxResult: { accumDep: 1, nbv: 2, taxBase: 3, taxResultType: 'capital_gain_flag', recoupment: 4, scrappingAllowance: 0, capitalGainAmount: 5 },
        details: { disposalType: 'sold', section11oClaimed: true },
      }),
    ).toBe(
      'Disposed on 2026-06-01 as sold. Proceeds: R9000.00. Acc. Depreciation: R1.00. NBV: R2.00. Tax Base: R3.00. Profit on disposal: R500.00. S8(4)(a) Recoupment: R4.00. Capital gain exposure: R5.00. S11(o) election claimed; qualifying conditions (including expected useful life of 10 years or less) attested by the preparer. Asset locked from future depreciation cycles.',
    );
  });
});
