// The values of a sanitized workbook read for the text exports, and the CSV and
// Markdown forms of them. Cell values come from the already sanitized workbook; sheet
// names, the project name and warnings still pass through the Replacer.
import type ExcelJS from 'exceljs';
import { guardCsvText } from '@tolvar/web/csvGuard.ts';
import type { ScanWarning } from '../project/projectFile.ts';
import { cellText, plainNumber } from '../scan/cellText.ts';
import { loadWorkbook } from '../workbook/loadWorkbook.ts';
import { safeFileName } from './outputNames.ts';
import type { Replacer } from './replacer.ts';

export const TEXT_ROW_LIMIT = 20_000;

export interface SheetValues {
  name: string;
  hidden: boolean;
  rows: string[][];
  truncated: boolean;
  usedColumns: number;
}

export interface CsvFile {
  fileName: string;
  content: string;
  truncated: boolean;
}

const INVALID_DATE = 'A document date was missing or invalid and was left blank in the export. Scanning and export continued.';
const pad = (n: number, width = 2) => String(n).padStart(width, '0');
const localDate = (date: Date) => `${pad(date.getFullYear(), 4)}-${pad(date.getMonth() + 1)}-${pad(date.getDate())}`;
const isEmpty = (value: ExcelJS.CellValue) => value === null || value === undefined || value === '';

export interface WorkbookValues {
  sheets: SheetValues[];
  warnings: ScanWarning[];
}

/** The values of the workbook in the bytes. */
export async function readSheetValues(bytes: Uint8Array): Promise<WorkbookValues> {
  return sheetValues(await loadWorkbook(bytes));
}

/**
 * The values of a loaded workbook. Reading adds empty rows and cells to the sheets
 * (ExcelJS makes them on request), so a workbook still to be written is read after.
 */
export function sheetValues(workbook: ExcelJS.Workbook): WorkbookValues {
  const warnings: ScanWarning[] = [];
  const sheets = workbook.worksheets.map((sheet) => {
    let usedRows = 0;
    let usedColumns = 0;
    sheet.eachRow({ includeEmpty: false }, (row, rowNumber) => {
      row.eachCell({ includeEmpty: false }, (cell, column) => {
        if (isEmpty(cell.value)) return;
        usedRows = Math.max(usedRows, rowNumber);
        usedColumns = Math.max(usedColumns, column);
      });
    });
    const dateText = (date: Date, address: string, r: number, c: number) => {
      if (!Number.isNaN(date.getTime())) return localDate(date);
      warnings.push({
        code: 'invalid-date',
        fileName: '',
        sheet: sheet.name,
        cell: address || `${sheet.name}!R${r}C${c}`,
        message: INVALID_DATE,
      });
      return '';
    };
    const rows: string[][] = [];
    const readRows = Math.min(usedRows, TEXT_ROW_LIMIT);
    for (let r = 1; r <= readRows; r++) {
      const row = sheet.getRow(r);
      const cells: string[] = [];
      for (let c = 1; c <= usedColumns; c++) {
        const cell = row.getCell(c);
        const value = cell.value;
        if (value instanceof Date) {
          cells.push(dateText(value, cell.address, r, c));
        } else if (value !== null && typeof value === 'object' && ('formula' in value || 'sharedFormula' in value)) {
          const result = (value as { result?: unknown }).result;
          if (result === null || result === undefined) cells.push('');
          else if (result instanceof Date) cells.push(dateText(result, cell.address, r, c));
          else if (typeof result === 'number') cells.push(plainNumber(result));
          else if (typeof result === 'object') cells.push(JSON.stringify(result));
          else cells.push(String(result));
        } else {
          cells.push(cellText(value));
        }
      }
      rows.push(cells);
    }
    return { name: sheet.name, hidden: sheet.state !== 'visible', rows, truncated: usedRows > TEXT_ROW_LIMIT, usedColumns };
  });
  return { sheets, warnings };
}

// A cell never runs as a formula where the file is opened; then quoted where needed.
const csvCell = (cell: string) => {
  const text = guardCsvText(cell);
  return /[",\n\r;]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
};

export function buildCsvFiles(sheets: readonly SheetValues[], stem: string, replacer: Replacer): CsvFile[] {
  const used = new Set<string>();
  const files: CsvFile[] = [];
  for (const sheet of sheets) {
    if (sheet.rows.length === 0) continue;
    const base = `${stem} - ${safeFileName(replacer.apply(sheet.name).text)}`;
    let fileName = `${base}.csv`;
    for (let n = 2; used.has(fileName.toLowerCase()); n++) fileName = `${base} (${n}).csv`;
    used.add(fileName.toLowerCase());
    const content = '\uFEFF' + sheet.rows.map((row) => row.map(csvCell).join(',')).join('\r\n');
    files.push({ fileName, content, truncated: sheet.truncated });
  }
  return files;
}

const tableEscape = (text: string) => text.replace(/\|/g, '\\|').replace(/\r?\n/g, ' ');

export interface MarkdownInput {
  projectName: string;
  workbookLabel: string;
  runAt: string;
  appVersion: string;
  sheets: readonly SheetValues[];
  warnings: readonly string[];
  replacer: Replacer;
}

export function buildMarkdown(input: MarkdownInput): string {
  const { replacer } = input;
  const name = (sheet: SheetValues) => tableEscape(replacer.apply(sheet.name).text);
  const lines: string[] = [
    `# Sanitized workbook: ${input.workbookLabel}`,
    '',
    `- Project: ${replacer.apply(input.projectName).text}`,
    `- Generated: ${input.runAt} by Tolvar Scrubber v${input.appVersion} (local, offline)`,
    '',
    '> Sensitive values have been replaced with coded placeholders such as `Client-0001`, `Person-0002`, `BankAccount-0003`. Placeholders are consistent across this project: the same code always refers to the same underlying party or value. Do not attempt to re-identify them.',
    '',
  ];
  if (input.warnings.length > 0) {
    lines.push('## Warnings that may affect interpretation', '', ...input.warnings.map((w) => `- ${tableEscape(w)}`), '');
  }
  lines.push('## Sheets overview', '');
  for (const sheet of input.sheets) {
    const marks = [sheet.hidden ? 'hidden' : '', sheet.rows.length === 0 ? 'empty' : ''].filter(Boolean);
    lines.push(`- ${name(sheet)}: ${sheet.rows.length} rows${marks.length > 0 ? ` (${marks.join(', ')})` : ''}`);
  }
  lines.push('');
  for (const sheet of input.sheets) {
    if (sheet.rows.length === 0) continue;
    lines.push(`## Sheet: ${name(sheet)}${sheet.hidden ? ' (hidden in the workbook)' : ''}`, '');
    const width = Math.max(sheet.usedColumns, ...sheet.rows.map((row) => row.length), 1);
    const row = (cells: string[]) => `| ${cells.join(' | ')} |`;
    const header = sheet.rows[0]!;
    lines.push(row(Array.from({ length: width }, (_, i) => (header[i] ? tableEscape(header[i]!) : `(col ${i + 1})`))));
    lines.push(row(Array.from({ length: width }, () => '---')));
    for (const cells of sheet.rows.slice(1)) lines.push(row(Array.from({ length: width }, (_, i) => tableEscape(cells[i] ?? ''))));
    if (sheet.truncated) {
      lines.push('', '_This sheet exceeded the supported 20,000-row text-export limit. Export must be reviewed before use._');
    }
    lines.push('');
  }
  lines.push(
    '---',
    '_This export was produced locally. It intentionally excludes the mapping between placeholders and original values. Review before uploading to any cloud AI service._',
    '',
  );
  return lines.join('\n');
}
