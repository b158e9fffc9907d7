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
  // A fresh style object: the body cells' styles may be shared (see applyTableStyle).
  cell.style = {
    ...cell.style,
    fill: solidFill(kind === 'review' ? COLOURS.amber : kind === 'neutral' ? COLOURS.grey : COLOURS.mint),
    font: { bold: true, color: { argb: kind === 'review' ? COLOURS.brown : COLOURS.navy } },
  };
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
 *
 * Cells that look alike share one style object: the writer renders each style object it
 * meets to find its entry in the styles part, so one object per cell made a large table
 * cost a rendering per cell. The writer remembers a style object's entry whatever the
 * cell's value, and gives a cell without a number format one by its value's kind, so the
 * kind of value is part of what makes two cells alike. A style set on a body cell after
 * this must replace the cell's style object, never change it.
 */
export function applyTableStyle(sheet: ExcelJS.Worksheet, columnCount: number, wrapped: readonly number[]): void {
  sheet.properties.defaultRowHeight = 18;
  const wraps = new Set(wrapped);
  const shared = new Map<string, Partial<ExcelJS.Style>>();
  for (let r = 2; r <= sheet.rowCount; r += 1) {
    const row = sheet.getRow(r);
    for (let c = 1; c <= columnCount; c += 1) {
      const cell = row.getCell(c);
      const wrap = wraps.has(c);
      const key = `${cell.type}|${wrap ? 'wrap' : ''}|${JSON.stringify(cell.style)}`;
      let style = shared.get(key);
      if (style === undefined) {
        style = {
          ...cell.style,
          alignment: wrap ? { vertical: 'top', wrapText: true } : { vertical: 'top' },
          border: { bottom: { style: 'hair', color: { argb: COLOURS.slate } } },
        };
        shared.set(key, style);
      }
      cell.style = style;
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
