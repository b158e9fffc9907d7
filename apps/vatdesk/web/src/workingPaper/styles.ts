// The working paper's look, shared by every sheet: colours, number formats, the header
// and table styles, status styles and safe sheet names.
import type ExcelJS from 'exceljs';

/** ARGB with opaque alpha. */
export const COLOURS = {
  navy: 'FF0F1B2D',
  mint: 'FFDDF7F1',
  grey: 'FFF3F6F8',
  amber: 'FFFEF3C7',
  brown: 'FF92400E',
  slate: 'FFCBD5E1',
  white: 'FFFFFFFF',
} as const;

export const FORMATS = {
  amount: '#,##0.00;[Red](#,##0.00);-',
  count: '#,##0;[Red](#,##0);-',
  date: 'yyyy-mm-dd',
  dateTime: 'yyyy-mm-dd hh:mm',
  text: '@',
} as const;

export function solidFill(argb: string): ExcelJS.Fill {
  return { type: 'pattern', pattern: 'solid', fgColor: { argb } };
}

export function styleHeaderRow(row: ExcelJS.Row, columnCount: number): void {
  row.height = 32;
  for (let c = 1; c <= columnCount; c += 1) {
    const cell = row.getCell(c);
    cell.font = { bold: true, color: { argb: COLOURS.white } };
    cell.fill = solidFill(COLOURS.navy);
    cell.alignment = { vertical: 'middle', wrapText: true };
    cell.border = { bottom: { style: 'thin', color: { argb: COLOURS.slate } } };
  }
}

export type StatusKind = 'review' | 'neutral' | 'done';

export function statusKind(text: string): StatusKind {
  const lower = text.toLowerCase();
  if (['review', 'mismatch', 'unexplained'].some((word) => lower.includes(word))) return 'review';
  if (['incomplete', 'in progress', 'open'].some((word) => lower.includes(word))) return 'neutral';
  return 'done';
}

export function applyStatusStyle(cell: ExcelJS.Cell, text: string): void {
  applyStatusKindStyle(cell, statusKind(text));
}

export function applyStatusKindStyle(cell: ExcelJS.Cell, kind: StatusKind): void {
  cell.fill = solidFill(kind === 'review' ? COLOURS.amber : kind === 'neutral' ? COLOURS.grey : COLOURS.mint);
  cell.font = { bold: true, color: { argb: kind === 'review' ? COLOURS.brown : COLOURS.navy } };
}

export function fillRow(row: ExcelJS.Row, argb: string, columnCount: number): void {
  for (let c = 1; c <= columnCount; c += 1) row.getCell(c).fill = solidFill(argb);
}

/** Sets the format on every cell of a column below the header. */
export function formatColumn(sheet: ExcelJS.Worksheet, column: number, numFmt: string, firstRow = 2): void {
  for (let r = firstRow; r <= sheet.rowCount; r += 1) sheet.getRow(r).getCell(column).numFmt = numFmt;
}

export interface TableColumn {
  header: string;
  width: number;
}

/** A sheet with its header row written and styled. */
export function addTableSheet(workbook: ExcelJS.Workbook, name: string, columns: readonly TableColumn[]): ExcelJS.Worksheet {
  const sheet = workbook.addWorksheet(safeSheetName(name, workbook.worksheets.length + 1));
  sheet.columns = columns.map((column) => ({ header: column.header, width: column.width }));
  styleHeaderRow(sheet.getRow(1), columns.length);
  return sheet;
}

/**
 * Body rows aligned to the top (wrapped columns wrap) with slate hairlines, the header
 * frozen, grid lines hidden, an auto filter over the header, landscape one page wide.
 */
export function applyTableStyle(sheet: ExcelJS.Worksheet, columnCount: number, wrapped: readonly number[]): void {
  sheet.properties.defaultRowHeight = 18;
  const wraps = new Set(wrapped);
  for (let r = 2; r <= sheet.rowCount; r += 1) {
    const row = sheet.getRow(r);
    for (let c = 1; c <= columnCount; c += 1) {
      const cell = row.getCell(c);
      cell.alignment = wraps.has(c) ? { vertical: 'top', wrapText: true } : { vertical: 'top' };
      cell.border = { bottom: { style: 'hair', color: { argb: COLOURS.slate } } };
    }
  }
  sheet.views = [{ state: 'frozen', xSplit: 0, ySplit: 1, showGridLines: false }];
  sheet.autoFilter = { from: { row: 1, column: 1 }, to: { row: 1, column: columnCount } };
  sheet.pageSetup = { ...sheet.pageSetup, orientation: 'landscape', fitToPage: true, fitToWidth: 1, fitToHeight: 0 };
}

/** Characters Excel refuses become blanks; empty becomes "Sheet<n>"; at most 31 characters. */
export function safeSheetName(name: string, position: number): string {
  const cleaned = name.replace(/[\\/?*[\]]/g, ' ').trim();
  return (cleaned === '' ? `Sheet${position}` : cleaned).slice(0, 31);
}
