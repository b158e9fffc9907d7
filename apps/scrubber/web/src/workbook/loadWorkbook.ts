// The one workbook loader of the page: the scan, and later the sanitizing writer and
// the checks of an export, read workbooks only through it.
import ExcelJS from 'exceljs';
import { fillPlainNotes } from './plainNotes.ts';
import { checkPackageLimits, PACKAGE_LIMITS, type PackageLimits } from './packageLimits.ts';

export const WORKBOOK_READ_ERROR =
  'Could not read this file as an XLSX workbook. It may be corrupted, password-protected, or not a real .xlsx file.';
export const NO_SHEETS = 'This workbook contains no sheets.';

/** The workbook in the bytes; fails with the read error (its cause the reader's own) or "no sheets". */
export async function loadWorkbook(bytes: Uint8Array, limits: PackageLimits = PACKAGE_LIMITS): Promise<ExcelJS.Workbook> {
  const workbook = new ExcelJS.Workbook();
  try {
    const zip = await checkPackageLimits(bytes, limits);
    await workbook.xlsx.load(bytes as unknown as ArrayBuffer);
    await fillPlainNotes(zip, workbook);
  } catch (cause) {
    throw new Error(WORKBOOK_READ_ERROR, { cause });
  }
  if (workbook.worksheets.length === 0) throw new Error(NO_SHEETS);
  return workbook;
}
