// Finding the header row of a sheet, anywhere in it, and reading its texts,
// including headers split over two rows (a balance label above a date).
import { cellText } from '../import/cellText.ts';
import { detectColumns } from './detectColumns.ts';
import { hasAny, isKnownHeader, norm } from './headerText.ts';

const ISO_DATE = /^\d{4}-\d{2}-\d{2}$/;
const BALANCE_WORDS = ['cost', 'value', 'depreciation', 'accumulated', 'nbv', 'book value', 'carrying', 'acc dep', 'acc depr'];
const BALANCE_EXACT = new Set(['cost', 'value', 'depreciation', 'accumulated', 'accumulated depreciation', 'acc dep', 'acc depr', 'nbv', 'book value', 'carrying', 'purchases', 'residual', 'total', 'life']);
const LOWER_ANCHORS = new Set(['description', 'beskrywing', 'status', 'code', 'purchased', 'purchase date', 'supplier', 'month', 'months', 'value', 'values']);
const LOWER_GENERIC = new Set(['depreciation', 'value', 'values', 'month', 'months', 'purchase', 'purchases', 'year', 'cost']);

const texts = (row: readonly unknown[] | undefined) => (row ?? []).map(cellText);
const collapse = (text: string) => text.replace(/\s+/g, ' ').trim();

export function isBalanceLabel(text: string): boolean {
  const normalised = norm(text);
  return normalised !== '' && (hasAny(normalised, BALANCE_WORDS) || BALANCE_EXACT.has(normalised));
}

export function isBalanceLabelRow(row: readonly unknown[]): boolean {
  const cells = texts(row).filter((text) => text !== '');
  return cells.length > 0 && cells.every((text) => text.length <= 48 && isBalanceLabel(text))
    && cells.some((text) => hasAny(norm(text), BALANCE_WORDS));
}

/** Whether the row above `index` is the upper half of a two-row header. */
function mergesWithAbove(rows: readonly (readonly unknown[])[], index: number): boolean {
  if (index === 0) return false;
  const upper = texts(rows[index - 1]).filter((text) => text !== '');
  if (upper.length === 0 || upper.some((text) => text.length > 48) || !upper.some(isBalanceLabel)) return false;
  const lower = texts(rows[index]).map((text) => text.toLowerCase().replace(/\s+/g, ' '));
  const anchored = lower.some((text) => LOWER_ANCHORS.has(text));
  const dated = lower.some((text) => ISO_DATE.test(text));
  return anchored && (dated || lower.some((text) => LOWER_GENERIC.has(text)));
}

/** Empty headers get a placeholder; repeated texts get " 2", " 3", ... */
export function dedupeHeaders(headers: readonly string[]): string[] {
  const seen = new Map<string, number>();
  return headers.map((header, i) => {
    if (header === '') return `__column_${i + 1}`;
    const count = (seen.get(header) ?? 0) + 1;
    seen.set(header, count);
    return count === 1 ? header : `${header} ${count}`;
  });
}

/** The header texts of row `index`, merged with the row above when that is its upper half. */
export function mergedHeaders(rows: readonly (readonly unknown[])[], index: number): string[] {
  const lower = texts(rows[index]);
  if (!mergesWithAbove(rows, index)) return dedupeHeaders(lower.map(collapse));
  const upper = texts(rows[index - 1]);
  const width = Math.max(upper.length, lower.length);
  const merged: string[] = [];
  let carried = '';
  for (let c = 0; c < width; c += 1) {
    const top = upper[c] ?? '';
    const bottom = lower[c] ?? '';
    if (top !== '') carried = top;
    let text: string;
    if (top !== '' && bottom !== '') text = `${top} ${bottom}`;
    else if (top === '' && ISO_DATE.test(bottom) && carried !== '' && isBalanceLabel(carried)) text = `${carried} ${bottom}`;
    else text = bottom || top;
    merged.push(collapse(text));
  }
  return dedupeHeaders(merged);
}

export function isHeaderRow(rows: readonly (readonly unknown[])[], index: number): boolean {
  const row = rows[index] ?? [];
  if (isBalanceLabelRow(row)) return false;
  const merged = mergedHeaders(rows, index);
  if (texts(row).filter(isKnownHeader).length >= 2 || merged.filter(isKnownHeader).length >= 2) return true;
  const detection = detectColumns(merged);
  return detection.description !== null && (detection.cost !== null || detection.purchaseDate !== null || detection.accumulatedDepreciation !== null);
}

/** 0-based index of the best-scoring header row, or -1. */
export function findHeaderRow(rows: readonly (readonly unknown[])[]): number {
  let best = -1;
  let bestScore = -Infinity;
  rows.forEach((row, index) => {
    if (!isHeaderRow(rows, index)) return;
    const detection = detectColumns(mergedHeaders(rows, index));
    const raw = texts(row);
    let score = raw.filter((text) => text !== '').length;
    if (detection.description) score += 50;
    if (detection.cost) score += 40;
    if (detection.purchaseDate) score += 30;
    if (detection.assetId) score += 20;
    if (detection.accumulatedDepreciation) score += 5;
    if (raw.some((text) => /description|beskrywing/i.test(text))) score += 25;
    if (score > bestScore) {
      best = index;
      bestScore = score;
    }
  });
  return best;
}
