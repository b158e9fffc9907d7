// The check messages of the estimate change, the WIP transfer and its reversal, and
// the reclassification, in the order they are tried; and what a success writes.
import { describe, expect, it } from 'vitest';
import type { Asset } from '../model/asset.ts';
import { WIP_CLASS } from '../model/assetClasses.ts';
import { bookDepreciationToFyEnd } from './bookDepreciation.ts';
import { applyEstimateChange, reverseDepreciationComplete, type EstimateChangeRequest } from './estimateChange.ts';
import { reclassifyAsset } from './reclassify.ts';
import { applyWipTransfer, applyWipTransferReversal, canReverseWipTransfer, WIP_TRANSFER_REASON } from './wipTransfer.ts';

const FEB = 2;
const NOW = new Date('2024-10-01T12:00:00Z'); // FY2025: 1 March 2024 – 28 February 2025
const laptop: Asset = { code: 'COMP0001', name: 'Laptop', assetClass: 'Computer', cost: 12000, usefulLife: 10, purchaseDate: '2023-03-01' };
const request = (fields: Partial<EstimateChangeRequest> = {}): EstimateChangeRequest => ({
  newUsefulLifeRemaining: 4,
  newResidualValue: 1000,
  reason: 'Revised after valuation',
  effectiveDate: '2024-09-15',
  ...fields,
});

describe('change in estimate', () => {
  const cases: Array<[string, Asset, string, Partial<EstimateChangeRequest>, string]> = [
    ['blank reason', laptop, 'COMP0001', { reason: '  ' }, 'A reason for the change in accounting estimate is required.'],
    ['unknown code', laptop, 'NOPE', {}, 'No asset found with code NOPE.'],
    ['Land', { ...laptop, assetClass: 'Land' }, 'COMP0001', {}, 'Land does not depreciate; there is no estimate to change.'],
    ['disposed', { ...laptop, disposed: true, disposalDate: '2024-08-01' }, 'COMP0001', {}, 'Cannot change estimate on a disposed asset.'],
    ['work in progress', { ...laptop, status: 'WIP', wipNotInUse: true }, 'COMP0001', {}, 'Cannot change estimate on a work-in-progress asset.'],
    ['available only in the future', { ...laptop, availableForUseDate: '2024-12-01' }, 'COMP0001', {}, 'Cannot change estimate on a work-in-progress asset.'],
    ['date form', laptop, 'COMP0001', { effectiveDate: '15/09/2024' }, 'Effective date must be in YYYY-MM-DD format.'],
    ['date in the previous year', laptop, 'COMP0001', { effectiveDate: '2024-02-29' }, 'Effective date must be within the current financial year'],
    ['date after the year', laptop, 'COMP0001', { effectiveDate: '2025-03-01' }, 'Effective date must be within the current financial year'],
    [
      'date before the start',
      { ...laptop, purchaseDate: '2024-06-01' },
      'COMP0001',
      { effectiveDate: '2024-05-01' },
      "Effective date (2024-05-01) cannot be before the asset's depreciation start date (2024-06-01).",
    ],
    ['fractional life', laptop, 'COMP0001', { newUsefulLifeRemaining: 2.5 }, 'Remaining useful life must be a positive whole number of years.'],
    ['no life', laptop, 'COMP0001', { newUsefulLifeRemaining: 0 }, 'Remaining useful life must be a positive whole number of years.'],
    ['negative residual', laptop, 'COMP0001', { newResidualValue: -1 }, 'Residual value cannot be negative.'],
    ['machinery without residual', { ...laptop, assetClass: 'Machinery' }, 'COMP0001', { newResidualValue: 0 }, 'Machinery requires a residual value greater than R0.00.'],
    // 100 a month from March 2023; to September 2024 in full: 19 months, carrying 10 100.
    ['residual at the carrying amount', laptop, 'COMP0001', { newResidualValue: 20000 }, 'Residual value (R20000.00) cannot equal or exceed cost (R10100.00).'],
  ];
  it.each(cases)('%s', (_label, asset, code, fields, message) => {
    const assets = [asset];
    expect(applyEstimateChange(assets, code, FEB, request(fields), NOW)).toEqual([false, message]);
    expect(assets[0]).toBe(asset);
  });

  it('records the change and depreciates the carrying amount over the new terms', () => {
    const assets = [laptop];
    const [ok, message] = applyEstimateChange(assets, 'comp0001', FEB, request(), NOW);
    expect([ok, message]).toEqual([
      true,
      'Change in accounting estimate recorded: carrying amount of R10100.00 at 2024-09-15 will now depreciate to R1000.00 over 4 remaining years.',
    ]);
    const changed = assets[0]!;
    expect(changed).toMatchObject({
      usefulLife: 10,
      estimateChangeDate: '2024-09-15',
      estimateChangeCarryingAmount: 10100,
      estimateChangeResidualValue: 1000,
      estimateChangeUsefulLifeRemaining: 4,
      estimateChangeMethod: 'Straight-line',
    });
    expect(changed.residualValue).toBeUndefined();
    expect(changed.changeHistory).toEqual([
      {
        timestamp: '2024-10-01 12:00:00',
        field: 'estimate_change',
        oldValue: { usefulLifeRemaining: null, residualValue: null, method: 'Straight-line' },
        newValue: { effectiveDate: '2024-09-15', carryingAmount: 10100, usefulLifeRemaining: 4, residualValue: 1000, method: 'Straight-line' },
        reason: 'Revised after valuation',
      },
    ]);
    // (12 000 − 10 100) + 9 100 / 4 × 5 / 12 for October – February.
    expect(bookDepreciationToFyEnd(changed, FEB, 2025)).toBe(2847.92);
  });

  it('keeps the previous residual when none is given and says "year" for one', () => {
    // 11 500 over 10 years for 19 months: 1 820.83, carrying 10 179.17.
    const assets: Asset[] = [{ ...laptop, residualValue: 500 }];
    expect(applyEstimateChange(assets, 'COMP0001', FEB, request({ newResidualValue: null, newUsefulLifeRemaining: 1 }), NOW)[1]).toBe(
      'Change in accounting estimate recorded: carrying amount of R10179.17 at 2024-09-15 will now depreciate to R500.00 over 1 remaining year.',
    );
  });

  it('reverses depreciation complete at take-on only with a reason', () => {
    const complete: Asset = { ...laptop, depreciationCompleteAtTakeOn: true };
    expect(() => reverseDepreciationComplete(complete, ' ')).toThrow('A reason for reversing depreciation-complete status is required.');
    const reversed = reverseDepreciationComplete(complete, 'Still in use', NOW);
    expect(reversed.depreciationCompleteAtTakeOn).toBeUndefined();
    expect(reversed.changeHistory?.at(-1)).toMatchObject({ field: 'depreciationCompleteAtTakeOn', oldValue: true, newValue: null, reason: 'Still in use' });
  });
});

const wip: Asset = { code: 'CWIP0001', name: 'New line', assetClass: WIP_CLASS, cost: 50000, purchaseDate: '2024-04-01' };
const today = '2024-10-01';

describe('WIP transfer', () => {
  const cases: Array<[string, Asset, string | undefined, string | undefined, string]> = [
    ['disposed', { ...wip, disposed: true }, '2024-06-01', 'Machinery', 'Disposed assets cannot be transferred from work in progress.'],
    ['not work in progress', { ...wip, assetClass: 'Machinery' }, '2024-06-01', 'Machinery', 'Only work-in-progress assets can be transferred.'],
    ['no date', wip, undefined, 'Machinery', 'Available-for-use date is required.'],
    ['impossible date', wip, '2024-02-30', 'Machinery', 'Available-for-use date must be a valid date.'],
    ['before purchase', wip, '2024-03-01', 'Machinery', 'Available-for-use date cannot be before the purchase date.'],
    ['future', wip, '2024-10-02', 'Machinery', 'Available-for-use date cannot be in the future.'],
    ['no destination', wip, '2024-06-01', '', 'Asset class after capitalisation is required.'],
    ['WIP destination', wip, '2024-06-01', WIP_CLASS, 'An asset cannot be capitalised to the WIP class.'],
    ['farming class on a non-farming register', wip, '2024-06-01', 'Farming equipment', 'The selected destination asset class is not available for this entity.'],
    [
      'WIP status in a final class moved elsewhere',
      { ...wip, assetClass: 'Computer', status: 'WIP', wipNotInUse: true },
      '2024-06-01',
      'Machinery',
      'This work-in-progress asset already has its final asset class.',
    ],
  ];
  it.each(cases)('%s', (_label, asset, date, destination, message) => {
    expect(() => applyWipTransfer(asset, date, { destinationAssetClass: destination, todayIso: today })).toThrow(message);
  });

  it('capitalises into the destination with an entry per changed field and the record', () => {
    const moved = applyWipTransfer(wip, '2024-06-01', { destinationAssetClass: 'Machinery', todayIso: today, now: new Date('2024-10-01T08:00:00Z') });
    expect(moved).toMatchObject({
      assetClass: 'Machinery',
      status: 'Active',
      availableForUseDate: '2024-06-01',
      takeOnDate: '2024-06-01',
      takeOnAccDepreciation: 0,
      takeOnAccTaxAllowances: 0,
      takeOnSource: 'wip_transfer',
    });
    expect(moved.changeHistory!.map((e) => [e.field, e.oldValue])).toEqual([
      ['status', null],
      ['availableForUseDate', null],
      ['takeOnDate', null],
      ['takeOnAccDepreciation', null],
      ['takeOnAccTaxAllowances', null],
      ['takeOnSource', null],
      ['assetClass', WIP_CLASS],
      ['wip_transfer', 'WIP'],
    ]);
    expect(moved.changeHistory!.at(-1)!.reason).toBe(
      `[Event: WIPTransfer][AssetCode: CWIP0001][PreviousClass: ${WIP_CLASS}][DestinationClass: Machinery][TransferDate: 2024-06-01][UserAction: Transfer to Register]`,
    );
    expect(canReverseWipTransfer(moved)).toBe(true);
  });
});

describe('WIP transfer reversal', () => {
  const moved = applyWipTransfer({ ...wip, takeOnDate: '2024-04-15', takeOnAccDepreciation: 5 }, '2024-06-01', {
    destinationAssetClass: 'Machinery',
    todayIso: today,
  });
  const cases: Array<[string, Asset, string, string]> = [
    ['blank reason', moved, '', 'A reason is required to reverse a WIP transfer.'],
    ['disposed', { ...moved, disposed: true }, 'x', 'Disposed assets cannot reverse a WIP transfer. Reverse the disposal first.'],
    ['still work in progress', wip, 'x', 'Asset is already work in progress.'],
    ['never capitalised', { ...wip, assetClass: 'Machinery' }, 'x', 'Only assets capitalised from work in progress can reverse a transfer.'],
    ['no transfer record', { ...wip, assetClass: 'Machinery', takeOnSource: 'wip_transfer' }, 'x', 'No WIP transfer record found to reverse.'],
  ];
  it.each(cases)('%s', (_label, asset, reason, message) => {
    expect(() => applyWipTransferReversal(asset, reason)).toThrow(message);
  });

  it('restores the take-on values held before the transfer for a WIP-class asset', () => {
    const back = applyWipTransferReversal(moved, 'Not yet commissioned');
    expect(back.assetClass).toBe(WIP_CLASS);
    expect(back.status).toBeUndefined();
    expect(back.availableForUseDate).toBeUndefined();
    expect(back.takeOnDate).toBe('2024-04-15');
    expect(back.takeOnAccDepreciation).toBe(5);
    expect(back.takeOnAccTaxAllowances).toBeUndefined();
    expect(back.takeOnSource).toBeUndefined();
    const record = back.changeHistory!.at(-1)!;
    expect(record).toMatchObject({
      field: 'wip_transfer_reversed',
      newValue: { Event: 'WIPTransferReversed', AssetCode: 'CWIP0001', PreviousClass: WIP_CLASS, DestinationClass: 'Machinery', OriginalTransferDate: '2024-06-01', UserAction: 'Reverse Transfer' },
      reason: 'Not yet commissioned',
    });
    expect(back.changeHistory!.filter((e) => e.reason === WIP_TRANSFER_REASON)).toHaveLength(7);
  });

  it('puts an asset of a final class back to WIP status without take-on fields', () => {
    const final = applyWipTransfer({ ...wip, assetClass: 'Computer', status: 'WIP', wipNotInUse: true }, '2024-06-01', { todayIso: today });
    const back = applyWipTransferReversal(final, 'Returned');
    expect(back).toMatchObject({ assetClass: 'Computer', status: 'WIP', wipNotInUse: true });
    expect(back.takeOnDate).toBeUndefined();
    expect(back.takeOnSource).toBeUndefined();
  });
});

describe('reclassification', () => {
  const cases: Array<[string, Asset, string, string | undefined, string, string]> = [
    ['blank reason', laptop, 'COMP0001', 'Machinery', ' ', 'A reason for the reclassification is required.'],
    ['unknown code', laptop, 'NOPE', 'Machinery', 'r', 'No asset found with code NOPE.'],
    ['disposed', { ...laptop, disposed: true }, 'COMP0001', 'Machinery', 'r', 'Cannot reclassify a disposed asset.'],
    [
      'in the WIP class',
      { ...laptop, assetClass: WIP_CLASS },
      'COMP0001',
      'Machinery',
      'r',
      `COMP0001 is in ${WIP_CLASS} and cannot be reclassified here: that would bypass WIP capitalisation and leave the asset with no transfer date, so it would depreciate and claim from its purchase date instead of the date it was brought into use. Use the WIP capitalisation path to capitalise it into its final class.`,
    ],
    ['no destination', laptop, 'COMP0001', '', 'r', 'Select the asset class to move this asset to.'],
    ['not a class', laptop, 'COMP0001', 'Boats', 'r', '"Boats" is not a Tolvar asset class.'],
    ['same class', laptop, 'COMP0001', 'Computer', 'r', 'COMP0001 is already classified as Computer.'],
    [
      'Land',
      laptop,
      'COMP0001',
      'Land',
      'r',
      'Land cannot be a reclassification destination: it does not depreciate, so moving a depreciating asset there would wipe its depreciation charge and restate its carrying amount. Use the correct mechanism for that change.',
    ],
  ];
  it.each(cases)('%s', (_label, asset, code, destination, reason, message) => {
    const assets = [asset];
    expect(reclassifyAsset(assets, code, { newAssetClass: destination, reason })).toEqual([false, message]);
    expect(assets[0]).toBe(asset);
  });

  it('moves COMP0003 to Machinery keeping its code and everything else', () => {
    const asset: Asset = { ...laptop, code: 'COMP0003', taxTreatment: 'Section 11(e) wear-and-tear' };
    const assets = [asset];
    expect(reclassifyAsset(assets, 'comp0003', { newAssetClass: 'Machinery', reason: 'Wrong class' })).toEqual([
      true,
      'COMP0003 reclassified from Computer to Machinery. Cost, useful life, residual and tax treatment are unchanged, and the asset code keeps its original prefix.',
    ]);
    const { changeHistory, ...rest } = assets[0]!;
    expect(rest).toEqual({ ...asset, assetClass: 'Machinery' });
    expect(changeHistory).toMatchObject([{ field: 'assetClass', oldValue: 'Computer', newValue: 'Machinery', reason: 'Wrong class' }]);
  });
});
