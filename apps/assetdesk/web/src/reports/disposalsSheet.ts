// The "Disposed Assets" worksheet: title lines, the 27 columns of every disposal's book
// and tax outcome, and a totals row, written with ExcelJS for its header style and frozen
// panes.
import type ExcelJS from 'exceljs';
import { PALETTE } from '../auditPack/palette.ts';
import { fill } from '../auditPack/sheetStyles.ts';
import { disposalTotals, type DisposalRow } from './disposalsReport.ts';
import { registerCellText } from './reportText.ts';

export const DISPOSALS_SHEET_NAME = 'Disposed Assets';
export const DISPOSALS_MONEY_FORMAT = '#,##0.00;[Red]-#,##0.00;0.00';

type Kind = 'text' | 'date' | 'money' | 'plain';

const COLUMNS: readonly [header: string, kind: Kind, value: (row: DisposalRow) => string | number][] = [
  ['Asset Reference', 'text', (r) => r.assetReference],
  ['Description', 'text', (r) => r.description],
  ['Class', 'text', (r) => r.assetClass],
  ['Purchase Date', 'date', (r) => r.purchaseDate],
  ['Available-for-use Date', 'date', (r) => r.availableForUseDate],
  ['Disposal Date', 'date', (r) => r.disposalDate],
  ['Disposal Type', 'plain', (r) => r.disposalType],
  ['Disposal Reason', 'text', (r) => r.disposalReason],
  ['Buyer / Reference', 'text', (r) => r.buyerReference],
  ['Original Cost', 'money', (r) => r.originalCost],
  ['Prior Accumulated Depreciation', 'money', (r) => r.priorAccumulatedDepreciation],
  ['Current-year Depreciation to Disposal', 'money', (r) => r.currentYearDepreciation],
  ['Accumulated Depreciation Before Disposal', 'money', (r) => r.accumulatedDepreciationBeforeDisposal],
  ['Carrying Amount Before Disposal', 'money', (r) => r.carryingAmountBeforeDisposal],
  ['Proceeds', 'money', (r) => r.proceeds],
  ['Book Gain', 'money', (r) => r.bookGain],
  ['Book Loss', 'money', (r) => r.bookLoss],
  ['Tax Treatment', 'text', (r) => r.taxTreatment],
  ['Tax Cost', 'money', (r) => r.taxCost],
  ['Prior Accumulated Allowances', 'money', (r) => r.priorAccumulatedAllowances],
  ['Current-year Allowance to Disposal', 'money', (r) => r.currentYearAllowance],
  ['Total Accumulated Allowances', 'money', (r) => r.totalAccumulatedAllowances],
  ['Tax Value Before Disposal', 'money', (r) => r.taxValueBeforeDisposal],
  ['Recoupment', 'money', (r) => r.recoupment],
  ['Scrapping Allowance', 'money', (r) => r.scrappingAllowance],
  ['Tax Status', 'plain', (r) => (r.taxStatus === 'unconfirmed' ? 'Unconfirmed' : 'Confirmed')],
  ['Journal Reference', 'text', (r) => r.journalReference],
];

export const DISPOSALS_HEADERS: readonly string[] = COLUMNS.map(([header]) => header);

const HEADER_ROW = 5;

function cellValue(kind: Kind, value: string | number): string | number | null {
  if (kind === 'money') return typeof value === 'number' && Number.isFinite(value) ? value : null;
  if (value === '') return null;
  return kind === 'text' ? registerCellText(value) : value;
}

function columnWidth(header: string, kind: Kind): number {
  const least = kind === 'money' ? 18 : kind === 'date' ? 14 : 16;
  return Math.min(Math.max(header.length + 2, least), 44);
}

/** Adds the worksheet to `workbook`; `disclaimer` (a projection year) takes the otherwise
 * empty fourth row. */
export function addDisposalsSheet(
  workbook: ExcelJS.Workbook,
  rows: readonly DisposalRow[],
  companyName: string,
  periodLabel: string,
  disclaimer?: string,
): ExcelJS.Worksheet {
  const totals = disposalTotals(rows);
  const totalsRow: (string | number | null)[] = COLUMNS.map(() => null);
  const put = (header: string, value: string | number) => (totalsRow[DISPOSALS_HEADERS.indexOf(header)] = value);
  put('Asset Reference', 'Totals');
  put('Original Cost', totals.originalCostDisposed);
  put('Carrying Amount Before Disposal', totals.carryingAmountDisposed);
  put('Proceeds', totals.proceeds);
  put('Book Gain', totals.grossGains);
  put('Book Loss', totals.grossLosses);
  put('Recoupment', totals.recoupments);
  put('Scrapping Allowance', totals.scrappingAllowances);
  put('Tax Status', `${totals.unresolvedTaxCases} unresolved`);

  const sheet = workbook.addWorksheet(DISPOSALS_SHEET_NAME, { views: [{ state: 'frozen', xSplit: 0, ySplit: HEADER_ROW }] });
  sheet.columns = COLUMNS.map(([header, kind]) => ({ width: columnWidth(header, kind) }));
  const lines: (string | number | null)[][] = [
    [DISPOSALS_SHEET_NAME],
    [companyName.trim() === '' ? null : registerCellText(companyName)],
    [periodLabel],
    [disclaimer ?? null],
    [...DISPOSALS_HEADERS],
    ...rows.map((row) => COLUMNS.map(([, kind, value]) => cellValue(kind, value(row)))),
    totalsRow,
  ];
  lines.forEach((values, r) => {
    const row = sheet.getRow(r + 1);
    values.forEach((value, c) => {
      if (value !== null) row.getCell(c + 1).value = value;
    });
  });
  [24, 20, 20, 10, 54].forEach((height, r) => (sheet.getRow(r + 1).height = height));
  const header = sheet.getRow(HEADER_ROW);
  for (let c = 1; c <= COLUMNS.length; c++) {
    const cell = header.getCell(c);
    cell.font = { bold: true, color: { argb: PALETTE.white } };
    cell.fill = fill(PALETTE.schedule);
    cell.alignment = { wrapText: true, vertical: 'middle' };
  }
  const lastRow = HEADER_ROW + rows.length + 1;
  COLUMNS.forEach(([, kind], c) => {
    if (kind !== 'money') return;
    for (let r = HEADER_ROW + 1; r <= lastRow; r++) {
      const cell = sheet.getRow(r).getCell(c + 1);
      if (typeof cell.value === 'number') cell.numFmt = DISPOSALS_MONEY_FORMAT;
    }
  });
  return sheet;
}
