// The deferred tax schedule of one financial year, asset by asset: the assets that
// produce deferred tax, those with no allowance, and those excluded at take-on.
import { carryingAmountAtFyEnd } from '../engine/bookDepreciation.ts';
import { deferredTaxGate, deferredTaxScope, deferredTaxView, effectiveTaxRate, type DeferredTaxGate, type DeferredTaxOffender } from '../engine/deferredTax.ts';
import type { Asset } from '../model/asset.ts';
import { orderClassNames } from '../model/assetClasses.ts';
import { roundToCents } from '@tolvar/web/money.ts';

export const DEFERRED_TAX_EXPORT_BLOCKED = 'Deferred tax cannot be exported while assets have no confirmed tax position.';
export const NO_ALLOWANCE_EXPLANATION =
  'These assets attract no tax allowance by determination, so no deferred tax arises on them. There is nothing to reconcile externally — they do not appear in a wear-and-tear schedule.';
export const EXCLUDED_AT_TAKE_ON_EXPLANATION =
  'These take-on assets are excluded from deferred tax by your election. Their wear and tear is maintained outside Tolvar, so this is the list to reconcile against your existing schedule.';

export interface DeferredTaxRow {
  code: string;
  name: string;
  assetClass: string;
  accountingNbv: number;
  taxBase: number;
  temporaryDifference: number;
  deferredTaxBalance: number;
}

export interface NoAllowanceRow {
  code: string;
  name: string;
  assetClass: string;
  accountingNbv: number;
}

export interface ExcludedAtTakeOnRow extends NoAllowanceRow {
  cost: number;
  takeOnDate: string;
}

export interface DeferredTaxReport {
  taxRate: number;
  rows: DeferredTaxRow[];
  noAllowanceRows: NoAllowanceRow[];
  excludedAtTakeOnRows: ExcludedAtTakeOnRow[];
  missingTaxInfoRows: DeferredTaxOffender[];
  gate: DeferredTaxGate;
  totals: { accountingNbv: number; taxBase: number; temporaryDifference: number; deferredTaxBalance: number };
}

type DeferredTaxTotals = DeferredTaxReport['totals'];

/** The participating rows of one asset class, with the class's totals. */
export interface DeferredTaxClassGroup {
  assetClass: string;
  rows: DeferredTaxRow[];
  totals: DeferredTaxTotals;
}

const byCode = (a: { code: string }, b: { code: string }) => a.code.localeCompare(b.code);

export function buildDeferredTaxReport(
  assets: readonly Asset[],
  fyEndMonth: number,
  year: number,
  taxRate: unknown,
  electedOn?: string | null,
): DeferredTaxReport {
  const rate = effectiveTaxRate(taxRate);
  const gate = deferredTaxGate(assets, fyEndMonth, year, electedOn);
  const report: DeferredTaxReport = {
    taxRate: rate,
    rows: [],
    noAllowanceRows: [],
    excludedAtTakeOnRows: [],
    missingTaxInfoRows: gate.offenders,
    gate,
    totals: { accountingNbv: 0, taxBase: 0, temporaryDifference: 0, deferredTaxBalance: 0 },
  };
  if (gate.blocked) return report;
  for (const asset of assets) {
    const scope = deferredTaxScope(asset, fyEndMonth, year);
    if (scope === 'out_of_scope') continue;
    const accountingNbv = carryingAmountAtFyEnd(asset, fyEndMonth, year, 'Monthly');
    if (scope === 'no_allowance') {
      report.noAllowanceRows.push({ code: asset.code, name: asset.name, assetClass: asset.assetClass, accountingNbv });
    } else if (scope === 'excluded_at_take_on') {
      report.excludedAtTakeOnRows.push({
        code: asset.code,
        name: asset.name,
        assetClass: asset.assetClass,
        cost: asset.cost ?? 0,
        accountingNbv,
        takeOnDate: asset.takeOnDate ?? '',
      });
    } else {
      const view = deferredTaxView(asset, fyEndMonth, year, rate);
      report.rows.push({
        code: asset.code,
        name: asset.name,
        assetClass: asset.assetClass,
        accountingNbv: view.carryingAmount,
        taxBase: view.taxBase,
        temporaryDifference: view.temporaryDifference,
        deferredTaxBalance: view.deferredTax,
      });
    }
  }
  report.rows.sort(byCode);
  report.noAllowanceRows.sort(byCode);
  report.excludedAtTakeOnRows.sort(byCode);
  report.totals = totalsOf(report.rows);
  return report;
}

function totalsOf(rows: readonly DeferredTaxRow[]): DeferredTaxTotals {
  const sum = (key: keyof DeferredTaxTotals) => roundToCents(rows.reduce((total, row) => total + row[key], 0));
  return { accountingNbv: sum('accountingNbv'), taxBase: sum('taxBase'), temporaryDifference: sum('temporaryDifference'), deferredTaxBalance: sum('deferredTaxBalance') };
}

/** The participating rows by asset class, in the register's class order (other class names after, as met), codes in order within each. */
export function deferredTaxByClass(report: DeferredTaxReport): DeferredTaxClassGroup[] {
  const classes = orderClassNames([...new Set(report.rows.map((row) => row.assetClass))]);
  return classes.map((assetClass) => {
    const rows = report.rows.filter((row) => row.assetClass === assetClass);
    return { assetClass, rows, totals: totalsOf(rows) };
  });
}
