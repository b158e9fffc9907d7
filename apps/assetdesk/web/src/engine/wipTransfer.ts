// Capitalising work in progress into the active register, and reversing that.
import { changeTimestamp, isCapitalisedFromWip, isWorkInProgress, type Asset, type ChangeEntry } from '../model/asset.ts';
import { manualAssetClasses, WIP_CLASS } from '../model/assetClasses.ts';
import { localToday } from '../model/calendar.ts';
import { parseDate } from './fiscalYear.ts';

export const WIP_TRANSFER_REASON = 'Transferred from WIP to active register';

export interface WipTransferOptions {
  destinationAssetClass?: string;
  isFarmingEntity?: boolean;
  todayIso?: string;
  now?: Date;
}

function ruleFailure(asset: Asset, date: string | undefined, options: WipTransferOptions): string | undefined {
  if (asset.disposed) return 'Disposed assets cannot be transferred from work in progress.';
  if (!isWorkInProgress(asset)) return 'Only work-in-progress assets can be transferred.';
  if (!date) return 'Available-for-use date is required.';
  if (!parseDate(date)) return 'Available-for-use date must be a valid date.';
  if (asset.purchaseDate && date < asset.purchaseDate) return 'Available-for-use date cannot be before the purchase date.';
  const today = options.todayIso ?? localToday(options.now);
  if (date > today) return 'Available-for-use date cannot be in the future.';
  const destination = options.destinationAssetClass ?? '';
  if (asset.assetClass === WIP_CLASS) {
    if (destination === '') return 'Asset class after capitalisation is required.';
    if (destination === WIP_CLASS) return 'An asset cannot be capitalised to the WIP class.';
    if (!manualAssetClasses(options.isFarmingEntity === true).includes(destination)) {
      return 'The selected destination asset class is not available for this entity.';
    }
  } else if (destination !== '' && destination !== asset.assetClass) {
    return 'This work-in-progress asset already has its final asset class.';
  }
  return undefined;
}

/** The asset brought into use on `date`; throws the first broken rule. */
export function applyWipTransfer(asset: Asset, date: string | undefined, options: WipTransferOptions = {}): Asset {
  const failure = ruleFailure(asset, date, options);
  if (failure) throw new Error(failure);
  const timestamp = changeTimestamp(options.now);
  const previousClass = asset.assetClass;
  const destinationClass = previousClass === WIP_CLASS ? options.destinationAssetClass! : previousClass;
  const next: Asset = { ...asset, status: 'Active' };
  delete next.wipNotInUse;
  const entries: ChangeEntry[] = [];
  const record = (field: keyof Asset, oldValue: unknown, newValue: unknown) => {
    if (oldValue !== newValue) entries.push({ timestamp, field, oldValue: oldValue ?? null, newValue, reason: WIP_TRANSFER_REASON });
  };
  record('status', asset.status, 'Active');
  if (asset.wipNotInUse !== undefined) record('wipNotInUse', asset.wipNotInUse, null);
  const fields: Array<[keyof Asset, unknown]> = [
    ['availableForUseDate', date],
    ['takeOnDate', date],
    ['takeOnAccDepreciation', 0],
    ['takeOnAccTaxAllowances', 0],
    ['takeOnSource', 'wip_transfer'],
  ];
  if (previousClass === WIP_CLASS) fields.push(['assetClass', destinationClass]);
  for (const [field, value] of fields) {
    record(field, asset[field], value);
    (next as unknown as Record<string, unknown>)[field] = value;
  }
  entries.push({
    timestamp,
    field: 'wip_transfer',
    oldValue: 'WIP',
    newValue: {
      Event: 'WIPTransfer',
      AssetCode: asset.code,
      PreviousClass: previousClass,
      DestinationClass: destinationClass,
      TransferDate: date,
      UserAction: 'Transfer to Register',
    },
    reason: `[Event: WIPTransfer][AssetCode: ${asset.code}][PreviousClass: ${previousClass}][DestinationClass: ${destinationClass}][TransferDate: ${date}][UserAction: Transfer to Register]`,
  });
  next.changeHistory = [...(asset.changeHistory ?? []), ...entries];
  return next;
}

export interface TransferRecord {
  PreviousClass?: string;
  DestinationClass?: string;
  TransferDate?: string;
}

export function lastTransferRecord(asset: Asset): TransferRecord | undefined {
  const history = asset.changeHistory ?? [];
  for (let i = history.length - 1; i >= 0; i--) {
    const entry = history[i]!;
    if (entry.field === 'wip_transfer' && entry.newValue && typeof entry.newValue === 'object') return entry.newValue as TransferRecord;
  }
  return undefined;
}

const TAKE_ON_FIELDS = ['takeOnDate', 'takeOnAccDepreciation', 'takeOnAccTaxAllowances', 'takeOnCarryingAmount', 'takeOnSource'] as const;

/** The value a field held before the transfer: its newest transfer entry's old value
 * (null meaning absent), or `missing` when the transfer recorded none. */
function valueBeforeTransfer(asset: Asset, field: string): { found: boolean; value: unknown } {
  const history = asset.changeHistory ?? [];
  for (let i = history.length - 1; i >= 0; i--) {
    const entry = history[i]!;
    if (entry.field === field && entry.reason === WIP_TRANSFER_REASON) return { found: true, value: entry.oldValue };
  }
  return { found: false, value: undefined };
}

/** The asset back in work in progress; throws the first broken rule. */
export function applyWipTransferReversal(asset: Asset, reason: string, now: Date = new Date()): Asset {
  const trimmed = (reason ?? '').trim();
  if (trimmed === '') throw new Error('A reason is required to reverse a WIP transfer.');
  if (asset.disposed) throw new Error('Disposed assets cannot reverse a WIP transfer. Reverse the disposal first.');
  if (isWorkInProgress(asset)) throw new Error('Asset is already work in progress.');
  if (!isCapitalisedFromWip(asset)) throw new Error('Only assets capitalised from work in progress can reverse a transfer.');
  const transfer = lastTransferRecord(asset);
  if (!transfer) throw new Error('No WIP transfer record found to reverse.');

  const next = { ...asset } as unknown as Record<string, unknown>;
  if (transfer.PreviousClass === WIP_CLASS) {
    next.assetClass = WIP_CLASS;
    delete next.status;
    delete next.wipNotInUse;
    delete next.availableForUseDate;
    for (const field of TAKE_ON_FIELDS) {
      const before = valueBeforeTransfer(asset, field);
      if (before.found) {
        if (before.value === null || before.value === undefined) delete next[field];
        else next[field] = before.value;
      } else if (field === 'takeOnSource') {
        delete next[field];
      }
    }
  } else {
    next.status = 'WIP';
    next.wipNotInUse = true;
    delete next.availableForUseDate;
    for (const field of TAKE_ON_FIELDS) delete next[field];
  }
  const entry: ChangeEntry = {
    timestamp: changeTimestamp(now),
    field: 'wip_transfer_reversed',
    oldValue: {
      status: asset.status ?? null,
      wipNotInUse: asset.wipNotInUse ?? null,
      assetClass: asset.assetClass,
      availableForUseDate: asset.availableForUseDate ?? null,
      takeOnDate: asset.takeOnDate ?? null,
      takeOnAccDepreciation: asset.takeOnAccDepreciation ?? null,
      takeOnAccTaxAllowances: asset.takeOnAccTaxAllowances ?? null,
      takeOnCarryingAmount: asset.takeOnCarryingAmount ?? null,
      takeOnSource: asset.takeOnSource ?? null,
    },
    newValue: {
      Event: 'WIPTransferReversed',
      AssetCode: asset.code,
      PreviousClass: transfer.PreviousClass ?? null,
      DestinationClass: transfer.DestinationClass ?? null,
      OriginalTransferDate: transfer.TransferDate ?? null,
      UserAction: 'Reverse Transfer',
    },
    reason: trimmed,
  };
  next.changeHistory = [...(asset.changeHistory ?? []), entry];
  return next as unknown as Asset;
}

/** The asset list offers "Reverse Transfer" for these. */
export function canReverseWipTransfer(asset: Asset): boolean {
  return !asset.disposed && !isWorkInProgress(asset) && isCapitalisedFromWip(asset) && lastTransferRecord(asset) !== undefined;
}
