// A worksheet's rows counted from the sheet's first row. A producer may start the
// used range lower down ("A3:D40" when the first rows are empty); the rows above it
// are given back empty so that row numbers are the ones the user sees in Excel,
// whichever program saved the file.
import * as XLSX from 'xlsx';
import { sheetRows } from '../import/sheetRows.ts';

export function sheetRowsFromTop(sheet: XLSX.WorkSheet, date1904 = false): unknown[][] {
  const rows = sheetRows(sheet, date1904);
  if (!sheet['!ref']) return rows;
  const top = XLSX.utils.decode_range(sheet['!ref']).s.r;
  return top > 0 ? [...Array.from({ length: top }, (): unknown[] => []), ...rows] : rows;
}
