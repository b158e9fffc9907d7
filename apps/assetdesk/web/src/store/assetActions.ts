// The rules of each changing action: from the open register and the action's
// arguments to the next whole register, or a thrown rule failure. Nothing here saves.
import { isWorkInProgress, type Asset } from '../model/asset.ts';
import { WIP_CLASS, WIP_CLASS_NOT_MANUAL } from '../model/assetClasses.ts';
import { allocateAssetCode } from '../model/assetCode.ts';
import { DEFAULT_FY_END_MONTH, disposalDateError, financialYearWindow, firstNewAssetDateError, localToday, readyForUseDateError } from '../model/calendar.ts';
import type { AssetRegister } from '../model/register.ts';
import { DATES_LOCKED, DISPOSED_LOCKED, LOCKED_DATE_FIELDS, WIP_CANNOT_ACTIVATE, WIP_CANNOT_CHANGE_CLASS, type DisposalDetails, type DisposalSnapshot } from '../engine/disposal.ts';
import { applyEstimateChange, reverseDepreciationComplete } from '../engine/estimateChange.ts';
import { reclassifyAsset } from '../engine/reclassify.ts';
import { applyWipTransfer, applyWipTransferReversal } from '../engine/wipTransfer.ts';
import {
  ADDED_BY_HAND_REASON,
  attestationEntries,
  createdEntry,
  importedAssetCreatedReason,
  TAX_MERGE_REASON,
  withDisposal,
  withDisposalReversed,
  withFieldChanges,
} from './changeEntries.ts';

export interface AssetActionOptions {
  recordLeaseholdTaxAttestation?: boolean;
  reverseDepreciationCompleteAtTakeOn?: boolean;
}

export const ASSET_NOT_FOUND = 'Asset not found.';
export const ONLY_WIP_CAN_BE_CANCELLED =
  'Only work-in-progress assets that have not been transferred can be cancelled. Use Reverse Transfer for a capitalised WIP asset, or Dispose for an active register asset.';

/** The year-end month the register's date rules use. */
export function yearEndMonthOf(register: AssetRegister): number {
  return register.fyEndMonth ?? register.registerSettings.financialYearEnd ?? DEFAULT_FY_END_MONTH;
}

function windowOf(register: AssetRegister, now: Date) {
  return financialYearWindow(yearEndMonthOf(register), localToday(now));
}

const withAssets = (register: AssetRegister, assets: Asset[]): AssetRegister => ({ ...register, assets });

function find(register: AssetRegister, code: string): number {
  const index = register.assets.findIndex((a) => a.code === code);
  if (index < 0) throw new Error(ASSET_NOT_FOUND);
  return index;
}

function replaced(register: AssetRegister, index: number, asset: Asset): AssetRegister {
  const assets = register.assets.slice();
  assets[index] = asset;
  return withAssets(register, assets);
}

function withAttestation(asset: Asset, options: AssetActionOptions | undefined, now: Date): Asset {
  const entries = attestationEntries(asset, options?.recordLeaseholdTaxAttestation, now);
  return entries.length === 0 ? asset : { ...asset, changeHistory: [...(asset.changeHistory ?? []), ...entries] };
}

function guardDates(changes: object): void {
  if (Object.keys(changes).some((key) => LOCKED_DATE_FIELDS.includes(key))) throw new Error(DATES_LOCKED);
}

/** The edit guards after the date lock: work in progress, then the disposed lock. */
function guardEdit(asset: Asset, changes: Partial<Asset>): void {
  if (isWorkInProgress(asset)) {
    const activates =
      ('status' in changes && changes.status !== 'WIP' && !(changes.status === undefined && asset.assetClass === WIP_CLASS)) ||
      ('wipNotInUse' in changes && changes.wipNotInUse !== true && asset.assetClass !== WIP_CLASS);
    if (activates) throw new Error(WIP_CANNOT_ACTIVATE);
    if ('assetClass' in changes && changes.assetClass !== asset.assetClass) throw new Error(WIP_CANNOT_CHANGE_CLASS);
  }
  if (asset.disposed) throw new Error(DISPOSED_LOCKED);
}

export function addAssetTo(register: AssetRegister, values: Partial<Asset>, options: AssetActionOptions | undefined, now: Date): AssetRegister {
  if (values.assetClass === WIP_CLASS) throw new Error(WIP_CLASS_NOT_MANUAL);
  const dateError = firstNewAssetDateError(values, windowOf(register, now));
  if (dateError) throw new Error(dateError);
  const asset = {
    ...values,
    code: allocateAssetCode(register.assets, values.assetClass ?? ''),
    origin: values.origin ?? 'manual',
    isImported: values.isImported ?? false,
    changeHistory: [createdEntry(ADDED_BY_HAND_REASON, now)],
  } as Asset;
  return withAssets(register, [...register.assets, withAttestation(asset, options, now)]);
}

export function updateAssetIn(
  register: AssetRegister,
  code: string,
  changes: Partial<Asset>,
  reason: string,
  options: AssetActionOptions | undefined,
  now: Date,
): AssetRegister {
  guardDates(changes);
  const index = register.assets.findIndex((a) => a.code === code);
  if (index < 0) return register;
  const asset = register.assets[index]!;
  guardEdit(asset, changes);
  let next = withAttestation(withFieldChanges(asset, changes, reason, now), options, now);
  if (options?.reverseDepreciationCompleteAtTakeOn) next = reverseDepreciationComplete(next, reason, now);
  return replaced(register, index, next);
}

export function updateAssetsBulkIn(register: AssetRegister, codes: readonly string[], changes: Partial<Asset>, reason: string, now: Date): AssetRegister {
  guardDates(changes);
  const listed = new Set(codes);
  for (const asset of register.assets) if (listed.has(asset.code)) guardEdit(asset, changes);
  return withAssets(
    register,
    register.assets.map((a) => (listed.has(a.code) ? withFieldChanges(a, changes, reason, now) : a)),
  );
}

export function transferWipIn(register: AssetRegister, code: string, date: string, destination: string | undefined, now: Date): AssetRegister {
  const index = find(register, code);
  const asset = register.assets[index]!;
  const dateError = readyForUseDateError(asset, date, windowOf(register, now));
  if (dateError) throw new Error(dateError);
  const moved = applyWipTransfer(asset, date, {
    destinationAssetClass: destination,
    isFarmingEntity: register.registerSettings.isFarmingEntity,
    todayIso: localToday(now),
    now,
  });
  return replaced(register, index, moved);
}

export function reverseWipTransferIn(register: AssetRegister, code: string, reason: string, now: Date): AssetRegister {
  const index = find(register, code);
  return replaced(register, index, applyWipTransferReversal(register.assets[index]!, reason, now));
}

export interface EstimateChangeArgs {
  newUsefulLifeRemaining: unknown;
  newResidualValue?: number | null;
  effectiveDate?: string | null;
  otherUpdates?: Partial<Asset>;
  generalReason?: string;
}

export function estimateChangeIn(
  register: AssetRegister,
  code: string,
  changes: EstimateChangeArgs,
  reason: string,
  options: AssetActionOptions | undefined,
  now: Date,
): AssetRegister {
  const assets = register.assets.slice();
  const [ok, message] = applyEstimateChange(
    assets,
    code,
    yearEndMonthOf(register),
    { newUsefulLifeRemaining: changes.newUsefulLifeRemaining, newResidualValue: changes.newResidualValue, effectiveDate: changes.effectiveDate, reason },
    now,
  );
  if (!ok) throw new Error(message);
  const index = assets.findIndex((a) => a.code.toLowerCase() === code.toLowerCase());
  let asset = assets[index]!;
  const other = changes.otherUpdates ?? {};
  if (Object.keys(other).length > 0) {
    guardDates(other);
    asset = withFieldChanges(asset, other, changes.generalReason?.trim() ? changes.generalReason : reason, now);
  }
  if (options?.reverseDepreciationCompleteAtTakeOn) asset = reverseDepreciationComplete(asset, reason, now);
  assets[index] = withAttestation(asset, options, now);
  return withAssets(register, assets);
}

export function reclassifyIn(register: AssetRegister, code: string, assetClass: string, reason: string, now: Date): AssetRegister {
  const assets = register.assets.slice();
  const [ok, message] = reclassifyAsset(assets, code, { newAssetClass: assetClass, reason }, now);
  if (!ok) throw new Error(message);
  return withAssets(register, assets);
}

export function removeAssetFrom(register: AssetRegister, code: string): AssetRegister {
  const index = find(register, code);
  const asset = register.assets[index]!;
  if (!isWorkInProgress(asset) || asset.disposed) throw new Error(ONLY_WIP_CAN_BE_CANCELLED);
  return withAssets(register, register.assets.filter((_, i) => i !== index));
}

export function disposeAssetIn(
  register: AssetRegister,
  code: string,
  proceeds: number,
  date: string,
  profitLoss: number,
  taxResult: DisposalSnapshot | null | undefined,
  details: DisposalDetails | undefined,
  now: Date,
): AssetRegister {
  const index = find(register, code);
  const asset = register.assets[index]!;
  const dateError = disposalDateError(asset, date, windowOf(register, now));
  if (dateError) throw new Error(dateError);
  return replaced(register, index, withDisposal(asset, { date, proceeds, profitLoss, taxResult, details: details ?? {} }, now));
}

export function reverseDisposalIn(register: AssetRegister, code: string, reason: string, now: Date): AssetRegister {
  const index = find(register, code);
  const asset = register.assets[index]!;
  if (!asset.disposed) throw new Error('Asset is not disposed.');
  const trimmed = (reason ?? '').trim();
  if (trimmed === '') throw new Error('A reason is required to reverse a disposal.');
  return replaced(register, index, withDisposalReversed(asset, trimmed, now));
}

export interface TaxMerge {
  code: string;
  taxFields: Partial<Asset>;
}

export function bulkImportInto(
  register: AssetRegister,
  newAssets: readonly Partial<Asset>[],
  taxMerges: readonly TaxMerge[],
  options: AssetActionOptions | undefined,
  now: Date,
): AssetRegister {
  const assets = register.assets.slice();
  const used = new Set(assets.map((a) => String(a.code).toLowerCase()));
  for (const values of newAssets) {
    let code = String(values.code ?? '').trim().toUpperCase();
    if (code === '' || used.has(code.toLowerCase())) code = allocateAssetCode(assets, values.assetClass ?? '');
    used.add(code.toLowerCase());
    const origin = values.origin ?? 'imported';
    const asset = {
      ...values,
      code,
      origin,
      isImported: values.isImported ?? origin !== 'manual',
      changeHistory: [createdEntry(importedAssetCreatedReason(values), now), ...(values.changeHistory ?? [])],
    } as Asset;
    assets.push(withAttestation(asset, options, now));
  }
  for (const merge of taxMerges) {
    const wanted = String(merge.code).toLowerCase();
    for (let i = 0; i < assets.length; i++) {
      if (String(assets[i]!.code).toLowerCase() !== wanted) continue;
      assets[i] = withAttestation(withFieldChanges(assets[i]!, merge.taxFields, TAX_MERGE_REASON, now), options, now);
    }
  }
  return withAssets(register, assets);
}
