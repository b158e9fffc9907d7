// Sheet 5, "VAT201 Imported Values": every box and header field of every imported
// return, with how each value came to be.
import type ExcelJS from 'exceljs';
import { textOf } from '../engine/amounts.ts';
import { activeVat201SourceId } from '../engine/importReview.ts';
import { VAT201_BOX_ORDER, vat201BoxValue, vat201ValueSourceLabel } from '../review/boxGroups.ts';
import type { VatClient, VatPeriod } from '../store/records.ts';
import { VAT201_BOX_FIELDS, vat201BoxLabel } from '../vat201/boxes.ts';
import { dateCell, textOrEmpty } from './cells.ts';
import { FORMATS, addTableSheet, applyTableStyle } from './styles.ts';

const COLUMNS = [
  { header: 'Period', width: 12 },
  { header: 'Box', width: 9 },
  { header: 'Description', width: 58 },
  { header: 'Value', width: 20 },
  { header: 'Source', width: 30 },
  { header: 'Source value status', width: 24 },
];

/** An override of the field for the active source (or for no named source). */
function manuallyAdjusted(period: VatPeriod, field: string): boolean {
  const activeId = period.vat201ActiveSourceId;
  return period.vat201ManualOverrides.some(
    (override) => override?.field === field && (textOf(override.sourceId) === '' || override.sourceId === activeId),
  );
}

export function writeImportedValuesSheet(workbook: ExcelJS.Workbook, client: VatClient): void {
  const sheet = addTableSheet(workbook, 'VAT201 Imported Values', COLUMNS);
  for (const period of client.periods) {
    if (period.vat201Imported !== true) continue;
    const sourceText = textOf(period.vat201SourceFileName) || 'VAT201 PDF';
    const values = (period.vat201 ?? {}) as VatPeriod['vat201'];
    for (const code of VAT201_BOX_ORDER) {
      const value = vat201BoxValue(values, code);
      const row = sheet.addRow([
        textOrEmpty(period.periodCode),
        code,
        vat201BoxLabel(code),
        value,
        sourceText,
        vat201ValueSourceLabel(value, manuallyAdjusted(period, VAT201_BOX_FIELDS[code])),
      ]);
      row.getCell(4).numFmt = FORMATS.amount;
    }
    const metadata = activeVat201SourceId(period) !== null ? 'Imported metadata' : 'Legacy metadata';
    const header: Array<[string, ExcelJS.CellValue, string]> = [
      ['Trading name', textOrEmpty(values.tradingName), FORMATS.text],
      ['VAT number', textOrEmpty(values.vatNumber), FORMATS.text],
      ['Tax period', textOrEmpty(values.taxPeriod), FORMATS.text],
      ['Declaration date', dateCell(values.declarationDate), FORMATS.date],
      ['Payment reference', textOrEmpty(values.paymentReference), FORMATS.text],
    ];
    for (const [label, value, numFmt] of header) {
      const row = sheet.addRow([textOrEmpty(period.periodCode), null, label, value, sourceText, metadata]);
      row.getCell(4).numFmt = numFmt;
    }
  }
  if (sheet.rowCount === 1) sheet.addRow(['(none)']);
  applyTableStyle(sheet, COLUMNS.length, [3, 5, 6]);
}
