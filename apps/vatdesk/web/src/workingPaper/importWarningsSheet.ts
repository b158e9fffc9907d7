// Sheet 6, "Import Warnings": every parser warning of every source, current or
// superseded, with its review status and the evidence that resolved it.
import type ExcelJS from 'exceljs';
import { textOf, textsOf } from '../engine/amounts.ts';
import { findResolvingOverride } from '../engine/importReview.ts';
import type { Vat201ManualOverride, VatClient } from '../store/records.ts';
import { textOrEmpty, timeCell } from './cells.ts';
import { COLOURS, FORMATS, addTableSheet, applyTableStyle, fillRow, formatColumn } from './styles.ts';

const COLUMNS = [
  { header: 'Period', width: 12 },
  { header: 'Source file', width: 30 },
  { header: 'Warning', width: 72 },
  { header: 'Accepted during import', width: 22 },
  { header: 'Accepted at', width: 22 },
  { header: 'Current review status', width: 28 },
  { header: 'Resolution evidence', width: 72 },
];

/** "field · original → current · reason · actor · time". */
export function resolutionEvidence(override: Vat201ManualOverride): string {
  const original = override.originalValue === null || override.originalValue === undefined ? 'blank' : String(override.originalValue);
  return [
    textOf(override.field),
    `${original} → ${String(override.currentValue)}`,
    textOf(override.reason),
    textOf(override.actionBy) || 'Local user',
    textOf(override.changedAt),
  ].join(' · ');
}

export function writeImportWarningsSheet(workbook: ExcelJS.Workbook, client: VatClient): void {
  const sheet = addTableSheet(workbook, 'Import Warnings', COLUMNS);
  for (const period of client.periods) {
    for (const source of period.vat201Sources) {
      const accepted = textsOf(source?.acceptedWarnings);
      for (const warning of textsOf(source?.parserWarnings)) {
        const found = typeof source.id === 'string' ? findResolvingOverride(period, warning, source.id) : null;
        const status = found ? 'Resolved by manual override' : source.active === true ? 'Review required' : 'Historical source warning';
        const row = sheet.addRow([
          textOrEmpty(period.periodCode),
          textOrEmpty(source.sourceFileName),
          warning,
          accepted.includes(warning) ? 'Yes' : 'No',
          timeCell(source.acceptedAt),
          status,
          found ? resolutionEvidence(found) : null,
        ]);
        fillRow(row, found ? COLOURS.mint : source.active === true ? COLOURS.amber : COLOURS.grey, COLUMNS.length);
      }
    }
  }
  if (sheet.rowCount === 1) sheet.addRow([null, null, 'None']);
  formatColumn(sheet, 5, FORMATS.dateTime);
  applyTableStyle(sheet, COLUMNS.length, [2, 3, 6, 7]);
}
