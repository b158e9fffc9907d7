// The export model written as an Excel package with SheetJS: values only, every number
// cell formatted "#,##0.00;(#,##0.00)", every column wide enough for its widest cell.
import * as XLSX from 'xlsx';
import { columnWidths } from './columnWidths.ts';
import type { ExportSheet } from './exportModel.ts';

export const AMOUNT_FORMAT = '#,##0.00;(#,##0.00)';

/** Sheet names without : \ / ? * [ ], white space collapsed, "Sheet {n}" when empty, at most 31 characters. */
export function cleanSheetName(name: string, position: number): string {
  const cleaned = name.replace(/[:\\/?*[\]]/g, ' ').replace(/\s+/g, ' ').trim();
  return (cleaned === '' ? `Sheet ${position}` : cleaned).slice(0, 31);
}

export function buildXlsxBytes(model: readonly ExportSheet[]): Uint8Array {
  const book = XLSX.utils.book_new();
  model.forEach((sheet, index) => {
    const worksheet = XLSX.utils.aoa_to_sheet(sheet.rows);
    for (const [address, cell] of Object.entries(worksheet)) {
      if (!address.startsWith('!') && (cell as XLSX.CellObject).t === 'n') (cell as XLSX.CellObject).z = AMOUNT_FORMAT;
    }
    worksheet['!cols'] = columnWidths(sheet.rows).map((wch) => ({ wch }));
    XLSX.utils.book_append_sheet(book, worksheet, cleanSheetName(sheet.name, index + 1));
  });
  // 'buffer' hands back the package's bytes as they are (a Uint8Array in the page, a
  // Buffer under Node); 'array' copies them through a text of one character per byte,
  // which took most of the export's time.
  const written: Uint8Array = XLSX.write(book, { type: 'buffer', bookType: 'xlsx' });
  return new Uint8Array(written.buffer, written.byteOffset, written.byteLength);
}
