// Reading a historical register from an .xlsx workbook (one tab per class) or a CSV
// file into staged rows. Nothing here writes to the register.
import Papa from 'papaparse';
import * as XLSX from 'xlsx';
import type { Asset } from '../model/asset.ts';
import { TAX_TREATMENTS } from '../model/assetClasses.ts';
import { cellText, isBlankRow } from './cellText.ts';
import { sheetRows } from './sheetRows.ts';
import { CONFIRMED_REMAINING_LIFE_LABEL, MOVEMENT_SHEET_NOTICE, PAUSED_MISSING_DATE_LABEL } from './decisionCodes.ts';
import { flagBlockedAndDuplicates } from './flagBlockedAndDuplicates.ts';
import { buildHeaderMap, isHeaderOf, rawValue, type HeaderMap } from './importHeaders.ts';
import { REVIEW_SHEET_BANNER, SMART_IMPORT_SHEETS } from '../model/importColumns.ts';
import { matchAssetClass } from './matchAssetClass.ts';
import { parseImportDate } from './parseImportDate.ts';
import { parseMoney } from './parseMoney.ts';
import { parseImportFields, readNewOrUsed } from './parseImportRow.ts';
import { settleSlashDates } from './settleSlashDates.ts';
import { SHEET_KEY, type ImportMode, type ImportReadResult, type ParsedAsset, type StagedRow, type ValidationContext } from './stagedRow.ts';
import { isNoAllowanceText, recogniseTaxTreatment } from './taxTreatmentText.ts';
import { validateWithClamp } from './validateImportRow.ts';
import { workbookSizeRefusal } from './workbookSizeGuard.ts';
import { errorText } from '@tolvar/web/bridge';

export const NO_ASSET_ROWS = 'No asset rows found in any worksheet.';
export const isSupportedImportFile = (name: string): boolean => /\.(xlsx|csv|txt)$/i.test(name);
export const unsupportedFileMessage = (name: string): string =>
  `Unsupported file type "${name}". Please upload a .xlsx, .csv, or .txt file.`;

const REVIEW_SHEETS = new Set<string>([
  ...Object.values(SMART_IMPORT_SHEETS), 'Smart Import Review', 'Smart Import Summary', 'Smart Import Exceptions',
  'Smart Import Decisions', 'Smart Import Reconciliation',
]);
const GUIDANCE_NAME = /^(?:read ?me|expected|expected +results?|results?|instructions?|notes?|summary|manifest|test +plan|expected +ppe +note)$/;
/** The banner Smart Import writes at the top of its review sheets. */
export const REVIEW_ONLY_BANNER_PREFIX = 'REVIEW ONLY';

interface ReadState {
  nextIndex: number;
  rowNumber: number;
  stamp: number;
}

function isSkippedSheet(name: string): boolean {
  return REVIEW_SHEETS.has(name) || GUIDANCE_NAME.test(name.trim().toLowerCase());
}

function isMovementSheet(name: string, headers: string[], records: Record<string, string>[]): boolean {
  if (/\bmovement\b|roll\s*forward|roll-forward/i.test(name)) return true;
  const values = records.slice(0, 20).flatMap((record) => Object.values(record));
  const text = [name, ...headers, ...values].join(' ').toLowerCase();
  return (
    text.includes('opening balance') &&
    text.includes('closing balance') &&
    /\b(?:addition|additions|disposal|disposals|transfer|transfers|reclassification|movement)\b/.test(text)
  );
}

function isAssetListing(map: HeaderMap, sheetName: string): boolean {
  const sheetClass = matchAssetClass(sheetName)?.kind === 'match';
  const identity = map.has('cost') || map.has('name') || map.has('assetClass') || sheetClass;
  const detail =
    map.has('purchaseDate') || map.has('takeOnDate') || map.has('takeOnAccDepreciation') || map.has('takeOnCarryingAmount') || map.has('usefulLife');
  return identity && detail;
}

/** A copy of the existing asset with only the tax fields from the file merged in. */
function mergeTaxFields(existing: Asset, raw: Record<string, string>, fromFile: ParsedAsset): ParsedAsset {
  const merged: ParsedAsset = { ...(existing as unknown as ParsedAsset) };
  const rawTreatment = rawValue(raw, 'taxTreatment');
  if (rawTreatment !== '') {
    if (isNoAllowanceText(rawTreatment)) {
      merged.noAllowanceDeclared = true;
      delete merged.taxTreatment;
      delete merged.taxPeriod;
      delete merged.s12cNewOrUnused;
      delete merged.taxUnconfirmed;
    } else {
      const treatment = recogniseTaxTreatment(rawTreatment);
      if (treatment) {
        merged.taxTreatment = treatment;
        delete merged.taxUnconfirmed;
        delete merged.noAllowanceDeclared;
        if (treatment !== TAX_TREATMENTS['7']) delete merged.s12cNewOrUnused;
      } else {
        merged.taxTreatment = null;
        delete merged.noAllowanceDeclared;
      }
    }
  }
  const rawAllowance = rawValue(raw, 'takeOnAccTaxAllowances');
  const allowance = parseMoney(rawAllowance);
  if (rawAllowance !== '' && allowance !== null) merged.takeOnAccTaxAllowances = allowance;
  const newOrUsed = readNewOrUsed(rawValue(raw, 's12cNewOrUnused'));
  if (newOrUsed !== undefined && merged.taxTreatment === TAX_TREATMENTS['7']) merged.s12cNewOrUnused = newOrUsed;
  if (merged.taxTreatment === TAX_TREATMENTS['1'] && rawValue(raw, 'taxPeriod') !== '' && (fromFile.taxPeriod ?? 0) > 0) {
    merged.taxPeriod = fromFile.taxPeriod;
  }
  return merged;
}

interface SheetSource {
  headers: string[];
  records: Record<string, string>[];
  sheetName?: string;
  customClass?: string;
}

const DATE_FIELDS = ['purchaseDate', 'availableForUseDate', 'takeOnDate'] as const;

/** The records with each date column's "dd/mm/yyyy" or "mm/dd/yyyy" texts made ISO where
 * the column shows one order only (the same reading Smart Import gives a column). */
function withSettledDates(headers: readonly string[], records: readonly Record<string, string>[]): Record<string, string>[] {
  const dateHeaders = headers.filter((header) => DATE_FIELDS.some((field) => isHeaderOf(header, field)));
  let settled = records.map((record) => ({ ...record }));
  for (const header of dateHeaders) {
    const values = settleSlashDates(settled.map((record) => (header in record ? record[header]! : null)));
    settled = settled.map((record, i) => (header in record ? { ...record, [header]: values[i] ?? '' } : record));
  }
  return settled;
}

/** Unread columns whose values are mostly dates: their dates would be silently lost. */
export function unreadDateColumns(unmapped: readonly string[], records: readonly Record<string, string>[]): string[] {
  return unmapped.filter((header) => {
    const values = records.map((record) => (record[header] ?? '').trim()).filter((value) => value !== '');
    const dates = values.filter((value) => {
      const reading = parseImportDate(value);
      return reading.ok || reading.reason === 'ambiguous';
    });
    return dates.length > 0 && dates.length * 2 >= values.length;
  });
}

export const unreadDateColumnMessage = (header: string) =>
  `The column "${header}" holds dates that are not imported: Tolvar reads dates only from a purchase date, available for use date or take-on date column. Rename the column (for example "Purchase Date") and choose the file again.`;

function parseSheetRows(
  source: SheetSource,
  assets: readonly Asset[],
  context: ValidationContext | null | undefined,
  mode: ImportMode,
  state: ReadState,
  honourDecisions: boolean,
  allowedCustomClasses: ReadonlySet<string>,
): StagedRow[] {
  const { map } = buildHeaderMap(source.headers);
  const byCode = new Map(assets.map((asset) => [asset.code.toUpperCase(), asset]));
  const rows: StagedRow[] = [];
  for (const record of withSettledDates(source.headers, source.records)) {
    if (Object.entries(record).every(([key, value]) => key === SHEET_KEY || String(value ?? '').trim() === '')) continue;
    state.rowNumber += 1;
    const parsed = parseImportFields(record, map, { sheetName: source.sheetName, customClass: source.customClass }, honourDecisions);
    const existing = parsed.code ? byCode.get(parsed.code.toUpperCase()) : undefined;
    const base = { id: `${state.stamp}_${state.nextIndex++}`, rowNumber: state.rowNumber, raw: record, errors: [], warnings: [], fieldWarnings: [], legacyFlags: [] };
    const row: StagedRow = existing
      ? { ...base, parsed: mergeTaxFields(existing, record, parsed), status: 'tax_update', isUpdate: true, existingCode: existing.code }
      : { ...base, parsed, status: 'valid' };
    rows.push(validateWithClamp(row, context, mode, allowedCustomClasses));
  }
  return flagBlockedAndDuplicates(rows, mode);
}

function sheetTable(sheet: XLSX.WorkSheet, date1904: boolean): string[][] {
  return sheetRows(sheet, date1904).map((row) => row.map(cellText));
}

/** A review sheet's rows as records, skipping the review-only banner row. */
function reviewRecords(sheet: XLSX.WorkSheet | undefined, date1904: boolean): Record<string, string>[] {
  if (!sheet) return [];
  let table = sheetTable(sheet, date1904);
  const first = table[0]?.[0]?.trim() ?? '';
  if (first === REVIEW_SHEET_BANNER || first.startsWith(REVIEW_ONLY_BANNER_PREFIX)) table = table.slice(1);
  const [headers = [], ...rest] = table;
  return rest.map((cells) => Object.fromEntries(headers.map((h, i) => [h.trim(), cells[i] ?? ''])));
}

function recordsOf(table: string[][], sheetName: string): { headers: string[]; records: Record<string, string>[] } {
  const [headerCells = [], ...body] = table;
  const headers = headerCells.map((h) => h.trim());
  const records = body
    .filter((cells) => !isBlankRow(cells))
    .map((cells) => {
      const record: Record<string, string> = {};
      headers.forEach((header, i) => {
        if (header !== '') record[header] = (cells[i] ?? '').trim();
      });
      record[SHEET_KEY] = sheetName;
      return record;
    });
  return { headers: headers.filter((h) => h !== ''), records };
}

export function readImportWorkbook(
  bytes: Uint8Array | ArrayBuffer,
  assets: readonly Asset[],
  context?: ValidationContext | null,
  mode: ImportMode = 'strict',
): ImportReadResult {
  let workbook: XLSX.WorkBook;
  try {
    workbook = XLSX.read(bytes, { type: bytes instanceof ArrayBuffer ? 'array' : 'buffer', cellNF: true, cellDates: false, dense: false });
  } catch (error) {
    const message = errorText(error, 'Could not read Excel file.');
    return { rows: [], unmappedHeaders: [], parseErrors: [message] };
  }
  const date1904 = Boolean(workbook.Workbook?.WBProps?.date1904);
  const decisions = reviewRecords(workbook.Sheets['Detail — Decisions'] ?? workbook.Sheets['Smart Import Decisions'], date1904);
  const actions = decisions.map((record) => record.Action ?? '');
  const customBySheet = new Map<string, string>();
  for (const record of reviewRecords(workbook.Sheets['Smart Import Custom Classes'], date1904)) {
    const className = (record['Custom Asset Class'] ?? '').trim();
    if (className && actions.includes(`Created custom asset class (${className})`)) customBySheet.set((record['Sheet Name'] ?? '').trim(), className);
  }
  const allowed = new Set(customBySheet.values());
  const honour = actions.some((action) => action.includes(PAUSED_MISSING_DATE_LABEL) || action.includes(CONFIRMED_REMAINING_LIFE_LABEL));
  const state: ReadState = { nextIndex: 0, rowNumber: 0, stamp: Date.now() };
  const rows: StagedRow[] = [];
  const unmapped = new Set<string>();
  const parseErrors: string[] = [];
  for (const name of workbook.SheetNames) {
    if (isSkippedSheet(name)) continue;
    const sheet = workbook.Sheets[name];
    if (!sheet) continue;
    const { headers, records } = recordsOf(sheetTable(sheet, date1904), name);
    if (headers.length === 0 || records.length === 0) continue;
    if (isMovementSheet(name, headers, records)) {
      if (!parseErrors.includes(MOVEMENT_SHEET_NOTICE)) parseErrors.push(MOVEMENT_SHEET_NOTICE);
      continue;
    }
    const { map, unmapped: sheetUnmapped } = buildHeaderMap(headers);
    if (!isAssetListing(map, name)) continue;
    sheetUnmapped.forEach((header) => unmapped.add(header));
    for (const header of unreadDateColumns(sheetUnmapped, records)) {
      if (!parseErrors.includes(unreadDateColumnMessage(header))) parseErrors.push(unreadDateColumnMessage(header));
    }
    const source = { headers, records, sheetName: name, customClass: customBySheet.get(name) };
    rows.push(...parseSheetRows(source, assets, context, mode, state, honour, allowed));
  }
  if (rows.length === 0 && parseErrors.length === 0) parseErrors.push(NO_ASSET_ROWS);
  return { rows: flagBlockedAndDuplicates(rows, mode), unmappedHeaders: [...unmapped], parseErrors, allowedCustomClasses: [...allowed] };
}

/** Refuses oversized packages before any reader unpacks them, then reads the workbook. */
export async function readImportWorkbookSafely(
  bytes: Uint8Array,
  assets: readonly Asset[],
  context?: ValidationContext | null,
  mode: ImportMode = 'strict',
): Promise<ImportReadResult> {
  const refusal = await workbookSizeRefusal(bytes);
  if (refusal) return { rows: [], unmappedHeaders: [], parseErrors: [refusal] };
  return readImportWorkbook(bytes, assets, context, mode);
}

export function readImportCsv(
  text: string,
  assets: readonly Asset[],
  context?: ValidationContext | null,
  mode: ImportMode = 'strict',
): ImportReadResult {
  const result = Papa.parse<Record<string, string>>(text, { header: true, skipEmptyLines: 'greedy', transformHeader: (h) => h.trim() });
  const parseErrors = result.errors
    .filter((error) => error.type === 'Delimiter' || error.type === 'Quotes')
    .map((error) => `Row ${(error.row ?? 0) + 2}: ${error.message}`);
  const headers = (result.meta.fields ?? []).filter((h) => h !== '');
  const records = result.data.map((data) => {
    const record: Record<string, string> = {};
    for (const header of headers) record[header] = String(data[header] ?? '').trim();
    return record;
  });
  const state: ReadState = { nextIndex: 0, rowNumber: 0, stamp: Date.now() };
  const rows = parseSheetRows({ headers, records }, assets, context, mode, state, false, new Set());
  const { unmapped } = buildHeaderMap(headers);
  parseErrors.push(...unreadDateColumns(unmapped, records).map(unreadDateColumnMessage));
  return { rows, unmappedHeaders: rows.length || headers.length ? unmapped : [], parseErrors };
}
