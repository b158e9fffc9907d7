// How a cell's value becomes text, a label for comparison, and a row record (the
// worksheet's cells are read in `sheetRows.ts`, which carries the workbook library).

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

