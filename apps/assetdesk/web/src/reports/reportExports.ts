// The Reports screen's Excel exports: each schedule as records under its column headers,
// saved through the one-sheet export, and the disposals worksheet on its own.
import ExcelJS from 'exceljs';
import * as XLSX from 'xlsx';
import { rowsWorkbook, type ExtraSheet, type Row } from '../exports/exportRowsToExcel.ts';
import { EXCEL_FILTER, saveFileDialog } from '../exports/fileDialogs.ts';
import { reportFileName } from '../exports/fileNames.ts';
import { writeBytes, writeWorkbookBytes } from '../exports/workbookBytes.ts';
import type { Convention } from '../engine/bookDepreciation.ts';
import type { Asset } from '../model/asset.ts';
import { DEFERRED_TAX_EXPORT_BLOCKED, EXCLUDED_AT_TAKE_ON_EXPLANATION, NO_ALLOWANCE_EXPLANATION, type DeferredTaxReport } from './deferredTaxReport.ts';
import { buildDisposalRows, type DisposalRow } from './disposalsReport.ts';
import { addDisposalsSheet } from './disposalsSheet.ts';
import { PPE_AMOUNT_KEYS, type PpeNote, type PpeNoteAmounts } from './ppeNote.ts';
import { registerCellText, yearEndLabel } from './reportText.ts';
import { UNCONFIRMED_EXPLANATION, type TaxRundown } from './taxRundown.ts';
import type { LeasedAssetRow } from './leasedAssets.ts';
import type { Ias8Row } from './ias8Disclosure.ts';

/** What every export of one register and year needs to know. */
export interface ReportContext {
  companyName: string;
  fyEndMonth: number;
  year: number;
  convention: Convention;
  /** The projection line, in a projection year. */
  disclaimer?: string;
}

/** A built export: how to write its bytes and how to offer it, or why it cannot be built. */
export type ReportExport =
  | { ok: true; bytes: () => Promise<Uint8Array>; fileName: string; title: string }
  | { ok: false; message: string };

const sheetJsBytes = (workbook: XLSX.WorkBook) => () => Promise.resolve(writeWorkbookBytes(workbook));

async function excelJsBytes(workbook: ExcelJS.Workbook): Promise<Uint8Array> {
  return new Uint8Array((await workbook.xlsx.writeBuffer()) as ArrayBuffer);
}

export function ppeNoteHeaders(context: ReportContext): string[] {
  return [
    'Asset Class',
    `Gross Carrying Amount (${yearEndLabel(context.year - 1, context.fyEndMonth)})`,
    'Accumulated Depreciation (Opening)',
    'Net Book Value (Opening)',
    'Additions at Cost',
    'Disposals at Net Book Value',
    'Depreciation Charge for the Year',
    `Gross Carrying Amount (${yearEndLabel(context.year, context.fyEndMonth)})`,
    'Accumulated Depreciation (Closing)',
    'Net Book Value (Closing)',
  ];
}

/** The note's rows, and a "Total" row when there are any, keyed by the headers. */
export function ppeNoteRecords(note: PpeNote, context: ReportContext): Row[] {
  const headers = ppeNoteHeaders(context);
  const record = (label: string, amounts: PpeNoteAmounts): Row =>
    Object.fromEntries([[headers[0]!, label], ...PPE_AMOUNT_KEYS.map((key, i) => [headers[i + 1]!, amounts[key]])]);
  if (note.rows.length === 0) return [];
  return [...note.rows.map((row) => record(registerCellText(row.className), row)), record('Total', note.totals)];
}

const disclaimed = (context: ReportContext) => (context.disclaimer !== undefined ? { disclaimer: context.disclaimer } : {});

/** The PPE note, with the year's disposals on a second sheet. */
export function ppeNoteExport(note: PpeNote, assets: readonly Asset[], context: ReportContext): ReportExport {
  const disposals = buildDisposalRows(assets, context.fyEndMonth, context.year, context.convention);
  const period = `Financial year ended ${yearEndLabel(context.year, context.fyEndMonth)}`;
  const noteBook = rowsWorkbook(ppeNoteRecords(note, context), { sheetName: 'PPE Note', headers: ppeNoteHeaders(context), ...disclaimed(context) });
  // The note comes from the one-sheet export; the styled disposals sheet is added to it.
  const bytes = async () => {
    const workbook = new ExcelJS.Workbook();
    await workbook.xlsx.load(writeWorkbookBytes(noteBook) as unknown as ArrayBuffer);
    addDisposalsSheet(workbook, disposals, context.companyName, period, context.disclaimer);
    return excelJsBytes(workbook);
  };
  return { ok: true, bytes, fileName: reportFileName('PPE_Note', context.companyName, context.year), title: 'Save PPE note export' };
}

/** The disposals worksheet alone, of the rows that pass the screen's filters. */
export function disposalsExport(rows: readonly DisposalRow[], context: ReportContext): ReportExport {
  const period = `Financial year ended ${yearEndLabel(context.year, context.fyEndMonth)}`;
  const bytes = () => {
    const workbook = new ExcelJS.Workbook();
    addDisposalsSheet(workbook, rows, context.companyName, period, context.disclaimer);
    return excelJsBytes(workbook);
  };
  return { ok: true, bytes, fileName: reportFileName('Disposed_Assets', context.companyName, context.year), title: 'Save Disposed Assets schedule' };
}

export const DEFERRED_TAX_HEADERS = ['Asset Code', 'Asset Name', 'Accounting NBV', 'Tax Base', 'Temporary Difference', 'Deferred Tax Balance', 'Tax Rate (%)'];

function explainedSheet(sheetName: string, explanation: string, headers: string[], rows: (string | number)[][]): ExtraSheet {
  return { sheetName, worksheet: XLSX.utils.aoa_to_sheet([[explanation], headers, ...rows]) };
}

/** Refused while the deferred tax gate blocks. */
export function deferredTaxExport(report: DeferredTaxReport, context: ReportContext): ReportExport {
  if (report.gate.blocked) return { ok: false, message: DEFERRED_TAX_EXPORT_BLOCKED };
  const rows = report.rows.map((row) => ({
    'Asset Code': registerCellText(row.code),
    'Asset Name': registerCellText(row.name),
    'Accounting NBV': row.accountingNbv,
    'Tax Base': row.taxBase,
    'Temporary Difference': row.temporaryDifference,
    'Deferred Tax Balance': row.deferredTaxBalance,
    'Tax Rate (%)': report.taxRate,
  }));
  const extraSheets: ExtraSheet[] = [];
  if (report.noAllowanceRows.length > 0) {
    extraSheets.push(
      explainedSheet(
        'No Allowance Applies',
        NO_ALLOWANCE_EXPLANATION,
        ['Asset Code', 'Asset Name', 'Asset Class', 'Accounting NBV'],
        report.noAllowanceRows.map((r) => [registerCellText(r.code), registerCellText(r.name), registerCellText(r.assetClass), r.accountingNbv]),
      ),
    );
  }
  if (report.excludedAtTakeOnRows.length > 0) {
    extraSheets.push(
      explainedSheet(
        'Excluded At Take-on',
        EXCLUDED_AT_TAKE_ON_EXPLANATION,
        ['Asset Code', 'Asset Name', 'Asset Class', 'Cost', 'Accounting NBV', 'Take-on Date'],
        report.excludedAtTakeOnRows.map((r) => [registerCellText(r.code), registerCellText(r.name), registerCellText(r.assetClass), r.cost, r.accountingNbv, r.takeOnDate]),
      ),
    );
  }
  const workbook = rowsWorkbook(rows, { sheetName: 'Deferred Tax', headers: DEFERRED_TAX_HEADERS, ...disclaimed(context), extraSheets });
  return { ok: true, bytes: sheetJsBytes(workbook), fileName: reportFileName('Deferred_Tax', context.companyName, context.year), title: 'Save deferred tax export' };
}

/** Asks for a path and writes the workbook: true when written, false when the dialog
 * was cancelled; rejects with the refusal or the native error sentence. */
export async function saveReportExport(built: ReportExport): Promise<boolean> {
  if (!built.ok) throw new Error(built.message);
  const bytes = await built.bytes();
  const path = await saveFileDialog({ defaultPath: built.fileName, title: built.title, filters: [EXCEL_FILTER] });
  if (path === null || path === undefined) return false;
  await writeBytes(path, bytes);
  return true;
}

export const TAX_RUNDOWN_HEADERS = [
  'Tax Section',
  'Asset Code',
  'Asset Name',
  'Original Cost',
  'Opening Accumulated Tax Allowance',
  'Current Year Tax Allowance',
  'Closing Tax Value',
  'S8(4)(a) Recoupment',
  'S11(o) Scrapping Allowance',
  'Disposed in FY',
];

export function taxRundownExport(rundown: TaxRundown, context: ReportContext): ReportExport {
  const rows = rundown.sections.flatMap((section) =>
    section.rows.map((row) => ({
      'Tax Section': section.sectionLabel,
      'Asset Code': registerCellText(row.code),
      'Asset Name': registerCellText(row.name),
      'Original Cost': row.cost,
      'Opening Accumulated Tax Allowance': row.openingAccumTax,
      'Current Year Tax Allowance': row.currentYearAllowance,
      'Closing Tax Value': row.closingTaxValue,
      'S8(4)(a) Recoupment': row.recoupment,
      'S11(o) Scrapping Allowance': row.scrappingAllowance,
      'Disposed in FY': row.disposedInFy ? 'Yes' : 'No',
    })),
  );
  const extraSheets: ExtraSheet[] =
    rundown.unconfirmed.length === 0
      ? []
      : [
          explainedSheet(
            'Unconfirmed Tax Positions',
            UNCONFIRMED_EXPLANATION,
            ['Asset Code', 'Asset Name', 'Asset Class', 'Original Cost', 'Reason'],
            rundown.unconfirmed.map((r) => [registerCellText(r.code), registerCellText(r.name), registerCellText(r.assetClass), r.cost, r.reason]),
          ),
        ];
  const workbook = rowsWorkbook(rows, { sheetName: 'Tax Rundown', headers: TAX_RUNDOWN_HEADERS, ...disclaimed(context), extraSheets });
  return { ok: true, bytes: sheetJsBytes(workbook), fileName: reportFileName('Tax_Rundown', context.companyName, context.year), title: 'Save tax rundown export' };
}

export const LEASED_ASSETS_HEADERS = ['Asset Code', 'Asset Name', 'Original Cost', 'Accumulated Depreciation', 'Carrying Value'];

export function leasedAssetsExport(rows: readonly LeasedAssetRow[], context: ReportContext): ReportExport {
  const records = rows.map((row) => ({
    'Asset Code': registerCellText(row.code),
    'Asset Name': registerCellText(row.name),
    'Original Cost': row.cost,
    'Accumulated Depreciation': row.accumDepreciation,
    'Carrying Value': row.carryingValue,
  }));
  const workbook = rowsWorkbook(records, { sheetName: 'Leased Assets', headers: LEASED_ASSETS_HEADERS, ...disclaimed(context) });
  return { ok: true, bytes: sheetJsBytes(workbook), fileName: reportFileName('Leased_Assets', context.companyName, context.year), title: 'Save leased assets export' };
}

export const IAS8_HEADERS = ['Asset Code', 'Asset Name', 'Nature of Change', 'Old Depreciation', 'New Depreciation', 'Current Year Impact', 'Future Periods Impact'];

export function ias8Export(rows: readonly Ias8Row[], context: ReportContext): ReportExport {
  const records = rows.map((row) => ({
    'Asset Code': registerCellText(row.code),
    'Asset Name': registerCellText(row.name),
    'Nature of Change': row.changeDescription,
    'Old Depreciation': row.oldDepreciation,
    'New Depreciation': row.newDepreciation,
    'Current Year Impact': row.currentYearImpact,
    'Future Periods Impact': row.futurePeriodsImpact,
  }));
  const workbook = rowsWorkbook(records, { sheetName: 'IAS 8 Disclosure', headers: IAS8_HEADERS, ...disclaimed(context) });
  return { ok: true, bytes: sheetJsBytes(workbook), fileName: reportFileName('IAS8_Disclosure', context.companyName, context.year), title: 'Save IAS 8 disclosure export' };
}
