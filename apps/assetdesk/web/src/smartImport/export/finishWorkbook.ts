// The written clean workbook styled with the audit pack's palette and logo, then its
// package tidied so spreadsheet programs open it without repairs: no editAs on
// one-cell anchors, no custom row heights in the sheet format, a default row height
// everywhere, and no filter range that belongs to no sheet.
import ExcelJS from 'exceljs';
import JSZip from 'jszip';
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

function styleHeader(row: ExcelJS.Row): void {
  row.eachCell((cell) => {
    cell.font = { bold: true, size: 10, color: { argb: PALETTE.navy } };
    cell.fill = fill(HEADER_FILL);
    cell.alignment = { horizontal: 'center', vertical: 'middle', wrapText: true };
    cell.border = { top: thin, left: thin, bottom: thin, right: thin };
  });
}

function styleBody(row: ExcelJS.Row, boldFirst = false): void {
  row.eachCell((cell, column) => {
    cell.font = { size: 10, color: { argb: PALETTE.text }, bold: boldFirst && column === 1 && typeof cell.value === 'string' };
    cell.alignment = typeof cell.value === 'number' ? { horizontal: 'right', vertical: 'top' } : { vertical: 'top', wrapText: true };
    cell.border = { bottom: { style: 'hair', color: { argb: PALETTE.border } } };
  });
}

function styleReviewBanner(row: ExcelJS.Row): void {
  const cell = row.getCell(1);
  cell.font = { bold: true, size: 12, color: { argb: BANNER_TEXT } };
  cell.fill = fill(PALETTE.amber);
  cell.alignment = { horizontal: 'left', vertical: 'middle', wrapText: false };
  cell.border = { top: { style: 'medium', color: { argb: BANNER_RULE } }, bottom: { style: 'medium', color: { argb: BANNER_RULE } } };
  row.height = 26;
}

function freeze(sheet: ExcelJS.Worksheet, headerRow: number): void {
  sheet.views = [{ state: 'frozen', ySplit: Math.max(headerRow, 1), showGridLines: false }];
}

function styleSummary(workbook: ExcelJS.Workbook, sheet: ExcelJS.Worksheet): void {
  const banner = sheet.getRow(1);
  banner.height = 54;
  banner.eachCell((cell, column) => {
    cell.font = { bold: true, size: 10, color: { argb: BANNER_TEXT } };
    cell.fill = fill(PALETTE.amber);
    cell.alignment = { wrapText: true, vertical: 'middle', ...(column === 1 ? { indent: 10 } : {}) };
  });
  const logo = workbook.addImage({ base64: LOGO_PNG_BASE64, extension: 'png' });
  sheet.addImage(logo, { tl: { col: 0.12, row: 0.12 }, ext: { width: 40, height: 40 }, editAs: 'oneCell' });
  let frozen = 0;
  for (let r = 2; r <= sheet.rowCount; r++) {
    const row = sheet.getRow(r);
    for (const column of SUMMARY_MONEY_COLUMNS) {
      const cell = row.getCell(column);
      if (typeof cell.value === 'number') {
        cell.numFmt = MONEY_FORMAT;
        cell.alignment = { horizontal: 'right' };
      }
    }
    const values = (row.values as ExcelJS.CellValue[]).slice(1);
    const first = values[0];
    const hasNumber = values.some((value) => typeof value === 'number');
    const leadingTexts = values.slice(0, 4).filter((value) => typeof value === 'string' && value !== '').length;
    if (!hasNumber && leadingTexts >= 4) {
      styleHeader(row);
      if (frozen === 0) frozen = r;
    } else if (typeof first === 'string' && first.startsWith('CHECK')) {
      row.eachCell((cell) => {
        cell.font = { bold: true, size: 10, color: { argb: PALETTE.text } };
        if (typeof cell.value === 'string' && cell.value.startsWith('PASS')) cell.fill = fill(PALETTE.green);
        else if (typeof cell.value === 'string' && cell.value.startsWith('FAIL')) cell.fill = fill(PALETTE.red);
      });
    } else {
      styleBody(row, true);
      for (const column of SUMMARY_MONEY_COLUMNS) {
        const cell = row.getCell(column);
        if (typeof cell.value === 'number') cell.alignment = { horizontal: 'right', vertical: 'top' };
      }
      row.eachCell((cell) => {
        if (typeof cell.value === 'string' && cell.value.startsWith('FAIL')) cell.fill = fill(PALETTE.red);
        else if (typeof cell.value === 'string' && cell.value.startsWith('PASS')) cell.fill = fill(PALETTE.green);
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
  if (bannered) styleReviewBanner(sheet.getRow(1));
  styleHeader(header);
  for (let r = headerRow + 1; r <= sheet.rowCount; r++) {
    const row = sheet.getRow(r);
    styleBody(row);
    if (!money) continue;
    for (const column of CLASS_MONEY_COLUMNS) {
      const cell = row.getCell(column);
      if (typeof cell.value === 'number') cell.numFmt = MONEY_FORMAT;
    }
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
