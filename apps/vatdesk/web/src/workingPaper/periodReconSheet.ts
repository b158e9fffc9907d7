// Sheet 2, "VAT201 Period Recon": each period's VAT201 against its books, as the
// monthly engine computes it now.
import type ExcelJS from 'exceljs';
import { withComputation } from '../engine/monthly.ts';
import type { VatClient } from '../store/records.ts';
import { dateCell, textOrEmpty, yesNo } from './cells.ts';
import { COLOURS, FORMATS, addTableSheet, applyStatusStyle, applyTableStyle, fillRow, formatColumn } from './styles.ts';

const COLUMNS = [
  { header: 'Period', width: 12 },
  { header: 'Start date', width: 13 },
  { header: 'End date', width: 13 },
  { header: 'VAT201 imported', width: 13 },
  { header: 'VAT201 output VAT (Box 13)', width: 18 },
  { header: 'Books output VAT', width: 18 },
  { header: 'Output difference', width: 18 },
  { header: 'VAT201 input VAT (Box 19)', width: 18 },
  { header: 'Books input VAT', width: 18 },
  { header: 'Input difference', width: 18 },
  { header: 'VAT201 net (Box 20)', width: 18 },
  { header: 'Books net', width: 18 },
  { header: 'Net difference', width: 18 },
  { header: 'Recon items count', width: 12 },
  { header: 'Recon items total', width: 18 },
  { header: 'Unexplained', width: 18 },
  { header: 'Status', width: 30 },
  { header: 'Active source file', width: 28 },
  { header: 'Parser confidence', width: 16 },
  { header: 'Warnings', width: 52 },
];

const RECONCILED: ReadonlySet<string> = new Set(['Reconciled', 'Reconciled with accepted items']);

export function writePeriodReconSheet(workbook: ExcelJS.Workbook, client: VatClient): void {
  const sheet = addTableSheet(workbook, 'VAT201 Period Recon', COLUMNS);
  for (const period of client.periods) {
    const c = withComputation(period, client.vatNumber).computed;
    const active = period.vat201Sources.find((source) => source?.active === true);
    const row = sheet.addRow([
      textOrEmpty(period.periodCode),
      dateCell(period.periodStart),
      dateCell(period.periodEnd),
      yesNo(period.vat201Imported),
      c.vat201OutputVat,
      c.booksOutputVat,
      c.outputDifference,
      c.vat201InputVat,
      c.booksInputVat,
      c.inputDifference,
      c.vat201Net,
      c.booksNet,
      c.difference,
      c.reconItemsCount,
      c.reconItemsTotal,
      c.unexplained,
      c.derivedStatus,
      textOrEmpty(period.vat201SourceFileName),
      textOrEmpty(active?.parserConfidence),
      c.reviewWarnings.length === 0 ? null : c.reviewWarnings.join('; '),
    ]);
    if (!RECONCILED.has(c.derivedStatus)) fillRow(row, c.derivedStatus === 'Incomplete' ? COLOURS.grey : COLOURS.amber, COLUMNS.length);
    applyStatusStyle(row.getCell(17), c.derivedStatus);
  }
  for (const column of [2, 3]) formatColumn(sheet, column, FORMATS.date);
  for (const column of [5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16]) formatColumn(sheet, column, FORMATS.amount);
  formatColumn(sheet, 14, FORMATS.count);
  applyTableStyle(sheet, COLUMNS.length, [17, 18, 20]);
}
