// A worksheet's cells as values. Every workbook reader of assetdesk goes through these,
// so a date cell and a number cell read the same whichever program wrote the file.
import * as XLSX from 'xlsx';
import { localIsoDate } from './cellText.ts';

function isoOfParts(y: number, m: number, d: number): string {
  return `${y}-${String(m).padStart(2, '0')}-${String(d).padStart(2, '0')}`;
}

/**
 * One cell: a date as "YYYY-MM-DD", a finite number as itself, else the shown text.
 * Date serials are turned into calendar days without passing through the local
 * clock, so the day read does not depend on the time zone of the machine.
 */
export function cellValue(cell: XLSX.CellObject | undefined, date1904 = false): unknown {
  if (!cell) return '';
  if (cell.t === 'd' && cell.v instanceof Date) return localIsoDate(cell.v);
  if (cell.t === 'n' && typeof cell.v === 'number' && Number.isFinite(cell.v)) {
    if (cell.z !== undefined && XLSX.SSF.is_date(cell.z)) {
      const parts = XLSX.SSF.parse_date_code(cell.v, { date1904 });
      if (parts && parts.y >= 100) return isoOfParts(parts.y, parts.m, parts.d);
    }
    return cell.v;
  }
  if (cell.t === 'e' || cell.t === 'z') return cell.w ?? '';
  return cell.w ?? (cell.v === undefined ? '' : String(cell.v));
}

/** A worksheet (read with number formats kept) as rows of cells, empty text for empty cells. */
export function sheetRows(sheet: XLSX.WorkSheet, date1904 = false): unknown[][] {
  if (!sheet['!ref']) return [];
  const range = XLSX.utils.decode_range(sheet['!ref']);
  const rows: unknown[][] = [];
  for (let r = range.s.r; r <= range.e.r; r += 1) {
    const row: unknown[] = [];
    for (let c = range.s.c; c <= range.e.c; c += 1) {
      row.push(cellValue(sheet[XLSX.utils.encode_cell({ r, c })] as XLSX.CellObject | undefined, date1904));
    }
    rows.push(row);
  }
  return rows;
}
