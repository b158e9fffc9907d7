// The property, plant and equipment note: the carrying value reconciliation of one
// financial year, a row per asset class.
import { bookDepreciationToDate, bookDepreciationToFyEnd, type Convention } from '../engine/bookDepreciation.ts';
import { fyEndDate, isInFinancialYear } from '../engine/fiscalYear.ts';
import { ASSET_CLASS_ORDER, depreciates } from '../model/assetClasses.ts';
import { capitalisationDate, dateOf, isCapitalisedFromWip, isTakeOnAsset, isWorkInProgress, recognitionDate, type Asset } from '../model/asset.ts';
import { roundToCents } from '@tolvar/web/money.ts';

export interface PpeNoteAmounts {
  openGross: number;
  openAccum: number;
  openNBV: number;
  adds: number;
  dispNBV: number;
  depCharge: number;
  closeGross: number;
  closeAccum: number;
  closeNBV: number;
}

export interface PpeNoteRow extends PpeNoteAmounts {
  className: string;
}

export interface PpeNote {
  rows: PpeNoteRow[];
  totals: PpeNoteAmounts;
}

export const PPE_AMOUNT_KEYS: readonly (keyof PpeNoteAmounts)[] = [
  'openGross',
  'openAccum',
  'openNBV',
  'adds',
  'dispNBV',
  'depCharge',
  'closeGross',
  'closeAccum',
  'closeNBV',
];

const disposedBy = (asset: Asset, date: string) => asset.disposed === true && (dateOf(asset.disposalDate) ?? '') !== '' && asset.disposalDate! <= date;

function takeOnAccumulated(asset: Asset): number {
  if (asset.takeOnAccDepreciation !== undefined) return asset.takeOnAccDepreciation;
  return (asset.cost ?? 0) - (asset.takeOnCarryingAmount ?? asset.cost ?? 0);
}

function classNames(assets: readonly Asset[]): string[] {
  const present = new Set(assets.map((a) => a.assetClass));
  const others = [...present].filter((name) => !ASSET_CLASS_ORDER.includes(name)).sort();
  return [...ASSET_CLASS_ORDER, ...others];
}

function classRow(className: string, assets: readonly Asset[], fyEndMonth: number, year: number, convention: Convention): PpeNoteRow {
  const priorEnd = fyEndDate(year - 1, fyEndMonth);
  const end = fyEndDate(year, fyEndMonth);
  const depreciating = depreciates(className);
  const accumulatedAt = (asset: Asset, y: number) => (depreciating ? bookDepreciationToFyEnd(asset, fyEndMonth, y, convention) : 0);
  const accumulatedTo = (asset: Asset, date: string) => (depreciating ? bookDepreciationToDate(asset, date, fyEndMonth, convention) : 0);
  let openGross = 0;
  let openAccum = 0;
  let closeGross = 0;
  let closeAccum = 0;
  let adds = 0;
  let disposedCost = 0;
  let disposedAccum = 0;
  for (const asset of assets) {
    const cost = asset.cost!;
    const basis = recognitionDate(asset)!;
    const takenOnInYear = isTakeOnAsset(asset) && asset.takeOnDate! > priorEnd && asset.takeOnDate! <= end;
    const opening = takenOnInYear ? !disposedBy(asset, asset.takeOnDate!) : basis <= priorEnd && !disposedBy(asset, priorEnd);
    if (opening) {
      openGross += cost;
      openAccum += takenOnInYear ? takeOnAccumulated(asset) : accumulatedAt(asset, year - 1);
    }
    if (basis <= end && !disposedBy(asset, end)) {
      closeGross += cost;
      closeAccum += accumulatedAt(asset, year);
    }
    const added = isCapitalisedFromWip(asset)
      ? isInFinancialYear(capitalisationDate(asset), year, fyEndMonth)
      : !isTakeOnAsset(asset) && isInFinancialYear(asset.purchaseDate, year, fyEndMonth);
    if (added) adds += cost;
    if (asset.disposed && isInFinancialYear(asset.disposalDate, year, fyEndMonth)) {
      disposedCost += cost;
      disposedAccum += accumulatedTo(asset, asset.disposalDate!);
    }
  }
  const row: PpeNoteRow = {
    className,
    openGross: roundToCents(openGross),
    openAccum: roundToCents(openAccum),
    openNBV: roundToCents(openGross - openAccum),
    adds: roundToCents(adds),
    dispNBV: roundToCents(disposedCost - disposedAccum),
    depCharge: roundToCents(closeAccum - openAccum + disposedAccum),
    closeGross: roundToCents(closeGross),
    closeAccum: roundToCents(closeAccum),
    closeNBV: roundToCents(closeGross - closeAccum),
  };
  return row;
}

const isBlank = (row: PpeNoteAmounts) => PPE_AMOUNT_KEYS.every((key) => row[key] === 0);

export function buildPpeNote(assets: readonly Asset[], fyEndMonth: number, year: number, convention: Convention = 'Monthly'): PpeNote {
  const eligible = assets.filter((a) => typeof a.cost === 'number' && recognitionDate(a) !== undefined && !isWorkInProgress(a));
  const rows: PpeNoteRow[] = [];
  for (const className of classNames(eligible)) {
    const members = eligible.filter((a) => a.assetClass === className);
    if (members.length === 0) continue;
    const row = classRow(className, members, fyEndMonth, year, convention);
    if (!isBlank(row)) rows.push(row);
  }
  const totals = Object.fromEntries(PPE_AMOUNT_KEYS.map((key) => [key, roundToCents(rows.reduce((sum, row) => sum + row[key], 0))])) as unknown as PpeNoteAmounts;
  return { rows, totals };
}
