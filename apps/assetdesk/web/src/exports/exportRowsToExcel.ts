// A list of records as a saved one-sheet workbook (with optional extra sheets).
import * as XLSX from 'xlsx';
import { EXCEL_FILTER, saveFileDialog } from './fileDialogs.ts';
import { writeBytes, writeWorkbookBytes } from './workbookBytes.ts';

export type Row = Record<string, unknown>;

export interface ExtraSheet {
  sheetName: string;
  worksheet?: XLSX.WorkSheet;
  rows?: Row[];
  headers?: string[];
}

export interface ExportRowsOptions {
  sheetName?: string;
  title?: string;
  headers?: string[];
  disclaimer?: string;
  extraSheets?: ExtraSheet[];
}

function mainSheet(rows: Row[], options: ExportRowsOptions): XLSX.WorkSheet {
  if (options.disclaimer !== undefined) {
    const headers = options.headers ?? (rows[0] ? Object.keys(rows[0]) : []);
    const sheet = XLSX.utils.aoa_to_sheet([[options.disclaimer]]);
    if (headers.length === 0) {
      if (rows.length > 0) XLSX.utils.sheet_add_json(sheet, rows, { origin: 'A2' });
      return sheet;
    }
    XLSX.utils.sheet_add_aoa(sheet, [headers], { origin: 'A3' });
    XLSX.utils.sheet_add_json(sheet, rows, { origin: 'A4', header: headers, skipHeader: true });
    return sheet;
  }
  if (rows.length > 0) return XLSX.utils.json_to_sheet(rows);
  if (options.headers) return XLSX.utils.aoa_to_sheet([options.headers]);
  return XLSX.utils.aoa_to_sheet([]);
}

function extraSheet(extra: ExtraSheet): XLSX.WorkSheet {
  if (extra.worksheet) return extra.worksheet;
  if (extra.rows) return XLSX.utils.json_to_sheet(extra.rows, extra.headers ? { header: extra.headers } : undefined);
  return XLSX.utils.aoa_to_sheet(extra.headers ? [extra.headers] : []);
}

/** The workbook `exportRowsToExcel` writes. */
export function rowsWorkbook(rows: Row[], options: ExportRowsOptions = {}): XLSX.WorkBook {
  const workbook = XLSX.utils.book_new();
  XLSX.utils.book_append_sheet(workbook, mainSheet(rows, options), options.sheetName ?? 'Export');
  for (const extra of options.extraSheets ?? []) XLSX.utils.book_append_sheet(workbook, extraSheet(extra), extra.sheetName);
  return workbook;
}

/** True when the file was written, false when the dialog was cancelled; rejects with the
 * native error text when the write fails. */
export async function exportRowsToExcel(rows: Row[], suggestedFileName: string, options: ExportRowsOptions = {}): Promise<boolean> {
  const bytes = writeWorkbookBytes(rowsWorkbook(rows, options));
  const path = await saveFileDialog({ defaultPath: suggestedFileName, title: options.title ?? 'Save Excel export', filters: [EXCEL_FILTER] });
  if (path === null || path === undefined) return false;
  await writeBytes(path, bytes);
  return true;
}
