// From a chosen file to what the wizard needs: the safe preflight, then the pre-scan
// guides of the sheets it does not leave out. Every refusal comes back as one line.
import { PREVIEW_ROWS } from '../preflightLimits.ts';
import type { WorkbookPreflight } from '../preflightTypes.ts';
import { readSheetGuides } from '../readSheetGuides.ts';
import type { SheetGuide } from '../sheetGuide.ts';
import { takeOnDateFromHeaders } from '../takeOnDateFromHeaders.ts';
import { preflight } from '../workbookPreflight.ts';

export const XLSX_ONLY_UPLOAD = 'Smart Import accepts .xlsx workbooks only. Please upload an Excel workbook in .xlsx format.';
export const PREFLIGHT_BLOCKED = 'Workbook blocked by safe preflight.';

export const isXlsxName = (name: string) => /\.xlsx$/i.test(name);

export interface PreparedWorkbook {
  bytes: Uint8Array;
  preflight: WorkbookPreflight;
  excludedSheets: string[];
  warnings: string[];
  guides: SheetGuide[];
  /** The latest date written in the guides' headers. */
  headerDate: string | null;
}

export type Prepared = { kind: 'ready'; workbook: PreparedWorkbook } | { kind: 'refused'; error: string };

/** The guides of every sheet not in `excludedSheets`; 25 rows a sheet for a large workbook. */
export function guidesFor(bytes: Uint8Array, name: string, checked: WorkbookPreflight, excludedSheets: readonly string[]) {
  const read = readSheetGuides(bytes, name, { excludedSheets, ...(checked.requiresLargeWorkbookMode ? { sheetRows: PREVIEW_ROWS } : {}) });
  return { ...read, headerDate: takeOnDateFromHeaders(read.guides.map((guide) => guide.headerValues)) };
}

export async function prepareWorkbook(name: string, size: number, readBytes: () => Promise<Uint8Array>): Promise<Prepared> {
  if (!isXlsxName(name)) return { kind: 'refused', error: XLSX_ONLY_UPLOAD };
  const bytes = await readBytes();
  const checked = await preflight(bytes, name, size);
  if (checked.parseErrors.length > 0) return { kind: 'refused', error: checked.parseErrors.join('; ') };
  if (checked.blockedBeforeScan) return { kind: 'refused', error: [checked.blockReason ?? PREFLIGHT_BLOCKED, ...checked.warnings.filter((w) => w !== checked.blockReason)].join('; ') };
  const excludedSheets = [...checked.suggestedExcludedSheets];
  const read = guidesFor(bytes, name, checked, excludedSheets);
  if (read.parseErrors.length > 0) return { kind: 'refused', error: read.parseErrors.join('; ') };
  return { kind: 'ready', workbook: { bytes, preflight: checked, excludedSheets, warnings: checked.warnings, guides: read.guides, headerDate: read.headerDate } };
}
