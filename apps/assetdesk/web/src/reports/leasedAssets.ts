// The assets held under a lease at a year end, at cost less accumulated depreciation.
import { bookDepreciationToFyEnd, type Convention } from '../engine/bookDepreciation.ts';
import { fyEndDate } from '../engine/fiscalYear.ts';
import { depreciates } from '../model/assetClasses.ts';
import { depreciationStartDate, isHeldAt, isWorkInProgress, type Asset } from '../model/asset.ts';
import { roundToCents } from '@tolvar/web/money.ts';

export interface LeasedAssetRow {
  code: string;
  name: string;
  cost: number;
  accumDepreciation: number;
  carryingValue: number;
}

export function buildLeasedAssets(assets: readonly Asset[], fyEndMonth: number, year: number, convention: Convention = 'Monthly'): LeasedAssetRow[] {
  const end = fyEndDate(year, fyEndMonth);
  return assets
    .filter((a) => a.isLeased === true && typeof a.cost === 'number' && !isWorkInProgress(a) && isHeldAt(a, end))
    .map((a) => {
      const depreciating = depreciates(a.assetClass) && depreciationStartDate(a) !== '';
      const accumDepreciation = depreciating ? roundToCents(bookDepreciationToFyEnd(a, fyEndMonth, year, convention)) : 0;
      return { code: a.code, name: a.name, cost: a.cost!, accumDepreciation, carryingValue: roundToCents(a.cost! - accumDepreciation) };
    })
    .sort((a, b) => a.code.localeCompare(b.code));
}

export function leasedTotals(rows: readonly LeasedAssetRow[]) {
  const sum = (key: 'cost' | 'accumDepreciation' | 'carryingValue') => roundToCents(rows.reduce((total, row) => total + row[key], 0));
  return { cost: sum('cost'), accumDepreciation: sum('accumDepreciation'), carryingValue: sum('carryingValue') };
}
