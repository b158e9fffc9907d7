// Everything the audit pack shows about one register and financial year, gathered from
// the depreciation schedule and the report builders.
import { asConvention, type Convention } from '../engine/bookDepreciation.ts';
import { deferredTaxScope, deferredTaxView } from '../engine/deferredTax.ts';
import { buildDepreciationSchedule, scheduleAssets, type ScheduleAmounts } from '../engine/depreciationSchedule.ts';
import { fyEndDate, fyStartParts, MONTH_NAMES } from '../engine/fiscalYear.ts';
import { depreciates } from '../model/assetClasses.ts';
import { depreciationStartDate, isWorkInProgress, originOf, TAX_STATUS_LABELS, taxStatusOf, type Asset } from '../model/asset.ts';
import type { AssetRegister } from '../model/register.ts';
import { buildDeferredTaxReport, type DeferredTaxReport } from '../reports/deferredTaxReport.ts';
import { buildDisposalRows, type DisposalRow } from '../reports/disposalsReport.ts';
import { buildIas8Rows, type Ias8Row } from '../reports/ias8Disclosure.ts';
import { buildLeasedAssets, type LeasedAssetRow } from '../reports/leasedAssets.ts';
import { buildPpeNote, type PpeNote } from '../reports/ppeNote.ts';
import { yearEndLabel } from '../reports/reportText.ts';
import { buildTaxRundown, type TaxRundown } from '../reports/taxRundown.ts';
import { roundToCents } from '@tolvar/web/money.ts';

export const NO_YEAR_END = 'Cannot build the register audit pack without a financial year-end month.';

export interface ListingRow extends Omit<ScheduleAmounts, 'originalCost'> {
  code: string;
  name: string;
  assetClass: string;
  serial: string | null;
  location: string | null;
  supplier: string | null;
  origin: string;
  status: string;
  purchaseDate: string | null;
  availableForUseDate: string | null;
  depreciationStartDate: string | null;
  cost: number;
  residualValue: number;
  depreciableAmount: number;
  usefulLifeYears: number | null;
  method: string;
  depreciates: boolean;
  fullYearCharge: number | null;
  basisNotes: string[];
  disposedInFy: boolean;
  disposalDate: string | null;
  taxTreatment: string | null;
  taxState: string;
}

export interface ClassSection {
  className: string;
  assetCount: number;
  rows: ListingRow[];
  subtotals: ScheduleAmounts;
}

export interface TieOut {
  check: string;
  schedule: number;
  comparedTo: number;
  difference: number;
  agrees: boolean;
}

export interface LogRow {
  assetCode?: string;
  assetName?: string;
  timestamp: string;
  field: string;
  oldValue: string;
  newValue: string;
  reason: string;
  category: string;
}

export interface AuditPackData {
  companyName: string;
  responsiblePerson: string;
  isFarmingEntity: boolean;
  fyEndMonth: number;
  reportFyYear: number;
  fyStartLabel: string;
  fyEndLabel: string;
  priorFyEndLabel: string;
  convention: Convention;
  defaultMethod: string;
  taxRatePercent: number | null;
  generatedAt: string;
  appVersion: string | null;
  projectionDisclaimer: string | null;
  counts: { assetsInRegister: number; onScheduleThisYear: number; disposedThisYear: number; wipExcluded: number };
  classSections: ClassSection[];
  grandTotals: ScheduleAmounts;
  calculationRows: ListingRow[];
  ppeNote: PpeNote;
  tieOuts: TieOut[];
  disposals: DisposalRow[];
  taxRundown: TaxRundown;
  deferredTax: DeferredTaxReport;
  leased: LeasedAssetRow[];
  ias8: Ias8Row[];
  registerAuditLog: LogRow[];
  assetChangeLog: LogRow[];
}

export interface AuditPackOptions {
  generatedAt?: string;
  appVersion?: string | null;
  projectionDisclaimer?: string | null;
}

const ORIGIN_LABELS: Readonly<Record<string, string>> = { imported: 'Imported', resolved: 'Imported — resolved', manual: 'Captured' };

export function logText(value: unknown): string {
  if (value === undefined || value === null) return '';
  if (typeof value === 'object') return JSON.stringify(value);
  return String(value);
}

function dayLabel(p: { y: number; m: number; d: number }): string {
  return `${p.d} ${MONTH_NAMES[p.m - 1]} ${p.y}`;
}

function basisNotes(asset: Asset, row: ScheduleAmounts & { disposedInFy: boolean }, start: string | null, fyStart: string, fyEnd: string): string[] {
  if (!depreciates(asset.assetClass)) return [`${asset.assetClass} is not depreciated`];
  const notes: string[] = [];
  if (asset.depreciationCompleteAtTakeOn) notes.push('Depreciation was complete at take-on — accumulated depreciation held at the imported balance');
  if (asset.depreciationPaused) notes.push(asset.depreciationPauseReason === 'missing_purchase_date' ? 'Depreciation paused — purchase date missing on import' : 'Depreciation paused');
  if (start && start >= fyStart && start <= fyEnd) notes.push(`Part year — in service from ${start}`);
  if (row.disposedInFy) notes.push(`Part year — charged to disposal on ${asset.disposalDate}`);
  if (asset.estimateChangeDate) notes.push(`Change in estimate applied from ${asset.estimateChangeDate} (IAS 8, prospective)`);
  const residual = asset.residualValue ?? 0;
  if (row.currentYearDepreciation === 0 && row.closingCarryingValue <= residual + 0.01 && !asset.disposed) notes.push('Fully depreciated — carrying amount at residual value');
  return notes;
}

const tieOut = (check: string, schedule: number, comparedTo: number): TieOut => {
  const difference = roundToCents(schedule - comparedTo);
  return { check, schedule, comparedTo, difference, agrees: Math.abs(difference) <= 0.01 };
};

/** The tax base deferred tax measures at the year end: every participating asset's, taken
 * from the deferred tax engine whether or not unconfirmed assets hold the figure back. */
function deferredTaxBase(assets: readonly Asset[], fyEndMonth: number, year: number, rate: unknown): number {
  let total = 0;
  for (const asset of assets) {
    if (deferredTaxScope(asset, fyEndMonth, year) === 'participating') total += deferredTaxView(asset, fyEndMonth, year, rate).taxBase;
  }
  return roundToCents(total);
}

/** Each check sets a figure of the pack against one reached another way, so a fault in
 * either shows as a difference. */
export function buildTieOuts(
  register: AssetRegister,
  year: number,
  fyEndMonth: number,
  totals: ScheduleAmounts,
  ppeNote: PpeNote,
  taxRundown: TaxRundown,
): TieOut[] {
  const onSchedule = scheduleAssets(register.assets, fyEndMonth, year);
  const registerCost = roundToCents(onSchedule.reduce((total, asset) => total + (asset.cost ?? 0), 0));
  const heldRows = taxRundown.sections.flatMap((section) => section.rows).filter((row) => !row.disposedInFy);
  const rundownClosing = roundToCents(heldRows.reduce((total, row) => total + row.closingTaxValue, 0));
  return [
    tieOut('Register grand total ↔ asset records — cost', totals.originalCost, registerCost),
    tieOut('Tax rundown ↔ deferred tax — closing tax value of assets held', rundownClosing, deferredTaxBase(register.assets, fyEndMonth, year, register.taxRate)),
    tieOut('Register grand total ↔ PPE note — depreciation charge for the year', totals.currentYearDepreciation, ppeNote.totals.depCharge),
    tieOut('Register grand total ↔ PPE note — closing net book value', totals.closingCarryingValue, ppeNote.totals.closeNBV),
  ];
}

export function buildAuditPackData(register: AssetRegister, year: number, options: AuditPackOptions = {}): AuditPackData {
  const settings = register.registerSettings;
  const fyEndMonth = register.fyEndMonth ?? settings.financialYearEnd ?? null;
  if (!fyEndMonth) throw new Error(NO_YEAR_END);
  const convention = asConvention(settings.depreciationConvention);
  const assets = register.assets;
  const byCode = new Map<string, Asset>();
  for (const asset of assets) if (!byCode.has(asset.code)) byCode.set(asset.code, asset);
  const schedule = buildDepreciationSchedule(assets, fyEndMonth, year, convention);
  const fyStart = fyStartParts(year, fyEndMonth);
  const fyStartText = `${fyStart.y}-${String(fyStart.m).padStart(2, '0')}-${String(fyStart.d).padStart(2, '0')}`;
  const fyEndText = fyEndDate(year, fyEndMonth);
  const classSections: ClassSection[] = schedule.groups.map((group) => ({
    className: group.assetClass,
    assetCount: group.rows.length,
    subtotals: group.subtotals,
    rows: group.rows.map((row) => {
      const asset = byCode.get(row.code);
      if (!asset) throw new Error(`Register audit pack: no asset found for schedule row ${row.code}.`);
      const depreciating = depreciates(asset.assetClass);
      const start = depreciating ? depreciationStartDate(asset) || null : null;
      const residualValue = roundToCents(asset.residualValue ?? 0);
      const depreciableAmount = depreciating ? roundToCents(row.originalCost - residualValue) : 0;
      const life = depreciating ? (asset.usefulLife ?? null) : null;
      const origin = originOf(asset);
      return {
        code: asset.code,
        name: asset.name,
        assetClass: asset.assetClass,
        serial: asset.serial ?? null,
        location: asset.location ?? null,
        supplier: asset.supplier ?? null,
        origin: ORIGIN_LABELS[origin] ?? origin,
        status: asset.disposed ? 'Disposed' : isWorkInProgress(asset) ? 'WIP — not yet in use' : asset.status || 'Active',
        purchaseDate: asset.purchaseDate ?? null,
        availableForUseDate: asset.availableForUseDate ?? null,
        depreciationStartDate: start,
        cost: row.originalCost,
        residualValue,
        depreciableAmount,
        usefulLifeYears: life,
        method: depreciating ? 'Straight-line' : `${asset.assetClass} — not depreciated`,
        depreciates: depreciating,
        openingAccumDep: row.openingAccumDep,
        openingCarryingValue: row.openingCarryingValue,
        additions: row.additions,
        currentYearDepreciation: row.currentYearDepreciation,
        closingAccumDep: row.closingAccumDep,
        closingCarryingValue: row.closingCarryingValue,
        fullYearCharge: depreciating && life !== null && life > 0 ? roundToCents(depreciableAmount / life) : null,
        basisNotes: basisNotes(asset, row, start, fyStartText, fyEndText),
        disposedInFy: row.disposedInFy,
        disposalDate: row.disposedInFy ? (asset.disposalDate ?? null) : null,
        taxTreatment: asset.taxTreatment ?? null,
        taxState: TAX_STATUS_LABELS[taxStatusOf(asset)],
      };
    }),
  }));
  const ppeNote = buildPpeNote(assets, fyEndMonth, year, convention);
  const taxRundown = buildTaxRundown(assets, fyEndMonth, year);
  const calculationRows = classSections.flatMap((section) => section.rows);
  return {
    companyName: settings.companyName,
    responsiblePerson: settings.responsiblePerson,
    isFarmingEntity: settings.isFarmingEntity,
    fyEndMonth,
    reportFyYear: year,
    fyStartLabel: dayLabel(fyStart),
    fyEndLabel: yearEndLabel(year, fyEndMonth),
    priorFyEndLabel: yearEndLabel(year - 1, fyEndMonth),
    convention,
    defaultMethod: 'Straight-line',
    taxRatePercent: typeof register.taxRate === 'number' ? register.taxRate : null,
    generatedAt: options.generatedAt ?? new Date().toISOString(),
    appVersion: options.appVersion ?? null,
    projectionDisclaimer: options.projectionDisclaimer ?? null,
    counts: {
      assetsInRegister: assets.length,
      onScheduleThisYear: calculationRows.length,
      disposedThisYear: calculationRows.filter((row) => row.disposedInFy).length,
      wipExcluded: assets.filter(isWorkInProgress).length,
    },
    classSections,
    grandTotals: schedule.totals,
    calculationRows,
    ppeNote,
    tieOuts: buildTieOuts(register, year, fyEndMonth, schedule.totals, ppeNote, taxRundown),
    disposals: buildDisposalRows(assets, fyEndMonth, year, convention),
    taxRundown,
    deferredTax: buildDeferredTaxReport(assets, fyEndMonth, year, register.taxRate, settings.takeOnTaxDeferralElectedOn),
    leased: buildLeasedAssets(assets, fyEndMonth, year, convention),
    ias8: buildIas8Rows(assets, fyEndMonth, year, convention),
    registerAuditLog: (register.registerAuditLog ?? []).map((entry) => ({
      timestamp: logText(entry.timestamp),
      field: logText(entry.field),
      oldValue: logText(entry.oldValue),
      newValue: logText(entry.newValue),
      reason: logText(entry.reason),
      category: logText(entry.category),
    })),
    assetChangeLog: assets.flatMap((asset) =>
      (asset.changeHistory ?? []).map((entry) => ({
        assetCode: asset.code,
        assetName: asset.name,
        timestamp: logText(entry.timestamp),
        field: logText(entry.field),
        oldValue: logText(entry.oldValue),
        newValue: logText(entry.newValue),
        reason: logText(entry.reason),
        category: 'asset',
      })),
    ),
  };
}
