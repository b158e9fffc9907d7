// The full read of a messy register after the guided mapping: every included sheet
// parsed into staged rows and reviewed, then the workbook-wide passes, then whether
// the result may be imported without a guided walk.
import * as XLSX from 'xlsx';
import { measureWorkbookPackage } from '../import/workbookSizeGuard.ts';
import { emptyDetection } from './detectColumns.ts';
import { isTaxHeader } from './headerText.ts';
import { importSafety } from './importSafety.ts';
import { parseSheet } from './parseSheet.ts';
import { addCompletionEvidence } from './completionEvidence.ts';
import { findDisposalPairs } from './disposalPairs.ts';
import { XLSX_ONLY } from './preflightLimits.ts';
import { UNREADABLE_WORKBOOK } from './readSheetGuides.ts';
import type { PassContext, ScanOptions, ScanResult, WorkbookPass } from './scanTypes.ts';
import { buildSheetMapping, type SheetMapping } from './sheetMapping.ts';
import { sheetRowsFromTop } from './sheetGrid.ts';
import { EXCLUDED_BEFORE_SCAN, excludedSheetReview, reviewSheet, type SheetReview } from './sheetReview.ts';
import type { DisposalPair, StagedRow } from './stagedRow.ts';
import { excludeTrailingNotes } from './trailingNotes.ts';
import { errorText } from '@tolvar/web/bridge';

/**
 * The workbook-wide passes, in the order they run: disposal pairs, then
 * depreciation completion evidence (from the included sheets' mappings), then
 * trailing notes (a row in a pair or with disposal evidence is never a trailing note).
 */
export const WORKBOOK_PASSES: readonly WorkbookPass[] = [
  (rows) => findDisposalPairs(rows),
  (rows, { sheetMappings }) => ({ rows: addCompletionEvidence(rows, sheetMappings) }),
  (rows) => ({ rows: excludeTrailingNotes(rows) }),
];

function emptyResult(fileName: string, parseErrors: string[]): ScanResult {
  return {
    rows: [], rowsBySheet: {}, parseErrors, sourceWorkbook: fileName, disposalPairs: [], sheetMappings: [], sheetReviews: [],
    warningsBySheet: {}, importSafety: importSafety([], []), headerValuesBySheet: {}, unsupportedTaxInformationDetected: false,
  };
}

function excludedMapping(sheetName: string): SheetMapping {
  const mapping = buildSheetMapping(sheetName, null, [], emptyDetection(), []);
  return { ...mapping, columns: {}, confidence: 'low', warnings: [EXCLUDED_BEFORE_SCAN] };
}

function readWorkbook(bytes: Uint8Array, excluded: ReadonlySet<string>): XLSX.WorkBook {
  const options: XLSX.ParsingOptions = { type: 'array', cellDates: true, cellNF: true };
  if (excluded.size === 0) return XLSX.read(bytes, options);
  const names = XLSX.read(bytes, { type: 'array', bookSheets: true }).SheetNames;
  const loaded = XLSX.read(bytes, { ...options, sheets: names.filter((name) => !excluded.has(name)) });
  return { ...loaded, SheetNames: names };
}

/** Runs the passes over the staged rows; rows by sheet take the updated row of the same id. */
export function applyWorkbookPasses(
  rows: readonly StagedRow[], rowsBySheet: Record<string, StagedRow[]>, context: PassContext, passes: readonly WorkbookPass[] = WORKBOOK_PASSES,
): { rows: StagedRow[]; rowsBySheet: Record<string, StagedRow[]>; disposalPairs: DisposalPair[] } {
  let current = [...rows];
  let disposalPairs: DisposalPair[] = [];
  for (const pass of passes) {
    const result = pass(current, context);
    current = result.rows;
    if (result.disposalPairs) disposalPairs = result.disposalPairs;
  }
  const byId = new Map(current.map((row) => [row.id, row]));
  const updated: Record<string, StagedRow[]> = {};
  for (const [sheet, sheetRowsList] of Object.entries(rowsBySheet)) updated[sheet] = sheetRowsList.map((row) => byId.get(row.id) ?? row);
  return { rows: current, rowsBySheet: updated, disposalPairs };
}

export async function scan(bytes: Uint8Array, fileName: string, options: ScanOptions = {}): Promise<ScanResult> {
  if (!/\.xlsx$/i.test(fileName)) return emptyResult(fileName, [XLSX_ONLY]);
  // The guard counts what each part really inflates to; a package that is not a
  // zip at all would otherwise be read by SheetJS as a text file.
  const measured = await measureWorkbookPackage(bytes);
  if (measured.refusal) return emptyResult(fileName, [measured.refusal]);
  if (!measured.isPackage) return emptyResult(fileName, [UNREADABLE_WORKBOOK]);
  const excluded = new Set(options.excludedSheets ?? []);
  let workbook: XLSX.WorkBook;
  try {
    workbook = readWorkbook(bytes, excluded);
  } catch (error) {
    return emptyResult(fileName, [errorText(error, UNREADABLE_WORKBOOK)]);
  }
  const date1904 = Boolean(workbook.Workbook?.WBProps?.date1904);
  const staged: StagedRow[] = [];
  const rowsBySheet: Record<string, StagedRow[]> = {};
  const sheetMappings: SheetMapping[] = [];
  const sheetReviews: SheetReview[] = [];
  const headerValuesBySheet: Record<string, string[]> = {};
  for (const sheetName of workbook.SheetNames) {
    if (excluded.has(sheetName)) {
      const mapping = excludedMapping(sheetName);
      sheetMappings.push(mapping);
      sheetReviews.push(excludedSheetReview(sheetName, mapping, options.classRowModes?.[sheetName] ?? 'auto'));
      continue;
    }
    const sheet = workbook.Sheets[sheetName];
    if (!sheet?.['!ref']) continue;
    const cells = sheetRowsFromTop(sheet, date1904);
    const classRowMode = options.classRowModes?.[sheetName] ?? 'auto';
    const parsed = parseSheet({
      sourceWorkbook: fileName, sheetName, rows: cells, columnGuides: options.columnGuides, classRowMode,
    });
    headerValuesBySheet[sheetName] = parsed.mapping.headerValues;
    sheetMappings.push(parsed.mapping);
    const review = reviewSheet(sheetName, cells, parsed.mapping, cells.length, classRowMode);
    sheetReviews.push(review);
    rowsBySheet[sheetName] = parsed.rows;
    if (review.defaultAction === 'include') staged.push(...parsed.rows);
  }
  const includedMappings = sheetReviews.filter((review) => review.defaultAction === 'include').map((review) => review.mapping);
  const passed = applyWorkbookPasses(staged, rowsBySheet, { sheetMappings: includedMappings });
  const warningsBySheet: Record<string, string[]> = {};
  for (const review of sheetReviews) if (review.warnings.length > 0) warningsBySheet[review.sheetName] = review.warnings;
  const included = new Set(sheetReviews.filter((review) => review.action === 'include').map((review) => review.sheetName));
  const safetyRows = passed.rows
    .filter((row) => included.has(row.sourceSheet) && row.rowType === 'asset' && row.status !== 'excluded')
    .map((row) => ({ ready: row.status === 'ready', unclassified: row.status === 'unclassified' }));
  const multiYear = sheetReviews
    .filter((review) => included.has(review.sheetName) && review.mapping.periodColumnMeta.hasMultiYearPeriodHeaders)
    .map((review) => review.sheetName);
  return {
    rows: passed.rows,
    rowsBySheet: passed.rowsBySheet,
    parseErrors: [],
    sourceWorkbook: fileName,
    disposalPairs: passed.disposalPairs,
    sheetMappings,
    sheetReviews,
    warningsBySheet,
    importSafety: importSafety(safetyRows, multiYear),
    headerValuesBySheet,
    unsupportedTaxInformationDetected: Object.values(headerValuesBySheet).some((headers) => headers.some(isTaxHeader)),
  };
}
