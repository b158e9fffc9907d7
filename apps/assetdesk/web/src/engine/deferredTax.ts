// Deferred tax (IAS 12) asset by asset and by class, withheld while any participating
// asset has no confirmed tax position. Carrying amounts here always follow the Monthly
// convention, whatever the register's.
import { isHeldAt, isWipStatus, isWorkInProgress, taxStatusOf, unconfirmedTaxReason, type Asset } from '../model/asset.ts';
import { isCurrentTreatment, orderClassNames } from '../model/assetClasses.ts';
import { carryingAmountAtFyEnd } from './bookDepreciation.ts';
import { isInYear } from './depreciationSchedule.ts';
import { fyEndDate } from './fiscalYear.ts';
import { cents } from './rounding.ts';
import { taxValueAtFyEnd } from './taxAllowances.ts';

export const DEFAULT_TAX_RATE = 27;

export type DeferredTaxLabel = 'liability' | 'asset' | 'none';

export interface AssetDeferredTax {
  cost: number;
  carrying: number;
  taxValue: number;
  tempDiff: number;
  taxRate: number;
  deferredTax: number;
  label: DeferredTaxLabel;
}

export interface DeferredTaxClassRow {
  assetClass: string;
  openingBalance: number;
  movement: number;
  closingBalance: number;
  deferredTaxLiability: number;
  deferredTaxAsset: number;
}

export interface DeferredTaxTotals {
  openingBalance: number;
  movement: number;
  closingBalance: number;
  deferredTaxLiability: number;
  deferredTaxAsset: number;
  netPosition: number;
  netLabel: DeferredTaxLabel;
}

export interface DeferredTaxOffender {
  code: string;
  name: string;
  assetClass: string;
  carryingAmount: number;
  reason: string;
}

export interface DeferredTaxGate {
  blocked: boolean;
  offenders: DeferredTaxOffender[];
  election: { electedOn: string; excludedCount: number } | null;
}

export interface DeferredTaxYear {
  taxRate: number;
  rows: DeferredTaxClassRow[];
  totals: DeferredTaxTotals;
  missingTaxInfoRows: DeferredTaxOffender[];
  gate: DeferredTaxGate;
}

export type DeferredTaxScope = 'participating' | 'no_allowance' | 'excluded_at_take_on' | 'out_of_scope';

/** The register's rate, else 27 %. */
export function effectiveTaxRate(rate: unknown): number {
  return typeof rate === 'number' && Number.isFinite(rate) ? rate : DEFAULT_TAX_RATE;
}

const labelOf = (amount: number): DeferredTaxLabel => (amount > 0 ? 'liability' : amount < 0 ? 'asset' : 'none');

export function deferredTaxForAsset(asset: Asset, fyEndMonth: number, year: number, rate: unknown): AssetDeferredTax {
  const taxRate = effectiveTaxRate(rate);
  if (isWorkInProgress(asset) || !isHeldAt(asset, fyEndDate(year, fyEndMonth))) {
    return { cost: 0, carrying: 0, taxValue: 0, tempDiff: 0, taxRate, deferredTax: 0, label: 'none' };
  }
  const carrying = carryingAmountAtFyEnd(asset, fyEndMonth, year, 'Monthly');
  const taxValue = taxValueAtFyEnd(asset, fyEndMonth, year);
  const permanent = asset.noAllowanceDeclared === true || !isCurrentTreatment(asset.taxTreatment);
  const tempDiff = permanent ? 0 : cents(carrying - taxValue);
  const deferredTax = cents((tempDiff * taxRate) / 100);
  return { cost: asset.cost ?? 0, carrying, taxValue, tempDiff, taxRate, deferredTax, label: labelOf(deferredTax) };
}

/** The screens' form of the per-asset figures. */
export function deferredTaxView(asset: Asset, fyEndMonth: number, year: number, rate: unknown) {
  const d = deferredTaxForAsset(asset, fyEndMonth, year, rate);
  return {
    carryingAmount: cents(d.carrying),
    taxBase: cents(d.taxValue),
    temporaryDifference: cents(d.tempDiff),
    deferredTax: cents(d.deferredTax),
    kind: d.label,
  };
}

function inScope(asset: Asset, fyEndMonth: number, year: number): boolean {
  return !isWipStatus(asset) && typeof asset.cost === 'number' && isInYear(asset, fyEndMonth, year);
}

function participates(asset: Asset, fyEndMonth: number, year: number): boolean {
  return inScope(asset, fyEndMonth, year) && asset.taxDeferralExcluded !== true;
}

export function deferredTaxScope(asset: Asset, fyEndMonth: number, year: number): DeferredTaxScope {
  if (!asset.assetClass || !inScope(asset, fyEndMonth, year) || !isHeldAt(asset, fyEndDate(year, fyEndMonth))) return 'out_of_scope';
  switch (taxStatusOf(asset)) {
    case 'deferral_excluded':
      return 'excluded_at_take_on';
    case 'no_allowance':
      return 'no_allowance';
    case 'supplied':
      return 'participating';
    default:
      return 'out_of_scope';
  }
}

export function deferredTaxGate(assets: readonly Asset[], fyEndMonth: number, year: number, electedOn: string | null | undefined): DeferredTaxGate {
  const offenders = assets
    .filter((a) => participates(a, fyEndMonth, year) && taxStatusOf(a) === 'unconfirmed')
    .map((a) => ({
      code: a.code,
      name: a.name,
      assetClass: a.assetClass,
      carryingAmount: carryingAmountAtFyEnd(a, fyEndMonth, year, 'Monthly'),
      reason: unconfirmedTaxReason(a),
    }));
  return {
    blocked: offenders.length > 0,
    offenders,
    election: electedOn
      ? { electedOn, excludedCount: assets.filter((a) => !a.disposed && a.taxDeferralExcluded === true).length }
      : null,
  };
}

const emptyTotals = (): DeferredTaxTotals => ({
  openingBalance: 0,
  movement: 0,
  closingBalance: 0,
  deferredTaxLiability: 0,
  deferredTaxAsset: 0,
  netPosition: 0,
  netLabel: 'none',
});

export function deferredTaxForYear(
  assets: readonly Asset[],
  fyEndMonth: number,
  year: number,
  taxRate: unknown,
  electedOn?: string | null,
): DeferredTaxYear {
  const rate = effectiveTaxRate(taxRate);
  const gate = deferredTaxGate(assets, fyEndMonth, year, electedOn);
  if (gate.blocked) return { taxRate: rate, rows: [], totals: emptyTotals(), missingTaxInfoRows: gate.offenders, gate };

  const byClass = new Map<string, DeferredTaxClassRow>();
  for (const asset of assets) {
    if (!participates(asset, fyEndMonth, year)) continue;
    const opening = deferredTaxForAsset(asset, fyEndMonth, year - 1, rate).deferredTax;
    const closing = deferredTaxForAsset(asset, fyEndMonth, year, rate).deferredTax;
    const row = byClass.get(asset.assetClass) ?? {
      assetClass: asset.assetClass,
      openingBalance: 0,
      movement: 0,
      closingBalance: 0,
      deferredTaxLiability: 0,
      deferredTaxAsset: 0,
    };
    row.openingBalance = cents(row.openingBalance + opening);
    row.closingBalance = cents(row.closingBalance + closing);
    if (closing > 0) row.deferredTaxLiability = cents(row.deferredTaxLiability + closing);
    if (closing < 0) row.deferredTaxAsset = cents(row.deferredTaxAsset - closing);
    byClass.set(asset.assetClass, row);
  }
  const rows = orderClassNames([...byClass.keys()]).map((name) => {
    const row = byClass.get(name)!;
    return { ...row, movement: cents(row.closingBalance - row.openingBalance) };
  });
  const totals = emptyTotals();
  for (const row of rows) {
    totals.openingBalance = cents(totals.openingBalance + row.openingBalance);
    totals.closingBalance = cents(totals.closingBalance + row.closingBalance);
    totals.deferredTaxLiability = cents(totals.deferredTaxLiability + row.deferredTaxLiability);
    totals.deferredTaxAsset = cents(totals.deferredTaxAsset + row.deferredTaxAsset);
  }
  totals.movement = cents(totals.closingBalance - totals.openingBalance);
  totals.netPosition = totals.closingBalance;
  totals.netLabel = labelOf(totals.netPosition);
  return { taxRate: rate, rows, totals, missingTaxInfoRows: gate.offenders, gate };
}

export function deferredTaxSummary(result: DeferredTaxYear) {
  return {
    taxRate: result.taxRate,
    deferredTaxLiability: result.totals.deferredTaxLiability,
    deferredTaxAsset: result.totals.deferredTaxAsset,
    netPosition: result.totals.netPosition,
    netLabel: result.totals.netLabel,
    gate: result.gate,
  };
}

export const DEFERRED_TAX_BLOCKED_HEADING = 'Deferred tax is not available yet';
export const DEFERRED_TAX_BLOCKED_EXPLANATION =
  'Some assets have no confirmed tax position, so a deferred tax figure would be incomplete without saying so. Tolvar will not show a number it cannot stand behind. Resolve the assets below — or record a take-on deferral election — and deferred tax becomes available immediately.';

export function electionNote(election: { electedOn: string; excludedCount: number }): string {
  const n = election.excludedCount;
  return `Take-on assets excluded from tax by user election on ${election.electedOn} (${n} asset${n === 1 ? '' : 's'}).`;
}
