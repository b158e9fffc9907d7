// The tax allowance rundown of one financial year: the assets with a confirmed tax
// position grouped by Income Tax Act section, and those whose position is unconfirmed.
import { fyEndDate } from '../engine/fiscalYear.ts';
import { taxScheduleRow } from '../engine/taxScheduleRow.ts';
import { treatmentKeyOf, type TaxTreatmentKey } from '../model/assetClasses.ts';
import { dateOf, recognitionDate, taxStatusOf, unconfirmedTaxReason, type Asset } from '../model/asset.ts';
import { roundToCents } from '@tolvar/web/money.ts';

export const TAX_SECTION_LABELS: Readonly<Record<TaxTreatmentKey, string>> = {
  '1': 'Section 11(e) Wear and Tear',
  '2': 'Section 12B (50/30/20)',
  '3': 'Section 12B Solar (100%)',
  '4': 'Section 13quin',
  '5': 'Para 12 (Farming)',
  '6': 'Section 11(g) Leasehold Improvements',
  '7': 'Section 12C Manufacturing Plant',
};

export const UNCONFIRMED_EXPLANATION =
  'These assets have no confirmed tax position, so no wear-and-tear figures are calculated for them and they contribute nothing to the totals above. Resolve each asset’s tax position — or record a take-on deferral election — and it joins the schedule.';

export interface TaxRundownRow {
  code: string;
  name: string;
  cost: number;
  openingAccumTax: number;
  /** Cost less the opening accumulated allowances. */
  openingTaxBase: number;
  currentYearAllowance: number;
  closingTaxValue: number;
  taxSection: string;
  disposedInFy: boolean;
  recoupment: number;
  scrappingAllowance: number;
}

export interface TaxRundownAmounts {
  cost: number;
  openingAccumTax: number;
  currentYearAllowance: number;
  closingTaxValue: number;
}

export interface TaxRundownSection {
  sectionKey: TaxTreatmentKey;
  sectionLabel: string;
  rows: TaxRundownRow[];
  totals: TaxRundownAmounts;
}

export interface UnconfirmedTaxRow {
  code: string;
  name: string;
  assetClass: string;
  cost: number;
  reason: string;
}

export interface TaxRundown {
  sections: TaxRundownSection[];
  unconfirmed: UnconfirmedTaxRow[];
  totals: TaxRundownAmounts;
}

function totalsOf(rows: readonly TaxRundownAmounts[]): TaxRundownAmounts {
  const sum = (key: keyof TaxRundownAmounts) => roundToCents(rows.reduce((total, row) => total + row[key], 0));
  return { cost: sum('cost'), openingAccumTax: sum('openingAccumTax'), currentYearAllowance: sum('currentYearAllowance'), closingTaxValue: sum('closingTaxValue') };
}

function inUse(asset: Asset, fyEndMonth: number, year: number): boolean {
  const basis = recognitionDate(asset);
  if (typeof asset.cost !== 'number' || basis === undefined || basis > fyEndDate(year, fyEndMonth)) return false;
  const disposal = asset.disposed ? dateOf(asset.disposalDate) : undefined;
  return disposal === undefined || disposal > fyEndDate(year - 1, fyEndMonth);
}

const byCode = (a: { code: string }, b: { code: string }) => a.code.localeCompare(b.code);

export function buildTaxRundown(assets: readonly Asset[], fyEndMonth: number, year: number): TaxRundown {
  const bySection = new Map<TaxTreatmentKey, TaxRundownRow[]>();
  const unconfirmed: UnconfirmedTaxRow[] = [];
  for (const asset of assets) {
    if (!inUse(asset, fyEndMonth, year)) continue;
    const status = taxStatusOf(asset);
    if (status === 'unconfirmed') {
      unconfirmed.push({ code: asset.code, name: asset.name, assetClass: asset.assetClass, cost: asset.cost!, reason: unconfirmedTaxReason(asset) });
      continue;
    }
    const key = treatmentKeyOf(asset.taxTreatment);
    if (status !== 'supplied' || key === undefined) continue;
    const position = taxScheduleRow(asset, fyEndMonth, year);
    const rows = bySection.get(key) ?? [];
    rows.push({
      code: asset.code,
      name: asset.name,
      cost: position.cost,
      openingAccumTax: position.openingAccumAllowances,
      openingTaxBase: position.openingTaxBase,
      currentYearAllowance: position.currentYearWearAndTear,
      closingTaxValue: position.closingTaxBase,
      taxSection: TAX_SECTION_LABELS[key],
      disposedInFy: position.status === 'disposed',
      recoupment: position.recoupment,
      scrappingAllowance: position.section11oAllowance,
    });
    bySection.set(key, rows);
  }
  const sections: TaxRundownSection[] = [];
  for (const key of Object.keys(TAX_SECTION_LABELS) as TaxTreatmentKey[]) {
    const rows = bySection.get(key);
    if (!rows) continue;
    rows.sort(byCode);
    sections.push({ sectionKey: key, sectionLabel: TAX_SECTION_LABELS[key], rows, totals: totalsOf(rows) });
  }
  return { sections, unconfirmed: unconfirmed.sort(byCode), totals: totalsOf(sections.map((s) => s.totals)) };
}
