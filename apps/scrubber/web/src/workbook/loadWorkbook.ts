// The one workbook loader of the page: the scan, and later the sanitizing writer and
// the checks of an export, read workbooks only through it.
import ExcelJS from 'exceljs';
import { fillPlainNotes } from './plainNotes.ts';
import { normalizePartNames } from './partNames.ts';
import { checkPackageLimits, PACKAGE_LIMITS, type PackageLimits } from './packageLimits.ts';

export const WORKBOOK_READ_ERROR =
  'Could not read this file as an XLSX workbook. It may be corrupted, password-protected, or not a real .xlsx file.';
export const NO_SHEETS = 'This workbook contains no sheets.';

/** The workbook in the bytes; fails with the read error (its cause the reader's own) or "no sheets". */
export async function loadWorkbook(bytes: Uint8Array, limits: PackageLimits = PACKAGE_LIMITS): Promise<ExcelJS.Workbook> {
  const workbook = new ExcelJS.Workbook();
  try {
    const zip = await checkPackageLimits(bytes, limits);
    // Parts that another writer placed elsewhere are moved to where the reader looks.
    const readable = (await normalizePartNames(zip)) ? await zip.generateAsync({ type: 'uint8array', compression: 'STORE' }) : bytes;
    await workbook.xlsx.load(readable as unknown as ArrayBuffer);
    await fillPlainNotes(zip, workbook);
  } catch (cause) {
    throw new Error(WORKBOOK_READ_ERROR, { cause });
  }
  if (workbook.worksheets.length === 0) throw new Error(NO_SHEETS);
  return workbook;
}
