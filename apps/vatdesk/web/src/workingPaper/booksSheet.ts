// Sheet 3, "Books Figures": each period's books figures as stored, with the adjusted
// books net and whether it stands.
import type ExcelJS from 'exceljs';
import { isFiniteAmount, textOf } from '../engine/amounts.ts';
import { computePeriodReconciliation } from '../engine/monthly.ts';
import { createEmptyBooksFigures } from '../store/factories.ts';
import type { BooksAdjustment, VatClient } from '../store/records.ts';
import { amountCell, textOrEmpty } from './cells.ts';
import { COLOURS, FORMATS, addTableSheet, applyTableStyle, formatColumn, solidFill } from './styles.ts';
import { roundToCents } from '@tolvar/web/money.ts';

const COLUMNS = [
  { header: 'Period', width: 12 },
  { header: 'Standard-rated turnover', width: 22 },
  { header: 'Zero-rated turnover', width: 22 },
  { header: 'Exempt / non-supplies', width: 22 },
  { header: 'Base output VAT', width: 18 },
  { header: 'Base input VAT', width: 18 },
  { header: 'Classified adjustments', width: 18 },
  { header: 'Adjusted books net', width: 18 },
  { header: 'Validation / completeness', width: 42 },
  { header: 'Notes', width: 48 },
];

/** The adjustments' sum; empty when there are none, 0 when they cancel out. */
export function adjustmentsTotal(list: readonly (BooksAdjustment | null)[]): number | null {
  if (list.length === 0) return null;
  return roundToCents(list.reduce((sum, adjustment) => sum + (isFiniteAmount(adjustment?.amount) ? adjustment.amount : 0), 0));
}

export function writeBooksSheet(workbook: ExcelJS.Workbook, client: VatClient): void {
  const sheet = addTableSheet(workbook, 'Books Figures', COLUMNS);
  for (const period of client.periods) {
    const books = period.books ?? createEmptyBooksFigures();
    const booksNet = computePeriodReconciliation(period, client.vatNumber).booksNet;
    const notes = textOf(books.notes) !== '' ? books.notes : period.notes;
    const row = sheet.addRow([
      textOrEmpty(period.periodCode),
      amountCell(books.booksStandardRatedTurnover),
      amountCell(books.booksZeroRatedTurnover),
      amountCell(books.booksExemptIncome),
      amountCell(books.booksOutputVat),
      amountCell(books.booksInputVat),
      adjustmentsTotal(books.adjustments),
      booksNet,
      booksNet === null ? 'Incomplete or invalid - review warnings' : 'Complete',
      textOrEmpty(notes),
    ]);
    if (booksNet === null) row.getCell(9).fill = solidFill(COLOURS.amber);
  }
  for (let column = 2; column <= 8; column += 1) formatColumn(sheet, column, FORMATS.amount);
  applyTableStyle(sheet, COLUMNS.length, [9, 10]);
}
