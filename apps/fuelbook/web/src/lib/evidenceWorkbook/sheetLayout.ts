// The evidence workbook's sheet furniture: number formats, colours, the page setup and
// title block every sheet has, tables with their header and "No records" row, field
// tables and section labels. Style objects are shared by every cell that takes them,
// so styling thousands of rows stays cheap; they are never changed after use.
import type ExcelJS from 'exceljs';

export const FORMATS = {
  litres: '#,##0.000;[Red](#,##0.000);-',
  signedLitres: '+#,##0.000;[Red]-#,##0.000;-',
  rand: '"R" #,##0.00;[Red]("R" #,##0.00);-',
  percent: '0.00%',
  date: 'yyyy-mm-dd',
  dateTime: 'yyyy-mm-dd hh:mm',
  meter: '#,##0.00',
} as const;

export const COLOURS = {
  header: 'FF263649',
  white: 'FFFFFFFF',
  body: 'FF17202A',
  subtitle: 'FF52606D',
  section: 'FFE9E1D4',
  border: 'FFCBD5E1',
  warning: 'FFFEF3C7',
  blocker: 'FFFEE2E2',
  blockerText: 'FF991B1B',
  pass: 'FFDCFCE7',
} as const;

export const NO_RECORDS = 'No records in selected scope.';

export type CellValue = string | number | Date | null;

export interface Column {
  header: string;
  width: number;
  format?: string;
}

export const solidFill = (argb: string): ExcelJS.Fill => ({ type: 'pattern', pattern: 'solid', fgColor: { argb } });

const bodyFont: Partial<ExcelJS.Font> = { size: 10, color: { argb: COLOURS.body } };
const thin = { style: 'thin' as const, color: { argb: COLOURS.border } };
const hairBottom: Partial<ExcelJS.Borders> = { bottom: { style: 'hair', color: { argb: COLOURS.border } } };

const HEADER_STYLE: Partial<ExcelJS.Style> = {
  font: { bold: true, color: { argb: COLOURS.white } },
  fill: solidFill(COLOURS.header),
  alignment: { vertical: 'middle', wrapText: true },
  border: { top: thin, left: thin, bottom: thin, right: thin },
};
const BODY_STYLE: Partial<ExcelJS.Style> = { font: bodyFont, alignment: { vertical: 'top', wrapText: true }, border: hairBottom };
const formatted = new Map<string, Partial<ExcelJS.Style>>();
function bodyStyle(numFmt: string | undefined): Partial<ExcelJS.Style> {
  if (!numFmt) return BODY_STYLE;
  let style = formatted.get(numFmt);
  if (!style) {
    style = { ...BODY_STYLE, numFmt };
    formatted.set(numFmt, style);
  }
  return style;
}

/** A value a cell may hold: non-finite numbers and stray object texts become empty. */
export function cleanValue(value: CellValue | undefined): CellValue {
  if (value === undefined) return null;
  if (typeof value === 'number') return Number.isFinite(value) ? value : null;
  if (value === 'undefined' || value === '[object Object]') return '';
  if (value instanceof Date && Number.isNaN(value.getTime())) return null;
  return value;
}

/** A new sheet with the page setup and footer every sheet of the workbook shares. */
export function addSheet(workbook: ExcelJS.Workbook, name: string, onePageTall = false): ExcelJS.Worksheet {
  return workbook.addWorksheet(name, {
    properties: { defaultRowHeight: 18 },
    pageSetup: {
      orientation: 'landscape', paperSize: 9, fitToPage: true, fitToWidth: 1, fitToHeight: onePageTall ? 1 : 0,
      margins: { left: 0.25, right: 0.25, top: 0.5, bottom: 0.5, header: 0.2, footer: 0.2 },
    },
    headerFooter: { oddFooter: '&L&"Arial,Regular"&9Tolvar Diesel Evidence&C&9Page &P of &N&R&9Local working paper' },
  });
}

/** Title in A1:F1 and subtitle in A2:F2; content starts at row 4. */
export function writeTitle(sheet: ExcelJS.Worksheet, title: string, subtitle: string): number {
  sheet.mergeCells('A1:F1');
  const titleCell = sheet.getCell('A1');
  titleCell.value = title;
  titleCell.style = { font: { bold: true, size: 15, color: { argb: COLOURS.white } }, fill: solidFill(COLOURS.header), alignment: { vertical: 'middle' } };
  sheet.getRow(1).height = 28;
  sheet.mergeCells('A2:F2');
  const subtitleCell = sheet.getCell('A2');
  subtitleCell.value = subtitle;
  subtitleCell.style = { font: { italic: true, size: 10, color: { argb: COLOURS.subtitle } }, alignment: { vertical: 'top', wrapText: true } };
  sheet.getRow(2).height = 32;
  return 4;
}

function widen(sheet: ExcelJS.Worksheet, index: number, width: number): void {
  const column = sheet.getColumn(index);
  if (!column.width || column.width < width) column.width = width;
}

function writeHeader(sheet: ExcelJS.Worksheet, at: number, headers: readonly string[]): void {
  const row = sheet.getRow(at);
  row.height = 28;
  headers.forEach((header, i) => {
    const cell = row.getCell(i + 1);
    cell.value = header;
    cell.style = HEADER_STYLE;
  });
}

function writeBodyRow(sheet: ExcelJS.Worksheet, at: number, values: readonly CellValue[], formats: readonly (string | undefined)[]): ExcelJS.Row {
  const row = sheet.getRow(at);
  for (let i = 0; i < formats.length; i += 1) {
    const value = cleanValue(values[i]);
    const cell = row.getCell(i + 1);
    cell.value = value;
    cell.style = bodyStyle(formats[i] ?? (value instanceof Date ? FORMATS.date : undefined));
  }
  return row;
}

/**
 * A table at row `at`: the header, one row per record (or the single "No records"
 * row), the auto-filter over it when it has records. Answers the next content row,
 * two below the last.
 */
export function writeTable(sheet: ExcelJS.Worksheet, at: number, columns: readonly Column[], rows: readonly (readonly CellValue[])[]): number {
  columns.forEach((c, i) => widen(sheet, i + 1, c.width));
  writeHeader(sheet, at, columns.map((c) => c.header));
  const formats = columns.map((c) => c.format);
  if (rows.length === 0) {
    writeBodyRow(sheet, at + 1, [NO_RECORDS], formats);
    return at + 3;
  }
  rows.forEach((values, i) => writeBodyRow(sheet, at + 1 + i, values, formats));
  const last = at + rows.length;
  sheet.autoFilter = { from: { row: at, column: 1 }, to: { row: last, column: columns.length } };
  return last + 2;
}

export interface Field {
  label: string;
  value: CellValue;
  format?: string;
}

/** The "Control / field", "Value" table; answers the next content row. */
export function writeFields(sheet: ExcelJS.Worksheet, at: number, fields: readonly Field[]): number {
  widen(sheet, 1, 46);
  widen(sheet, 2, 88);
  writeHeader(sheet, at, ['Control / field', 'Value']);
  fields.forEach((f, i) => writeBodyRow(sheet, at + 1 + i, [f.label, f.value], [undefined, f.format]));
  return at + fields.length + 2;
}

/** The section's label in column A; its table starts on the next row. */
export function writeSection(sheet: ExcelJS.Worksheet, at: number, text: string): number {
  const row = sheet.getRow(at);
  row.height = 22;
  const cell = row.getCell(1);
  cell.value = text;
  cell.style = { font: { ...bodyFont, bold: true }, fill: solidFill(COLOURS.section) };
  return at + 1;
}
