// Rows that must not reach the register as they stand: totals and headings,
// inconsistent take-on balances, and likely duplicates within the file.
import { cellText } from './cellText.ts';
import { isTotalRow } from './totalRows.ts';
import { SHEET_KEY, type ImportMode, type StagedRow } from './stagedRow.ts';

export const TOTAL_ROW_ERROR = 'This row looks like a total, subtotal, heading or note, so it was skipped.';
export const INCONSISTENT_TAKE_ON_ERROR =
  'This row has invalid take-on data and was not imported. Cost, accumulated depreciation and carrying amount should be reviewed.';
export const DUPLICATE_ERROR =
  'This row looks like a duplicate asset and was not imported automatically. Review before including it in the register.';
export const IDENTICAL_ROWS_WARNING =
  'Identical to another row in this import (same description, class and cost). The cleaned register lists them as separate assets, so both are imported. Review only if they should be ONE asset.';

const norm = (value: unknown) => cellText(value).toLowerCase().replace(/[^a-z0-9]+/g, ' ').trim();
const HEADING_NAMES = new Set(['grand total', 'sub total', 'subtotal', 'total', 'note', 'notes', 'heading', 'headings']);
const TOTAL_OF = /^(?:total|subtotal|grand total) (?:fixed assets|ppe|property plant and equipment|asset|assets)$/;
const NOTE_WORDS = new Set(['note', 'notes', 'heading', 'headings', 'instruction', 'instructions']);
const isNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

function firstRawValue(row: StagedRow, header?: (h: string) => boolean): string {
  for (const [key, value] of Object.entries(row.raw)) {
    if (key === SHEET_KEY || (header && !header(key))) continue;
    if (String(value ?? '').trim() !== '') return String(value).trim();
  }
  return '';
}

function isHeadingText(text: string): boolean {
  return HEADING_NAMES.has(text) || TOTAL_OF.test(text);
}

function isTotalOrHeading(row: StagedRow): boolean {
  const p = row.parsed;
  const name = norm(p.name);
  if (isTotalRow({ description: name, referenceCode: p.code ?? '', purchaseDate: p.purchaseDate ?? '', cost: p.cost ?? '' })) return true;
  if (isHeadingText(name)) return true;
  const first = norm(firstRawValue(row));
  if (isHeadingText(first)) return true;
  return !name && !p.assetClass && !isNumber(p.cost) && NOTE_WORDS.has(first);
}

function hasInconsistentTakeOn(row: StagedRow): boolean {
  const { cost, takeOnAccDepreciation: acc, takeOnCarryingAmount: carrying } = row.parsed;
  if ([cost, acc, carrying].some((value) => isNumber(value) && value < 0)) return true;
  if (isNumber(cost) && ((isNumber(acc) && acc > cost) || (isNumber(carrying) && carrying > cost))) return true;
  return isNumber(cost) && isNumber(acc) && isNumber(carrying) && Math.abs(cost - acc - carrying) > 1;
}

function addError(row: StagedRow, field: string, message: string): StagedRow {
  if (row.errors.some((e) => e.field === field && e.message === message)) return { ...row, status: 'error' };
  return { ...row, errors: [...row.errors, { field, message }], status: 'error' };
}

const cents = (value: unknown) => (isNumber(value) ? value.toFixed(2) : '');
const REFERENCE_HEADER = /\b(?:invoice|reference|ref|document|doc|voucher)\b/;

function keysOf(row: StagedRow): { strong: string[]; weak: string[] } {
  const p = row.parsed;
  const code = norm(p.code);
  const name = norm(p.name);
  const assetClass = norm(p.assetClass);
  const cost = cents(p.cost);
  const reference = norm(firstRawValue(row, (header) => REFERENCE_HEADER.test(header.toLowerCase())));
  const key = (tag: string, parts: string[]) => (parts.every((part) => part !== '') ? `${tag}:${parts.join('\u0001')}` : null);
  const pairs = Object.entries(row.raw)
    .filter(([header, value]) => header !== SHEET_KEY && String(value ?? '').trim() !== '')
    .map(([header, value]) => `${norm(header)}=${norm(value)}`)
    .sort()
    .join('|');
  const strong = [key('code-cost', [code, cost]), key('code-name', [code, name])];
  const weak = [key('name-class-cost', [name, assetClass, cost]), key('ref-name-cost', [reference, name, cost]), pairs.length > 10 ? `row:${pairs}` : null];
  return { strong: strong.filter((k): k is string => k !== null), weak: weak.filter((k): k is string => k !== null) };
}

function fromTakeOnTemplate(row: StagedRow): boolean {
  const headers = Object.keys(row.raw).map((header) => header.toLowerCase());
  return headers.some((h) => h.includes('take-on date')) && headers.some((h) => h.includes('acc depreciation at take-on'));
}

export function flagBlockedAndDuplicates(rows: readonly StagedRow[], mode: ImportMode): StagedRow[] {
  let result = rows.map((row) => {
    let current = row;
    if (isTotalOrHeading(current)) current = addError(current, 'row', TOTAL_ROW_ERROR);
    if (hasInconsistentTakeOn(current)) current = addError(current, 'takeOnCarryingAmount', INCONSISTENT_TAKE_ON_ERROR);
    return current;
  });
  const candidates = result.filter((row) => !row.isUpdate && row.status !== 'tax_update' && row.errors.length === 0);
  const strongIndex = new Map<string, string[]>();
  const weakIndex = new Map<string, string[]>();
  const rowKeys = new Map<string, { strong: string[]; weak: string[] }>();
  for (const row of candidates) {
    const keys = keysOf(row);
    rowKeys.set(row.id, keys);
    keys.strong.forEach((k) => strongIndex.set(k, [...(strongIndex.get(k) ?? []), row.id]));
    keys.weak.forEach((k) => weakIndex.set(k, [...(weakIndex.get(k) ?? []), row.id]));
  }
  const shares = (index: Map<string, string[]>, keys: string[]) => keys.some((k) => (index.get(k)?.length ?? 0) > 1);
  result = result.map((row) => {
    const keys = rowKeys.get(row.id);
    if (!keys) return row;
    if (shares(strongIndex, keys.strong)) return addError(row, 'duplicate', DUPLICATE_ERROR);
    if (!shares(weakIndex, keys.weak)) return row;
    if (mode === 'legacy' && !fromTakeOnTemplate(row)) return addError(row, 'duplicate', DUPLICATE_ERROR);
    return row.warnings.includes(IDENTICAL_ROWS_WARNING) ? row : { ...row, warnings: [...row.warnings, IDENTICAL_ROWS_WARNING] };
  });
  return result;
}

const IGNORED_HEADERS = new Set(['Legacy terms / notes (never read by Tolvar)', 'Tax Cost (defaults to the cost above)']);
const BALANCE_HINT = /dep|nbv|book val|carry|value|wdv|written down|life|term|date|allow|wear|tax/;

/** The unmapped headers that may hold balances or terms. */
export function possibleBalanceColumns(headers: readonly string[]): string[] {
  return headers.filter((header) => !IGNORED_HEADERS.has(header) && BALANCE_HINT.test(header.toLowerCase()));
}
