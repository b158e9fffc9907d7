// Sheet 1, "Summary": the client, the year's totals and the year status.
import type ExcelJS from 'exceljs';
import type { VatYearSummary } from '../engine/monthly.ts';
import type { VatClient } from '../store/records.ts';
import { textOrEmpty } from './cells.ts';
import { COLOURS, FORMATS, applyStatusStyle, safeSheetName, solidFill, styleHeaderRow } from './styles.ts';

export const SUMMARY_TITLE = 'Tolvar Vatdesk - VAT working paper';

export function writeSummarySheet(workbook: ExcelJS.Workbook, client: VatClient, summary: VatYearSummary, generatedAt: Date): void {
  const sheet = workbook.addWorksheet(safeSheetName('Summary', workbook.worksheets.length + 1));
  sheet.columns = [{ width: 34 }, { width: 22 }, { width: 38 }];

  sheet.mergeCells('A1:C1');
  const title = sheet.getCell('A1');
  title.value = SUMMARY_TITLE;
  title.font = { bold: true, size: 18, color: { argb: COLOURS.white } };
  title.fill = solidFill(COLOURS.navy);
  title.alignment = { vertical: 'middle' };
  sheet.getRow(1).height = 34;

  const details: Array<[string, ExcelJS.CellValue]> = [
    ['Client', textOrEmpty(client.clientName)],
    ['VAT number', textOrEmpty(client.vatNumber)],
    ['Financial year', client.financialYear],
    ['Financial year-end month', client.financialYearEndMonth],
    ['Period type', textOrEmpty(client.periodType)],
    ['Generated', generatedAt],
  ];
  details.forEach(([label, value], i) => {
    const row = sheet.getRow(2 + i);
    row.getCell(1).value = label;
    row.getCell(2).value = value;
  });
  sheet.getCell('B7').numFmt = FORMATS.dateTime;

  sheet.getRow(9).values = ['Measure', 'Amount', 'Completeness / review status'];
  styleHeaderRow(sheet.getRow(9), 3);

  const measures: Array<[string, number | null, string]> = [
    ['Total VAT201 net (Box 20)', summary.totalVat201Net, 'Incomplete - at least one Box 20 is missing'],
    ['Total books net', summary.totalBooksNet, 'Incomplete - at least one books VAT component is missing'],
    ['Net difference', summary.netDifference, 'Incomplete - dependent source is missing'],
    ['Unexplained difference', summary.unexplainedDifference, 'Incomplete - dependent source is missing'],
  ];
  measures.forEach(([label, amount, missing], i) => {
    const row = sheet.getRow(10 + i);
    row.values = [label, amount, amount === null ? missing : 'Complete'];
    row.getCell(2).numFmt = FORMATS.amount;
  });
  const status = sheet.getRow(14);
  status.values = [
    'Year status',
    summary.yearStatus,
    `${summary.incompletePeriods} incomplete period(s); ${summary.reviewWarnings.length} review warning(s)`,
  ];
  applyStatusStyle(status.getCell(2), summary.yearStatus);

  for (let r = 2; r <= 14; r += 1) {
    if (r === 8 || r === 9) continue;
    for (const c of [1, 3]) sheet.getRow(r).getCell(c).alignment = { wrapText: true };
  }
  sheet.views = [{ state: 'frozen', xSplit: 0, ySplit: 8, showGridLines: false }];
  sheet.pageSetup = { ...sheet.pageSetup, orientation: 'portrait', fitToPage: true, fitToWidth: 1, fitToHeight: 1 };
}
