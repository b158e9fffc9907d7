// The dashboard's figures: the position at a year end or at today, the year's
// additions, disposals and their results, the replacement risk, and the slices of the
// cost-by-class chart.
import { bookDepreciationToFyEnd, carryingAmountAtDate, carryingAmountAtFyEnd, type Convention } from '../engine/bookDepreciation.ts';
import { disposalBookResult } from '../engine/disposal.ts';
import { isAdditionInYear } from '../engine/depreciationSchedule.ts';
import { fyEndDate, isInFinancialYear } from '../engine/fiscalYear.ts';
import { ASSET_CLASS_ORDER, classDefinition, depreciates } from '../model/assetClasses.ts';
import { depreciationStartDate, isHeldAt, isWorkInProgress, type Asset } from '../model/asset.ts';
import { roundToCents } from '@tolvar/web/money.ts';

export interface ClassAmount {
  assetClass: string;
  amount: number;
}

export interface PositionFigures {
  totalActiveAssets: number;
  activeNonWipAssetCost: number;
  activeNonWipCarryingAmount: number;
  wipAssetCount: number;
  wipCost: number;
  wipCarryingAmount: number;
  totalPpeCarryingAmount: number;
}

export interface DashboardPosition extends PositionFigures {
  totalCarryingValue: number;
  totalHistoricalCost: number;
  currentYearAdditions: number;
  costByClass: ClassAmount[];
  cashFlowFromProceeds: number;
  netProfitLossOnDisposal: number;
  additionsByClass: ClassAmount[];
  disposalsByClass: ClassAmount[];
  fullyDepreciatedCount: number;
  fullyDepreciatedCost: number;
  over80DepreciatedCount: number;
  over80DepreciatedCost: number;
}

function byClass(totals: Map<string, number>, keepZero = true): ClassAmount[] {
  const known = ASSET_CLASS_ORDER.filter((name) => totals.has(name));
  const others = [...totals.keys()].filter((name) => !ASSET_CLASS_ORDER.includes(name)).sort();
  return [...known, ...others].map((assetClass) => ({ assetClass, amount: roundToCents(totals.get(assetClass)!) })).filter((row) => keepZero || row.amount !== 0);
}

const add = (map: Map<string, number>, key: string, amount: number) => map.set(key, (map.get(key) ?? 0) + amount);

function position(held: readonly Asset[], carrying: (asset: Asset) => number | null): PositionFigures {
  let count = 0;
  let cost = 0;
  let carried = 0;
  let wipCount = 0;
  let wipCost = 0;
  for (const asset of held) {
    const amount = asset.cost!;
    if (isWorkInProgress(asset)) {
      wipCount++;
      wipCost += amount;
      continue;
    }
    count++;
    cost += amount;
    carried += carrying(asset) ?? amount;
  }
  const active = roundToCents(carried);
  const wip = roundToCents(wipCost);
  return {
    totalActiveAssets: count,
    activeNonWipAssetCost: roundToCents(cost),
    activeNonWipCarryingAmount: active,
    wipAssetCount: wipCount,
    wipCost: wip,
    wipCarryingAmount: wip,
    totalPpeCarryingAmount: roundToCents(active + wip),
  };
}

const hasCost = (asset: Asset) => typeof asset.cost === 'number';

function engineCarrying(asset: Asset, amount: () => number): number | null {
  if (!classDefinition(asset.assetClass) || !depreciates(asset.assetClass) || !depreciationStartDate(asset)) return null;
  return amount();
}

export function dashboardPosition(assets: readonly Asset[], fyEndMonth: number, year: number, convention: Convention): DashboardPosition {
  const end = fyEndDate(year, fyEndMonth);
  const held = assets.filter((a) => hasCost(a) && isHeldAt(a, end));
  const carrying = (a: Asset) => engineCarrying(a, () => carryingAmountAtFyEnd(a, fyEndMonth, year, convention));
  const figures = position(held, carrying);
  const costs = new Map<string, number>();
  const additions = new Map<string, number>();
  const disposals = new Map<string, number>();
  let additionsTotal = 0;
  let proceeds = 0;
  let result = 0;
  let fullyCount = 0;
  let fullyCost = 0;
  let over80Count = 0;
  let over80Cost = 0;
  for (const asset of held) {
    if (isWorkInProgress(asset)) continue;
    add(costs, asset.assetClass, asset.cost!);
    if (depreciates(asset.assetClass) && classDefinition(asset.assetClass)) {
      const amount = carrying(asset) ?? asset.cost!;
      if (amount <= 0) {
        fullyCount++;
        fullyCost += asset.cost!;
      } else if (asset.cost! > 0 && bookDepreciationToFyEnd(asset, fyEndMonth, year, convention) >= 0.8 * asset.cost!) {
        over80Count++;
        over80Cost += asset.cost!;
      }
    }
  }
  for (const asset of assets) {
    if (!hasCost(asset) || isWorkInProgress(asset)) continue;
    if (isAdditionInYear(asset, fyEndMonth, year, asset.purchaseDate)) {
      additionsTotal += asset.cost!;
      add(additions, asset.assetClass, asset.cost!);
    }
    if (asset.disposed && isInFinancialYear(asset.disposalDate, year, fyEndMonth)) {
      proceeds += asset.proceeds ?? 0;
      result += disposalBookResult(asset, asset.disposalDate!, asset.proceeds ?? 0, fyEndMonth, convention).profitLoss;
      add(disposals, asset.assetClass, asset.cost!);
    }
  }
  return {
    ...figures,
    totalCarryingValue: figures.totalPpeCarryingAmount,
    totalHistoricalCost: figures.activeNonWipAssetCost,
    currentYearAdditions: roundToCents(additionsTotal),
    costByClass: byClass(costs),
    cashFlowFromProceeds: roundToCents(proceeds),
    netProfitLossOnDisposal: roundToCents(result),
    additionsByClass: byClass(additions, false),
    disposalsByClass: byClass(disposals, false),
    fullyDepreciatedCount: fullyCount,
    fullyDepreciatedCost: roundToCents(fullyCost),
    over80DepreciatedCount: over80Count,
    over80DepreciatedCost: roundToCents(over80Cost),
  };
}

export function positionAsOf(assets: readonly Asset[], today: string, fyEndMonth: number, convention: Convention): PositionFigures {
  const held = assets.filter((a) => hasCost(a) && isHeldAt(a, today));
  return position(held, (a) => engineCarrying(a, () => carryingAmountAtDate(a, today, fyEndMonth, convention)));
}

export interface Slice {
  name: string;
  value: number;
}

/** At most six slices: the largest classes, and the rest as "Smaller classes (n)". */
export function costByClassSlices(rows: readonly ClassAmount[]): Slice[] {
  const sorted = [...rows].sort((a, b) => b.amount - a.amount);
  const total = sorted.reduce((sum, r) => sum + r.amount, 0);
  let k = sorted.length;
  if (total > 0) {
    const firstSmall = sorted.findIndex((r) => r.amount / total < 0.02);
    if (firstSmall >= 0) k = firstSmall;
  }
  k = Math.min(k, 5);
  if (sorted.length - k <= 1) return sorted.slice(0, 6).map((r) => ({ name: r.assetClass, value: r.amount }));
  const rest = sorted.slice(k);
  return [
    ...sorted.slice(0, k).map((r) => ({ name: r.assetClass, value: r.amount })),
    { name: `Smaller classes (${rest.length})`, value: roundToCents(rest.reduce((sum, r) => sum + r.amount, 0)) },
  ];
}
