// The depreciation schedule of one financial year: a row per asset in the year,
// grouped by class in the register's class order, with subtotals and grand totals.
import { capitalisationDate, isCapitalisedFromWip, isHeldAt, isRecognisedBy, isTakeOnAsset, isWipStatus, type Asset } from '../model/asset.ts';
import { ASSET_CLASS_ORDER, depreciates } from '../model/assetClasses.ts';
import { bookDepreciationToDate, bookDepreciationToFyEnd, type Convention } from './bookDepreciation.ts';
import { fyEndDate, fyStartDate, isInFinancialYear } from './fiscalYear.ts';
import { cents } from './rounding.ts';

export interface ScheduleAmounts {
  originalCost: number;
  openingAccumDep: number;
  openingCarryingValue: number;
  additions: number;
  currentYearDepreciation: number;
  closingAccumDep: number;
  closingCarryingValue: number;
}

export interface ScheduleRow extends ScheduleAmounts {
  code: string;
  name: string;
  assetClass: string;
  disposedInFy: boolean;
}

export interface ScheduleGroup {
  assetClass: string;
  rows: ScheduleRow[];
  subtotals: ScheduleAmounts;
}

export interface DepreciationSchedule {
  year: number;
  groups: ScheduleGroup[];
  totals: ScheduleAmounts;
}

export const OTHER_CLASS_GROUP = 'Other';

const AMOUNT_KEYS: readonly (keyof ScheduleAmounts)[] = [
  'originalCost',
  'openingAccumDep',
  'openingCarryingValue',
  'additions',
  'currentYearDepreciation',
  'closingAccumDep',
  'closingCarryingValue',
];

const zeroAmounts = (): ScheduleAmounts => ({
  originalCost: 0,
  openingAccumDep: 0,
  openingCarryingValue: 0,
  additions: 0,
  currentYearDepreciation: 0,
  closingAccumDep: 0,
  closingCarryingValue: 0,
});

function addInto(sum: ScheduleAmounts, amounts: ScheduleAmounts): void {
  for (const key of AMOUNT_KEYS) sum[key] = cents(sum[key] + amounts[key]);
}

/** Recognised by the end of Y and not disposed by the end of Y − 1. */
export function isInYear(asset: Asset, fyEndMonth: number, year: number): boolean {
  if (!isRecognisedBy(asset, fyEndDate(year, fyEndMonth))) return false;
  return !asset.disposalDate || asset.disposalDate > fyEndDate(year - 1, fyEndMonth);
}

/** Whether the asset entered the register in year Y: capitalised from work in
 * progress on a date in Y, or purchased in Y; a take-on asset never. */
export function isAdditionInYear(asset: Asset, fyEndMonth: number, year: number, entryDate: string | undefined): boolean {
  if (isCapitalisedFromWip(asset)) return isInFinancialYear(capitalisationDate(asset), year, fyEndMonth);
  if (isTakeOnAsset(asset)) return false;
  return isInFinancialYear(entryDate, year, fyEndMonth);
}

export function scheduleRow(asset: Asset, fyEndMonth: number, year: number, convention: Convention): ScheduleRow {
  const cost = asset.cost ?? 0;
  const depreciating = depreciates(asset.assetClass);
  const takenOnInYear = isTakeOnAsset(asset) && isInFinancialYear(asset.takeOnDate, year, fyEndMonth);
  const disposedInFy = asset.disposed === true && isInFinancialYear(asset.disposalDate, year, fyEndMonth);
  const accumulatedAt = (y: number) => (depreciating ? bookDepreciationToFyEnd(asset, fyEndMonth, y, convention) : 0);

  const openingAccumDep = cents(takenOnInYear ? (asset.takeOnAccDepreciation ?? 0) : accumulatedAt(year - 1));
  let openingCarryingValue = 0;
  if (takenOnInYear) openingCarryingValue = asset.takeOnCarryingAmount ?? cost - openingAccumDep;
  else if (isHeldAt(asset, fyEndDate(year - 1, fyEndMonth))) openingCarryingValue = cost - openingAccumDep;
  const accumulatedAtEnd = cents(
    disposedInFy
      ? depreciating
        ? bookDepreciationToDate(asset, asset.disposalDate!, fyEndMonth, convention)
        : 0
      : accumulatedAt(year),
  );
  return {
    code: asset.code,
    name: asset.name,
    assetClass: asset.assetClass,
    originalCost: cost,
    openingAccumDep,
    openingCarryingValue: cents(openingCarryingValue),
    additions: isAdditionInYear(asset, fyEndMonth, year, asset.purchaseDate) ? cost : 0,
    currentYearDepreciation: cents(accumulatedAtEnd - openingAccumDep),
    closingAccumDep: disposedInFy ? 0 : accumulatedAtEnd,
    closingCarryingValue: disposedInFy ? 0 : cents(cost - accumulatedAtEnd),
    disposedInFy,
  };
}

const byCode = (a: { code: string }, b: { code: string }) => String(a.code).localeCompare(String(b.code));

/** The assets in the year's schedule: not WIP status, with a cost, in the year. */
export function scheduleAssets(assets: readonly Asset[], fyEndMonth: number, year: number): Asset[] {
  return assets.filter((a) => !isWipStatus(a) && typeof a.cost === 'number' && isInYear(a, fyEndMonth, year));
}

export function buildDepreciationSchedule(
  assets: readonly Asset[],
  fyEndMonth: number,
  year: number,
  convention: Convention = 'Monthly',
): DepreciationSchedule {
  const byClass = new Map<string, ScheduleRow[]>();
  for (const asset of scheduleAssets(assets, fyEndMonth, year)) {
    const group = ASSET_CLASS_ORDER.includes(asset.assetClass) ? asset.assetClass : OTHER_CLASS_GROUP;
    const rows = byClass.get(group) ?? [];
    rows.push(scheduleRow(asset, fyEndMonth, year, convention));
    byClass.set(group, rows);
  }
  const groups: ScheduleGroup[] = [];
  const totals = zeroAmounts();
  for (const assetClass of [...ASSET_CLASS_ORDER, OTHER_CLASS_GROUP]) {
    const rows = byClass.get(assetClass);
    if (!rows) continue;
    rows.sort(byCode);
    const subtotals = zeroAmounts();
    for (const row of rows) addInto(subtotals, row);
    addInto(totals, subtotals);
    groups.push({ assetClass, rows, subtotals });
  }
  return { year, groups, totals };
}

/** The schedule's rows as the export sheet lists them. */
export function depreciationScheduleSheetRows(schedule: DepreciationSchedule): Record<string, string | number>[] {
  return schedule.groups.flatMap((group) =>
    group.rows.map((row) => ({
      'Asset Class': row.assetClass,
      'Asset Code': row.code,
      'Asset Name': row.name,
      'Original Cost': row.originalCost,
      'Opening Accumulated Depreciation': row.openingAccumDep,
      'Opening Carrying Value': row.openingCarryingValue,
      Additions: row.additions,
      'Current Year Depreciation': row.currentYearDepreciation,
      'Closing Accumulated Depreciation': row.closingAccumDep,
      'Closing Carrying Value': row.closingCarryingValue,
      'Disposed in FY': row.disposedInFy ? 'Yes' : 'No',
    })),
  );
}

export interface YearMovements {
  start: string;
  end: string;
  purchasedByClass: Record<string, Asset[]>;
  disposedInFy: Asset[];
}

/** The purchases (not take-ons) and disposals of a financial year. */
export function yearMovements(assets: readonly Asset[], year: number, fyEndMonth: number): YearMovements {
  const purchasedByClass: Record<string, Asset[]> = {};
  const disposedInFy: Asset[] = [];
  for (const asset of assets) {
    if (!isTakeOnAsset(asset)) {
      const entry = isCapitalisedFromWip(asset) ? capitalisationDate(asset) : asset.purchaseDate;
      if (isInFinancialYear(entry, year, fyEndMonth)) {
        const name = asset.assetClass?.trim() ? asset.assetClass : 'Unknown';
        (purchasedByClass[name] ??= []).push(asset);
      }
    }
    if (
      asset.disposed &&
      isInFinancialYear(asset.disposalDate, year, fyEndMonth) &&
      isRecognisedBy(asset, asset.disposalDate!)
    ) {
      disposedInFy.push(asset);
    }
  }
  return { start: fyStartDate(year, fyEndMonth), end: fyEndDate(year, fyEndMonth), purchasedByClass, disposedInFy };
}
