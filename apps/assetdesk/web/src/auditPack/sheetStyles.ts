// The row styles of assetdesk's styled workbooks: the title block, tables with a header,
// body and total row, key-value blocks, callouts and section headings. A writer keeps
// the next free row of its sheet.
import type ExcelJS from 'exceljs';
import { registerCellText } from '../reports/reportText.ts';
import { DATE_FORMAT, PALETTE } from './palette.ts';

export type CellValue = string | number | Date | null | undefined;

export const fill = (argb: string): ExcelJS.Fill => ({ type: 'pattern', pattern: 'solid', fgColor: { argb } });
const thin = (argb: string = PALETTE.border): Partial<ExcelJS.Border> => ({ style: 'thin', color: { argb } });

/** A register text as a text cell holds it, empty when empty. */
export function registerText(value: unknown): string | null {
  const text = registerCellText(value);
  return text === '' ? null : text;
}

/** Amounts only when finite. */
export const amountCell = (value: unknown): number | null => (typeof value === 'number' && Number.isFinite(value) ? value : null);

const BODY_FONT = { size: 10, color: { argb: PALETTE.text } };
const HAIR_BELOW: Partial<ExcelJS.Borders> = { bottom: { style: 'hair', color: { argb: PALETTE.border } } };

/** A table column's body styles: for a date, a number and any other value. */
function bodyStyleSet(format: string | undefined): Record<'date' | 'number' | 'text', Partial<ExcelJS.Style>> {
  const numFmt = format ? { numFmt: format } : {};
  const text: Partial<ExcelJS.Style> = { ...numFmt, font: BODY_FONT, alignment: { wrapText: true, vertical: 'top' }, border: HAIR_BELOW };
  return {
    date: { ...text, numFmt: DATE_FORMAT },
    number: { ...numFmt, font: BODY_FONT, alignment: { horizontal: 'right', vertical: 'top' }, border: HAIR_BELOW },
    text,
  };
}

/** A table column's style on the total row. */
function totalStyle(format: string | undefined): Partial<ExcelJS.Style> {
  return {
    ...(format ? { numFmt: format } : {}),
    font: { bold: true },
    fill: fill(PALETTE.warm),
    border: { top: thin(PALETTE.navy), bottom: { style: 'double', color: { argb: PALETTE.navy } } },
  };
}

/**
 * Changes some of a cell's style. A merged cell's style object is shared with the cells
 * it covers, so it changes in place; any other cell may share its table's style object,
 * so it takes a changed copy.
 */
export function restyle(cell: ExcelJS.Cell, change: Partial<ExcelJS.Style>): void {
  if (cell.isMerged) Object.assign(cell.style, change);
  else cell.style = { ...cell.style, ...change };
}

export interface Column {
  header: string;
  width: number;
  format?: string;
}

export class SheetWriter {
  row = 1;

  constructor(readonly sheet: ExcelJS.Worksheet, readonly span = 8) {}

  titleBlock(title: string, subtitle: string): void {
    const s = this.sheet;
    s.mergeCells(1, 1, 1, this.span);
    const head = s.getCell(1, 1);
    head.value = title;
    head.font = { bold: true, size: 14, color: { argb: PALETTE.white } };
    head.fill = fill(PALETTE.navy);
    s.getRow(1).height = 26;
    s.mergeCells(2, 1, 2, this.span);
    const sub = s.getCell(2, 1);
    sub.value = subtitle;
    sub.font = { italic: true, size: 10, color: { argb: PALETTE.muted } };
    sub.alignment = { wrapText: true, vertical: 'top' };
    s.getRow(2).height = 30;
    this.row = 4;
  }

  heading(text: string): void {
    const row = this.sheet.getRow(this.row++);
    row.getCell(1).value = text;
    row.getCell(1).font = { bold: true, size: 11, color: { argb: PALETTE.text } };
    row.height = 22;
  }

  callout(label: string, text: string, argb: string, columns = this.span): void {
    const s = this.sheet;
    const row = s.getRow(this.row);
    row.getCell(1).value = label;
    row.getCell(1).font = { bold: true };
    row.getCell(1).fill = fill(argb);
    s.mergeCells(this.row, 2, this.row, columns);
    row.getCell(2).value = text;
    row.getCell(2).fill = fill(argb);
    row.getCell(2).alignment = { wrapText: true, vertical: 'top' };
    row.height = 30;
    this.row += 2;
  }

  keyValues(pairs: readonly [string, CellValue][], columns: number): void {
    for (const [key, value] of pairs) {
      const row = this.sheet.getRow(this.row);
      row.getCell(1).value = key;
      row.getCell(1).font = { bold: true };
      this.sheet.mergeCells(this.row, 2, this.row, columns);
      row.getCell(2).value = value ?? null;
      row.getCell(2).alignment = { wrapText: true };
      for (let c = 1; c <= columns; c++) row.getCell(c).border = { bottom: { style: 'hair', color: { argb: PALETTE.border } } };
      this.row++;
    }
    this.row++;
  }

  /** Header row, body (or the empty message) and, with rows, the total row. */
  table(columns: readonly Column[], rows: readonly CellValue[][], options: { total?: CellValue[]; empty?: string; filter?: boolean } = {}): void {
    const s = this.sheet;
    const headerRow = s.getRow(this.row);
    columns.forEach((column, i) => {
      const cell = headerRow.getCell(i + 1);
      cell.value = column.header;
      cell.font = { bold: true, size: 10, color: { argb: PALETTE.white } };
      cell.fill = fill(PALETTE.navy);
      cell.alignment = { wrapText: true, vertical: 'middle' };
      cell.border = { top: thin(), left: thin(), bottom: thin(), right: thin() };
      const col = s.getColumn(i + 1);
      col.width = Math.max(col.width ?? 0, column.width);
    });
    headerRow.height = 30;
    const headerIndex = this.row++;
    if (rows.length === 0) {
      const cell = s.getRow(this.row++).getCell(1);
      cell.value = options.empty ?? 'No records in this scope.';
      cell.font = { italic: true, size: 10, color: { argb: PALETTE.muted } };
      this.row++;
      return;
    }
    // Every cell of a kind shares one whole style object: the writer recognises a style
    // object it has seen, which keeps styling thousands of rows cheap. The objects are
    // made for this table and never changed after a cell takes them.
    const bodyStyles = columns.map((column) => bodyStyleSet(column.format));
    for (const values of rows) {
      const row = s.getRow(this.row++);
      values.forEach((value, i) => {
        const cell = row.getCell(i + 1);
        cell.value = value ?? null;
        const styles = bodyStyles[i] ?? bodyStyleSet(undefined);
        cell.style = value instanceof Date ? styles.date : typeof value === 'number' ? styles.number : styles.text;
      });
    }
    const lastBody = this.row - 1;
    if (options.total) {
      const row = s.getRow(this.row++);
      const totalStyles = columns.map((column) => totalStyle(column.format));
      options.total.forEach((value, i) => {
        const cell = row.getCell(i + 1);
        cell.value = value ?? null;
        cell.style = totalStyles[i] ?? totalStyle(undefined);
      });
      row.height = 20;
    }
    if (options.filter !== false) {
      s.autoFilter = { from: { row: headerIndex, column: 1 }, to: { row: lastBody, column: columns.length } };
      s.views = [{ state: 'frozen', ySplit: headerIndex, showGridLines: false }];
    }
    this.row++;
  }
}

/** Landscape A4, one page wide, with the footer naming the sheet's scope. */
export function pageSetup(sheet: ExcelJS.Worksheet, footerLeft: string): void {
  sheet.properties.defaultRowHeight = 18;
  sheet.pageSetup = {
    ...sheet.pageSetup,
    orientation: 'landscape',
    fitToPage: true,
    fitToWidth: 1,
    fitToHeight: 0,
    paperSize: 9,
    margins: { left: 0.25, right: 0.25, top: 0.5, bottom: 0.5, header: 0.2, footer: 0.2 },
  };
  sheet.headerFooter = { oddFooter: `&L&9${footerLeft.replace(/&/g, '&&')}&C&9Page &P of &N&R&9Tolvar Assetdesk` };
}
