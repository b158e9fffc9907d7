// The disposals schedule of one financial year: a row per disposal with its book and
// tax outcomes, as the disposal presentation computes them, and the schedule's totals.
import type { Convention } from '../engine/bookDepreciation.ts';
import { yearMovements } from '../engine/depreciationSchedule.ts';
import { presentDisposal } from '../engine/disposal.ts';
import type { Asset } from '../model/asset.ts';
import { roundToCents } from '@tolvar/web/money.ts';

export const DISPOSAL_TYPE_LABELS: Readonly<Record<string, string>> = {
  sold: 'Sold',
  scrapped: 'Scrapped',
  written_off: 'Written off',
  stolen: 'Stolen',
  other: 'Other',
};

export interface DisposalRow {
  assetReference: string;
  description: string;
  assetClass: string;
  purchaseDate: string;
  availableForUseDate: string;
  disposalDate: string;
  disposalTypeCode: string;
  disposalType: string;
  disposalReason: string;
  buyerReference: string;
  originalCost: number;
  priorAccumulatedDepreciation: number;
  currentYearDepreciation: number;
  accumulatedDepreciationBeforeDisposal: number;
  carryingAmountBeforeDisposal: number;
  proceeds: number;
  bookGain: number;
  bookLoss: number;
  taxTreatment: string;
  taxCost: number;
  priorAccumulatedAllowances: number;
  currentYearAllowance: number;
  totalAccumulatedAllowances: number;
  taxValueBeforeDisposal: number;
  recoupment: number;
  scrappingAllowance: number;
  taxStatus: 'confirmed' | 'unconfirmed';
  journalReference: string;
}

export interface DisposalTotals {
  disposedCount: number;
  originalCostDisposed: number;
  carryingAmountDisposed: number;
  proceeds: number;
  grossGains: number;
  grossLosses: number;
  netGainLoss: number;
  recoupments: number;
  scrappingAllowances: number;
  unresolvedTaxCases: number;
}

export interface DisposalFilters {
  assetClass?: string;
  disposalTypeCode?: string;
  taxStatus?: 'confirmed' | 'unconfirmed';
}

function disposalRow(asset: Asset, fyEndMonth: number, convention: Convention): DisposalRow {
  const proceeds = asset.proceeds ?? 0;
  const shown = presentDisposal(asset, asset.disposalDate!, proceeds, fyEndMonth, convention);
  const typeCode = asset.disposalType ? String(asset.disposalType) : proceeds > 0 ? 'sold' : 'other';
  return {
    assetReference: asset.code,
    description: asset.name ?? '',
    assetClass: asset.assetClass ?? '',
    purchaseDate: asset.purchaseDate ?? '',
    availableForUseDate: asset.availableForUseDate ?? '',
    disposalDate: asset.disposalDate!,
    disposalTypeCode: typeCode,
    disposalType: DISPOSAL_TYPE_LABELS[typeCode] ?? typeCode,
    disposalReason: asset.disposalReason ?? '',
    buyerReference: asset.disposalBuyerReference ?? '',
    originalCost: shown.book.originalCost,
    priorAccumulatedDepreciation: shown.book.priorAccumulatedDepreciation,
    currentYearDepreciation: shown.book.currentPeriodDepreciation,
    accumulatedDepreciationBeforeDisposal: shown.book.totalAccumulatedDepreciation,
    carryingAmountBeforeDisposal: shown.book.carryingAmount,
    proceeds: shown.book.proceeds,
    bookGain: shown.book.gain,
    bookLoss: shown.book.loss,
    taxTreatment: shown.tax.treatment,
    taxCost: shown.tax.taxCost,
    priorAccumulatedAllowances: shown.tax.priorAccumulatedAllowances,
    currentYearAllowance: shown.tax.currentYearAllowance,
    totalAccumulatedAllowances: shown.tax.totalAccumulatedAllowances,
    taxValueBeforeDisposal: shown.tax.taxValueBeforeDisposal,
    recoupment: shown.tax.recoupment,
    scrappingAllowance: shown.tax.scrappingAllowance,
    taxStatus: shown.tax.status,
    journalReference: asset.disposalJournalReference ?? '',
  };
}

/** The year's disposals, the first per asset code and date, by date then reference. */
export function buildDisposalRows(assets: readonly Asset[], fyEndMonth: number, year: number, convention: Convention = 'Monthly'): DisposalRow[] {
  const seen = new Set<string>();
  const rows: DisposalRow[] = [];
  for (const asset of yearMovements(assets, year, fyEndMonth).disposedInFy) {
    const key = `${asset.code}\u0000${asset.disposalDate}`;
    if (seen.has(key)) continue;
    seen.add(key);
    rows.push(disposalRow(asset, fyEndMonth, convention));
  }
  return rows.sort((a, b) => (a.disposalDate < b.disposalDate ? -1 : a.disposalDate > b.disposalDate ? 1 : a.assetReference.localeCompare(b.assetReference)));
}

export function filterDisposalRows(rows: readonly DisposalRow[], filters: DisposalFilters): DisposalRow[] {
  return rows.filter(
    (row) =>
      (filters.assetClass === undefined || row.assetClass === filters.assetClass) &&
      (filters.disposalTypeCode === undefined || row.disposalTypeCode === filters.disposalTypeCode) &&
      (filters.taxStatus === undefined || row.taxStatus === filters.taxStatus),
  );
}

export function disposalTotals(rows: readonly DisposalRow[]): DisposalTotals {
  const sum = (pick: (row: DisposalRow) => number) => roundToCents(rows.reduce((total, row) => total + pick(row), 0));
  const grossGains = sum((r) => r.bookGain);
  const grossLosses = sum((r) => r.bookLoss);
  return {
    disposedCount: rows.length,
    originalCostDisposed: sum((r) => r.originalCost),
    carryingAmountDisposed: sum((r) => r.carryingAmountBeforeDisposal),
    proceeds: sum((r) => r.proceeds),
    grossGains,
    grossLosses,
    netGainLoss: roundToCents(grossGains - grossLosses),
    recoupments: sum((r) => r.recoupment),
    scrappingAllowances: sum((r) => r.scrappingAllowance),
    unresolvedTaxCases: rows.filter((r) => r.taxStatus === 'unconfirmed').length,
  };
}
