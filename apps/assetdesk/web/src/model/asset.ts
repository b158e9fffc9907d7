// The asset record as the register stores it, and the small predicates every engine
// and screen shares: origin, work in progress, take-on, recognition, tax status.
import { attractsTax, isCurrentTreatment, SUPERSEDED_LEASEHOLD_TREATMENT, treatmentKeyOf, WIP_CLASS } from './assetClasses.ts';

export interface ChangeEntry {
  timestamp: string;
  field: string;
  oldValue: unknown;
  newValue: unknown;
  reason: string;
}

export type DisposalType = 'sold' | 'scrapped' | 'written_off' | 'stolen' | 'other';

export interface Asset {
  code: string;
  name: string;
  location?: string;
  supplier?: string;
  serial?: string;
  assetClass: string;
  customAssetClass?: boolean;
  origin?: string;
  isImported?: boolean;
  purchaseDate?: string;
  availableForUseDate?: string;
  cost?: number;
  residualValue?: number;
  usefulLife?: number;
  taxTreatment?: string;
  taxPeriod?: number;
  s12cNewOrUnused?: boolean;
  taxUnconfirmed?: boolean;
  noAllowanceDeclared?: boolean;
  taxDeferralExcluded?: boolean;
  taxCost?: number;
  leaseTermYears?: number;
  isLeased?: boolean;
  leaseContractNumber?: string;
  status?: string;
  wipNotInUse?: boolean;
  takeOnDate?: string;
  takeOnAccDepreciation?: number;
  takeOnCarryingAmount?: number;
  takeOnAccTaxAllowances?: number;
  takeOnSource?: string;
  depreciationCompleteAtTakeOn?: boolean;
  depreciationPaused?: boolean;
  depreciationPauseReason?: string;
  remainingUsefulLifeConfirmedAtTakeOn?: boolean;
  smartCleanerDecision?: string;
  smartCleanerDecisionDate?: string;
  disposed?: boolean;
  disposalDate?: string;
  disposalType?: DisposalType | string;
  proceeds?: number;
  profitLoss?: number;
  disposalReason?: string;
  disposalBuyerReference?: string;
  disposalJournalReference?: string;
  section11oClaimed?: boolean;
  estimateChangeDate?: string;
  estimateChangeCarryingAmount?: number;
  estimateChangeResidualValue?: number;
  estimateChangeUsefulLifeRemaining?: number;
  estimateChangeMethod?: string;
  changeHistory?: ChangeEntry[];
}

/** A date text as captured: an absent key or an empty text is none. */
export function dateOf(value: string | undefined | null): string | undefined {
  return value ? value : undefined;
}

/** "YYYY-MM-DD HH:MM:SS" of a moment in UTC, as change entries record it. */
export function changeTimestamp(now: Date = new Date()): string {
  return now.toISOString().replace('T', ' ').slice(0, 19);
}

export function originOf(asset: Asset): string {
  if (typeof asset.origin === 'string') return asset.origin;
  return asset.isImported === true ? 'imported' : 'manual';
}

export function isWipStatus(asset: Asset): boolean {
  if (asset.status === 'WIP') return true;
  if (asset.status === 'Active') return false;
  return asset.wipNotInUse === true;
}

export function isWorkInProgress(asset: Asset): boolean {
  return isWipStatus(asset) || asset.assetClass === WIP_CLASS;
}

export function depreciationStartDate(asset: Asset): string {
  if (isWipStatus(asset)) return '';
  return dateOf(asset.availableForUseDate) ?? dateOf(asset.purchaseDate) ?? dateOf(asset.takeOnDate) ?? '';
}

export function hasTakeOnBalances(asset: Asset): boolean {
  return (
    dateOf(asset.takeOnDate) !== undefined &&
    (asset.takeOnAccDepreciation !== undefined || asset.takeOnCarryingAmount !== undefined)
  );
}

function eventOf(value: unknown): unknown {
  return value && typeof value === 'object' ? (value as { Event?: unknown }).Event : undefined;
}

export function isCapitalisedFromWip(asset: Asset): boolean {
  if (asset.takeOnSource === 'wip_transfer') return true;
  const history = asset.changeHistory ?? [];
  for (let i = history.length - 1; i >= 0; i--) {
    const entry = history[i]!;
    const event = eventOf(entry.newValue);
    if (entry.field === 'wip_transfer_reversed' || event === 'WIPTransferReversed') return false;
    if (entry.field === 'wip_transfer' || event === 'WIPTransfer') return true;
  }
  return false;
}

/** Capitalised from work in progress with nothing accumulated at the transfer: the asset
 * starts like one brought into use on its capitalisation date, that day included. The
 * balance read is the book one (`takeOnAccDepreciation`) or the tax one. */
export function startsAtCapitalisation(asset: Asset, balance: 'takeOnAccDepreciation' | 'takeOnAccTaxAllowances'): boolean {
  return isCapitalisedFromWip(asset) && !((asset[balance] ?? 0) > 0) && capitalisationDate(asset) !== undefined;
}

export function isTakeOnAsset(asset: Asset): boolean {
  return hasTakeOnBalances(asset) && !isCapitalisedFromWip(asset);
}

export function capitalisationDate(asset: Asset): string | undefined {
  if (!isCapitalisedFromWip(asset)) return undefined;
  return dateOf(asset.availableForUseDate) ?? dateOf(asset.takeOnDate);
}

export function recognitionDate(asset: Asset): string | undefined {
  if (hasTakeOnBalances(asset)) return dateOf(asset.takeOnDate);
  return dateOf(asset.purchaseDate) ?? dateOf(asset.takeOnDate);
}

export function isRecognisedBy(asset: Asset, date: string): boolean {
  const recognised = recognitionDate(asset);
  return recognised !== undefined && recognised <= date;
}

export function isHeldAt(asset: Asset, date: string): boolean {
  if (!isRecognisedBy(asset, date)) return false;
  if (!asset.disposed) return true;
  const disposal = dateOf(asset.disposalDate);
  return disposal !== undefined && disposal > date;
}

export interface EstimateChange {
  date: string;
  carryingAmount: number;
  residualValue: number;
  remainingLife: number;
}

export function estimateChangeOf(asset: Asset): EstimateChange | undefined {
  const date = dateOf(asset.estimateChangeDate);
  if (date === undefined) return undefined;
  return {
    date,
    carryingAmount: asset.estimateChangeCarryingAmount ?? 0,
    residualValue: asset.estimateChangeResidualValue ?? 0,
    remainingLife: asset.estimateChangeUsefulLifeRemaining ?? 1,
  };
}

/** Work in progress, or available for use only after today (today in UTC). */
export function hasPendingAvailability(asset: Asset, now: Date = new Date()): boolean {
  if (isWipStatus(asset)) return true;
  const available = dateOf(asset.availableForUseDate);
  return available !== undefined && available > now.toISOString().slice(0, 10);
}

export type TaxStatus = 'supplied' | 'no_allowance' | 'unconfirmed' | 'deferral_excluded' | 'not_applicable';

export const TAX_STATUS_LABELS: Readonly<Record<TaxStatus, string>> = {
  supplied: 'Tax supplied',
  no_allowance: 'No allowance',
  unconfirmed: 'Needs tax info',
  deferral_excluded: 'Excluded by election',
  not_applicable: 'Not yet applicable',
};

/** Section 12C whose new-or-used condition was never answered: its profile is unknown. */
export function awaitsS12cCondition(asset: Asset): boolean {
  return treatmentKeyOf(asset.taxTreatment) === '7' && asset.s12cNewOrUnused === undefined;
}

export function taxStatusOf(asset: Asset): TaxStatus {
  if (isWorkInProgress(asset)) return 'not_applicable';
  if (!attractsTax(asset.assetClass)) return 'no_allowance';
  if (asset.taxDeferralExcluded) return 'deferral_excluded';
  if (asset.taxUnconfirmed) return 'unconfirmed';
  if (asset.noAllowanceDeclared) return 'no_allowance';
  if (!isCurrentTreatment(asset.taxTreatment)) return 'unconfirmed';
  if (awaitsS12cCondition(asset)) return 'unconfirmed';
  if (dateOf(asset.takeOnDate) !== undefined && asset.takeOnAccTaxAllowances === undefined) return 'unconfirmed';
  return 'supplied';
}

export function taxStatusCounts(assets: readonly Asset[]): Record<TaxStatus, number> {
  const counts: Record<TaxStatus, number> = {
    supplied: 0,
    no_allowance: 0,
    unconfirmed: 0,
    deferral_excluded: 0,
    not_applicable: 0,
  };
  for (const asset of assets) if (!asset.disposed) counts[taxStatusOf(asset)]++;
  return counts;
}

export const SUPERSEDED_LEASEHOLD_REASON =
  'Tax treatment recorded as the superseded Section 11(f) label. Select Section 11(g) at lease term on this asset to resolve.';

export const S12C_CONDITION_REASON = 'Section 12C new-or-used condition not answered';

export function unconfirmedTaxReason(asset: Asset): string {
  if (asset.taxUnconfirmed) return 'Tax treatment marked as unconfirmed';
  if (asset.taxTreatment === SUPERSEDED_LEASEHOLD_TREATMENT) return SUPERSEDED_LEASEHOLD_REASON;
  if (awaitsS12cCondition(asset)) return S12C_CONDITION_REASON;
  if (dateOf(asset.takeOnDate) !== undefined && asset.takeOnAccTaxAllowances === undefined && asset.taxTreatment) {
    return 'Take-on accumulated tax allowances not provided';
  }
  if (originOf(asset) === 'imported') return 'Imported asset missing tax information';
  return 'No tax treatment captured';
}

// Patches the screens apply through the store.
export function declareNoAllowance(asset: Asset): Asset {
  const { taxUnconfirmed: _u, taxTreatment: _t, taxPeriod: _p, s12cNewOrUnused: _s, ...rest } = asset;
  return { ...rest, noAllowanceDeclared: true };
}

export function clearNoAllowance(asset: Asset): Asset {
  const { noAllowanceDeclared: _n, ...rest } = asset;
  return rest;
}

export function chooseTreatment(asset: Asset, treatment: string): Asset {
  const { taxUnconfirmed: _u, noAllowanceDeclared: _n, s12cNewOrUnused, ...rest } = asset;
  const next: Asset = { ...rest, taxTreatment: treatment };
  if (treatmentKeyOf(treatment) === '7' && s12cNewOrUnused !== undefined) next.s12cNewOrUnused = s12cNewOrUnused;
  return next;
}

/** Sets a flag true, or removes it: such flags are never stored as false. */
export function withFlag<K extends 'taxDeferralExcluded' | 'depreciationCompleteAtTakeOn'>(
  asset: Asset,
  flag: K,
  on: boolean,
): Asset {
  const next: Asset = { ...asset };
  if (on) next[flag] = true;
  else delete next[flag];
  return next;
}
