// Column widths (in characters) that fit every cell of a sheet as a spreadsheet shows it:
// an amount as "#,##0.00;(#,##0.00)" writes it (so it never shows as ###), a text by its
// longest line, capped so that a paragraph does not make a column screens wide.
import { groupedDigits } from '../../engine/amounts.ts';
import type { Row } from './exportModel.ts';

export const MIN_COLUMN_WIDTH = 8;
export const MAX_TEXT_COLUMN_WIDTH = 60;
// Room for the cell's padding and the spreadsheet's rounding of character widths.
const PADDING = 2;

/** The text "#,##0.00;(#,##0.00)" shows for `value`: "1,234.50", "(1,234.50)". */
export function shownAmount(value: number): string {
  const digits = groupedDigits(Math.abs(value), 2);
  return value < 0 && digits !== '0.00' ? `(${digits})` : digits;
}

function widthOf(cell: Row[number] | undefined): number {
  if (typeof cell === 'number') return shownAmount(cell).length;
  if (typeof cell !== 'string' || cell === '') return 0;
  let longest = 0;
  for (const line of cell.split('\n')) longest = Math.max(longest, line.length);
  return Math.min(longest, MAX_TEXT_COLUMN_WIDTH);
}

export function columnWidths(rows: readonly Row[]): number[] {
  const widths: number[] = [];
  for (const row of rows) {
    row.forEach((cell, column) => {
      const width = widthOf(cell);
      if (width > (widths[column] ?? 0)) widths[column] = width;
    });
  }
  return Array.from(widths, (width) => Math.max(MIN_COLUMN_WIDTH, (width ?? 0) + PADDING));
}
