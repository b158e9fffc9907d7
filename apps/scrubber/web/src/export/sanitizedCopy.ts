// One workbook's part of an export from a single load: the sanitized copy's bytes and,
// when text exports are wanted, its values. The values are read from the sanitized
// workbook in memory, after it is written (reading adds empty rows and cells), and
// equal what reading the written copy back would give.
import type ExcelJS from 'exceljs';
import type { ScanWarning } from '../project/projectFile.ts';
import type { Replacer } from './replacer.ts';
import { sanitizeInPlace, writeSanitized } from './sanitizeWorkbook.ts';
import { sheetValues, type WorkbookValues } from './textExports.ts';

export interface SanitizedCopy {
  data: Uint8Array;
  replaced: number;
  warnings: ScanWarning[];
  values?: WorkbookValues;
}

/** Sanitizes the loaded workbook where it stands (it is spent afterwards). */
export async function sanitizedCopy(workbook: ExcelJS.Workbook, fileName: string, replacer: Replacer, withValues: boolean): Promise<SanitizedCopy> {
  const sanitized = sanitizeInPlace(workbook, fileName, replacer);
  const written = await writeSanitized(workbook, fileName, replacer);
  const copy = { data: written.data, replaced: sanitized.replaced + written.replaced, warnings: [...sanitized.warnings, ...written.warnings] };
  return withValues ? { ...copy, values: sheetValues(workbook) } : copy;
}
