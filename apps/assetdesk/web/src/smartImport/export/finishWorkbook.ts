// The written clean workbook styled with the audit pack's palette and logo, then its
// package tidied so spreadsheet programs open it without repairs: no editAs on
// one-cell anchors, no custom row heights in the sheet format, a default row height
// everywhere, and no filter range that belongs to no sheet.
import ExcelJS from 'exceljs';
import JSZip from 'jszip';
import type * as XLSX from 'xlsx';
import { writeWorkbookBytes } from '../../exports/workbookBytes.ts';
import { withoutOneCellEditAs } from '../../auditPack/drawingFix.ts';
import { LOGO_PNG_BASE64 } from '../../auditPack/logo.ts';
import { MONEY_FORMAT, PALETTE } from '../../auditPack/palette.ts';
import { fill } from '../../auditPack/sheetStyles.ts';
import { ASSET_CLASS_ORDER } from '../../model/assetClasses.ts';
import { classSheetName } from '../../import/importTemplates.ts';
import { SMART_IMPORT_SHEETS } from '../../model/importColumns.ts';
import { isReviewBanner } from './reviewSheetLayout.ts';

const HEADER_FILL = 'FFB7F7D0';
const HEADER_BORDER = 'FF8FDDB3';
const BANNER_TEXT = 'FF78350F';
const BANNER_RULE = 'FFD97706';
const CLASS_MONEY_COLUMNS = [6, 7, 11, 13, 15];
const SUMMARY_MONEY_COLUMNS = [3, 5, 6];

const thin = { style: 'thin' as const, color: { argb: HEADER_BORDER } };
const hair = { bottom: { style: 'hair' as const, color: { argb: PALETTE.border } } };
const bodyFont = { size: 10, color: { argb: PALETTE.text } };

// Whole style objects shared by every cell that takes them: the writer recognises a
// style object it has seen, which keeps styling thousands of rows cheap. They are
// never changed after a cell takes them.
const HEADER: Partial<ExcelJS.Style> = {
  font: { bold: true, size: 10, color: { argb: PALETTE.navy } },
  fill: fill(HEADER_FILL),
  alignment: { horizontal: 'center', vertical: 'middle', wrapText: true },
  border: { top: thin, left: thin, bottom: thin, right: thin },
};
const BODY_TEXT: Partial<ExcelJS.Style> = { font: bodyFont, alignment: { vertical: 'top', wrapText: true }, border: hair };
const BODY_BOLD: Partial<ExcelJS.Style> = { ...BODY_TEXT, font: { ...bodyFont, bold: true } };
const BODY_NUMBER: Partial<ExcelJS.Style> = { font: bodyFont, alignment: { horizontal: 'right', vertical: 'top' }, border: hair };
const BODY_MONEY: Partial<ExcelJS.Style> = { ...BODY_NUMBER, numFmt: MONEY_FORMAT };
const BODY_PASS: Partial<ExcelJS.Style> = { ...BODY_TEXT, fill: fill(PALETTE.green) };
const BODY_FAIL: Partial<ExcelJS.Style> = { ...BODY_TEXT, fill: fill(PALETTE.red) };
const CHECK_TEXT: Partial<ExcelJS.Style> = { font: { ...bodyFont, bold: true }, alignment: { vertical: 'top', wrapText: true } };
const CHECK_MONEY: Partial<ExcelJS.Style> = { font: { ...bodyFont, bold: true }, alignment: { horizontal: 'right', vertical: 'top' }, numFmt: MONEY_FORMAT };
const CHECK_PASS: Partial<ExcelJS.Style> = { ...CHECK_TEXT, fill: fill(PALETTE.green) };
const CHECK_FAIL: Partial<ExcelJS.Style> = { ...CHECK_TEXT, fill: fill(PALETTE.red) };
const REVIEW_BANNER: Partial<ExcelJS.Style> = {
  font: { bold: true, size: 12, color: { argb: BANNER_TEXT } },
  fill: fill(PALETTE.amber),
  alignment: { horizontal: 'left', vertical: 'middle', wrapText: false },
  border: { top: { style: 'medium', color: { argb: BANNER_RULE } }, bottom: { style: 'medium', color: { argb: BANNER_RULE } } },
};
const SUMMARY_BANNER: Partial<ExcelJS.Style> = {
  font: { bold: true, size: 10, color: { argb: BANNER_TEXT } },
  fill: fill(PALETTE.amber),
  alignment: { wrapText: true, vertical: 'middle' },
};
const SUMMARY_BANNER_FIRST: Partial<ExcelJS.Style> = { ...SUMMARY_BANNER, alignment: { wrapText: true, vertical: 'middle', indent: 10 } };

const styleRow = (row: ExcelJS.Row, style: (cell: ExcelJS.Cell, column: number) => Partial<ExcelJS.Style>) =>
  row.eachCell((cell, column) => {
    cell.style = style(cell, column);
  });

const passOrFail = (value: ExcelJS.CellValue) =>
  typeof value === 'string' ? (value.startsWith('PASS') ? 'pass' : value.startsWith('FAIL') ? 'fail' : null) : null;

function freeze(sheet: ExcelJS.Worksheet, headerRow: number): void {
  sheet.views = [{ state: 'frozen', ySplit: Math.max(headerRow, 1), showGridLines: false }];
}

function styleSummary(workbook: ExcelJS.Workbook, sheet: ExcelJS.Worksheet): void {
  const banner = sheet.getRow(1);
  banner.height = 54;
  styleRow(banner, (_cell, column) => (column === 1 ? SUMMARY_BANNER_FIRST : SUMMARY_BANNER));
  const logo = workbook.addImage({ base64: LOGO_PNG_BASE64, extension: 'png' });
  sheet.addImage(logo, { tl: { col: 0.12, row: 0.12 }, ext: { width: 40, height: 40 }, editAs: 'oneCell' });
  let frozen = 0;
  for (let r = 2; r <= sheet.rowCount; r++) {
    const row = sheet.getRow(r);
    const values = (row.values as ExcelJS.CellValue[]).slice(1);
    const first = values[0];
    const hasNumber = values.some((value) => typeof value === 'number');
    const leadingTexts = values.slice(0, 4).filter((value) => typeof value === 'string' && value !== '').length;
    const money = (cell: ExcelJS.Cell, column: number) => typeof cell.value === 'number' && SUMMARY_MONEY_COLUMNS.includes(column);
    if (!hasNumber && leadingTexts >= 4) {
      styleRow(row, () => HEADER);
      if (frozen === 0) frozen = r;
    } else if (typeof first === 'string' && first.startsWith('CHECK')) {
      styleRow(row, (cell, column) => {
        const verdict = passOrFail(cell.value);
        if (verdict) return verdict === 'pass' ? CHECK_PASS : CHECK_FAIL;
        return money(cell, column) ? CHECK_MONEY : CHECK_TEXT;
      });
    } else {
      styleRow(row, (cell, column) => {
        const verdict = passOrFail(cell.value);
        if (verdict) return verdict === 'pass' ? BODY_PASS : BODY_FAIL;
        if (money(cell, column)) return BODY_MONEY;
        if (typeof cell.value === 'number') return BODY_NUMBER;
        return column === 1 ? BODY_BOLD : BODY_TEXT;
      });
    }
  }
  freeze(sheet, frozen || 1);
}

const CLASS_SHEETS = new Set(ASSET_CLASS_ORDER.map(classSheetName));

function styleSheet(sheet: ExcelJS.Worksheet): void {
  const bannered = isReviewBanner(sheet.getRow(1).getCell(1).value);
  const headerRow = bannered ? 2 : 1;
  const header = sheet.getRow(headerRow);
  const headerText = (column: number) => String(header.getCell(column).value ?? '');
  const money = CLASS_SHEETS.has(sheet.name)
    || (headerText(6) === 'Cost' && (header.values as ExcelJS.CellValue[]).some((value) => String(value ?? '').includes('Acc Depreciation')));
  if (bannered) {
    sheet.getRow(1).getCell(1).style = REVIEW_BANNER;
    sheet.getRow(1).height = 26;
  }
  styleRow(header, () => HEADER);
  for (let r = headerRow + 1; r <= sheet.rowCount; r++) {
    styleRow(sheet.getRow(r), (cell, column) => {
      if (typeof cell.value !== 'number') return BODY_TEXT;
      return money && CLASS_MONEY_COLUMNS.includes(column) ? BODY_MONEY : BODY_NUMBER;
    });
  }
  freeze(sheet, headerRow);
}

/** Removes `customHeight` from the sheet format and gives it a default row height when it has none. */
export function withSheetFormatFixed(xml: string): string {
  return xml.replace(/<sheetFormatPr\b[^>]*?\/?>/g, (tag) => {
    let fixed = tag.replace(/\s+customHeight="[^"]*"/g, '');
    if (!/\sdefaultRowHeight="/.test(fixed)) fixed = fixed.replace(/^<sheetFormatPr/, '<sheetFormatPr defaultRowHeight="15"');
    return fixed;
  });
}

/** Drops `_xlnm._FilterDatabase` names that belong to no sheet, and an emptied `definedNames`. */
export function withoutUnscopedFilterNames(xml: string): string {
  const cleaned = xml.replace(/<definedName\b[^>]*>[^<]*<\/definedName>/g, (tag) =>
    /\bname="_xlnm\._FilterDatabase"/.test(tag) && !/\blocalSheetId="/.test(tag) ? '' : tag);
  return cleaned.replace(/<definedNames>\s*<\/definedNames>|<definedNames\s*\/>/g, '');
}

export async function tidyPackage(bytes: Uint8Array): Promise<Uint8Array> {
  const zip = await JSZip.loadAsync(bytes);
  for (const name of Object.keys(zip.files)) {
    const file = zip.file(name);
    if (!file) continue;
    if (name.startsWith('xl/drawings/') && name.endsWith('.xml')) zip.file(name, withoutOneCellEditAs(await file.async('string')));
    else if (/^xl\/worksheets\/[^/]+\.xml$/.test(name)) zip.file(name, withSheetFormatFixed(await file.async('string')));
    else if (name === 'xl/workbook.xml') zip.file(name, withoutUnscopedFilterNames(await file.async('string')));
  }
  return zip.generateAsync({ type: 'uint8array', compression: 'DEFLATE', compressionOptions: { level: 6 } });
}

/** The styled, tidied package of the workbook SheetJS wrote. */
export async function finishWorkbook(bytes: Uint8Array): Promise<Uint8Array> {
  const workbook = new ExcelJS.Workbook();
  await workbook.xlsx.load(bytes as unknown as ArrayBuffer);
  workbook.creator = 'Tolvar Assetdesk';
  for (const sheet of workbook.worksheets) {
    if (sheet.name === SMART_IMPORT_SHEETS.summary) styleSummary(workbook, sheet);
    else styleSheet(sheet);
  }
  // Stored, not compressed: the tidy step compresses the package once.
  const written = await workbook.xlsx.writeBuffer({ zip: { compression: 'STORE' } } as ExcelJS.XlsxWriteOptions);
  return tidyPackage(new Uint8Array(written as ArrayBuffer));
}

/** The bytes the page saves: the built workbook written by SheetJS, then finished. */
export function cleanWorkbookPackage(workbook: XLSX.WorkBook): Promise<Uint8Array> {
  return finishWorkbook(writeWorkbookBytes(workbook, true));
}
