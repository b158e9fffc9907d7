// Sheet 4, "Recon Items": every reconciling item of every period.
import type ExcelJS from 'exceljs';
import type { VatClient } from '../store/records.ts';
import { amountCell, textOrEmpty, timeCell } from './cells.ts';
import { COLOURS, FORMATS, addTableSheet, applyTableStyle, fillRow, formatColumn } from './styles.ts';

const COLUMNS = [
  { header: 'Period', width: 12 },
  { header: 'Area', width: 12 },
  { header: 'Description', width: 42 },
  { header: 'Amount', width: 18 },
  { header: 'Type', width: 18 },
  { header: 'Accepted / resolved', width: 18 },
  { header: 'Notes', width: 48 },
  { header: 'Source reference', width: 34 },
  { header: 'Recorded by', width: 20 },
  { header: 'Recorded at', width: 22 },
];

export function writeReconItemsSheet(workbook: ExcelJS.Workbook, client: VatClient): void {
  const sheet = addTableSheet(workbook, 'Recon Items', COLUMNS);
  for (const period of client.periods) {
    for (const item of period.reconItems) {
      const row = sheet.addRow([
        textOrEmpty(item?.periodCode),
        textOrEmpty(item?.area),
        textOrEmpty(item?.description),
        amountCell(item?.amount),
        textOrEmpty(item?.type),
        item?.resolved === true ? 'Accepted' : 'Unresolved',
        textOrEmpty(item?.notes),
        textOrEmpty(item?.sourceReference),
        textOrEmpty(item?.actionBy),
        timeCell(item?.createdAt),
      ]);
      if (item?.resolved !== true) fillRow(row, COLOURS.amber, COLUMNS.length);
    }
  }
  if (sheet.rowCount === 1) sheet.addRow(['(none)']);
  formatColumn(sheet, 4, FORMATS.amount);
  formatColumn(sheet, 10, FORMATS.date);
  applyTableStyle(sheet, COLUMNS.length, [3, 7, 8, 9]);
}
