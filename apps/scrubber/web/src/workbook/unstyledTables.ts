// A table saved without a style (no <tableStyleInfo>, as some desktop programs write
// it) is read by ExcelJS with a null style, which its writer cannot write. Such a
// table is given an empty style: no style name and no banding, as it was.
import type ExcelJS from 'exceljs';

interface TableModel {
  style?: Record<string, unknown> | null;
}

export function keepUnstyledTables(sheet: ExcelJS.Worksheet): void {
  const tables = (sheet as unknown as { tables?: Record<string, { table?: TableModel }> }).tables ?? {};
  for (const { table } of Object.values(tables)) {
    if (table && (table.style === null || table.style === undefined)) {
      table.style = { theme: null, showFirstColumn: false, showLastColumn: false, showRowStripes: false, showColumnStripes: false };
    }
  }
}
