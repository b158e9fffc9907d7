// How a spreadsheet cell becomes text, a label for comparison, and a row record.
// Every workbook reader of assetdesk goes through these, so a date cell and a number
// cell read the same whichever program wrote the file.
import * as XLSX from 'xlsx';

/** A date's local calendar day as "YYYY-MM-DD" (year unpadded). */
export function localIsoDate(value: Date): string {
  const month = String(value.getMonth() + 1).padStart(2, '0');
  const day = String(value.getDate()).padStart(2, '0');
  return `${value.getFullYear()}-${month}-${day}`;
}

export function cellText(value: unknown): string {
  if (value === null || value === undefined) return '';
  if (value instanceof Date) return Number.isNaN(value.getTime()) ? '' : localIsoDate(value);
  return String(value).trim();
}

/** Lower-case words of a-z and 0-9 with single spaces; "&" reads as "and". */
export function normaliseLabel(value: unknown): string {
  return cellText(value)
    .toLowerCase()
    .replace(/&/g, ' and ')
    .replace(/[^a-z0-9]+/g, ' ')
    .trim();
}

export function isBlankRow(cells: readonly unknown[]): boolean {
  return cells.every((cell) => cellText(cell) === '');
}

export function rowToRecord(headers: readonly string[], cells: readonly unknown[]): Record<string, unknown> {
  const record: Record<string, unknown> = {};
  headers.forEach((header, index) => {
    record[header] = index < cells.length ? cells[index] : '';
  });
  return record;
}

/** One cell: the raw value when it is a date or a finite number, else the shown text. */
export function mergeCell(raw: unknown, formatted: unknown): unknown {
  if (raw instanceof Date && !Number.isNaN(raw.getTime())) return localIsoDate(raw);
  if (typeof raw === 'number' && Number.isFinite(raw)) return raw;
  return formatted ?? '';
}

/** A worksheet (read with cellDates) as rows of cells, empty text for empty cells. */
export function sheetRows(sheet: XLSX.WorkSheet): unknown[][] {
  const shown = XLSX.utils.sheet_to_json<unknown[]>(sheet, { header: 1, raw: false, defval: '', blankrows: true });
  const raw = XLSX.utils.sheet_to_json<unknown[]>(sheet, { header: 1, raw: true, defval: '', blankrows: true });
  return shown.map((row, r) => row.map((cell, c) => mergeCell(raw[r]?.[c], cell)));
}
