// What a register line is when it is not read as an asset: blank, a repeated
// header, a total, a note, a summary or metadata; and the tests the sheet parser
// asks of every line (its lone heading text, a status flag, whether it can be an asset).
import { cellText, normaliseLabel } from '../import/cellText.ts';
import { isTotalOrControlRow, rowTotalKind } from '../import/totalRows.ts';
import type { RowType, StagedValues } from './stagedRow.ts';
import { isKnownHeader } from './headerText.ts';
import { hasDisposalHeadingWords } from './disposalEvidence.ts';

type Cells = readonly unknown[];
const filled = (cells: Cells) => cells.map(cellText).filter((text) => text !== '');

const NEIGHBOUR_HEADER_WORDS = [
  'description', 'beskrywing', 'purchased', 'purchase', 'supplier', 'cost', 'depreciation', 'value', 'residual', 'life',
  'months', 'maande', 'jare', 'years', 'koers', 'rate',
];
const neighbourHeaderCells = (cells: Cells | undefined) =>
  filled(cells ?? []).filter((text) => {
    const padded = ` ${normaliseLabel(text)} `;
    return NEIGHBOUR_HEADER_WORDS.some((word) => padded.includes(` ${word} `));
  }).length;

/**
 * Column numbers written under (or over) the header: small whole numbers counting
 * the columns. Below the strict shares a neighbouring row must look like a header.
 */
export function isNumberedHeaderRow(rows: readonly Cells[], index: number): boolean {
  const row = rows[index] ?? [];
  const cells: Array<{ text: string; column: number }> = [];
  row.forEach((cell, column) => {
    const text = cellText(cell);
    if (text !== '') cells.push({ text, column });
  });
  if (cells.length < 5) return false;
  if (cells.some(({ text }) => /[A-Za-z]{3,}/.test(text) && !/^[+-]?[\d\s.,]+$/.test(text))) return false;
  const numbers = cells.filter(({ text }) => /^\d{1,3}$/.test(text) && Number(text) <= 400);
  const share = numbers.length / cells.length;
  if (numbers.length < 5 || share < 0.85) return false;
  const values = numbers.map(({ text }) => Number(text));
  const positional = Math.max(
    numbers.filter(({ text, column }) => Number(text) === column).length,
    numbers.filter(({ text, column }) => Number(text) === column + 1).length,
  ) / numbers.length;
  let steps = 0;
  for (let i = 1; i < values.length; i += 1) if (values[i] === values[i - 1] + 1) steps += 1;
  const consecutive = values.length > 1 ? (steps + 1) / values.length : 0;
  if (positional < 0.7 && consecutive < 0.8) return false;
  if (positional >= 0.85 || consecutive >= 0.9) return true;
  return [rows[index - 1], rows[index + 1], rows[index + 2]].some((near) => neighbourHeaderCells(near) >= 2);
}

const SUMMARY_PATTERNS = [/\bdepreciation\b.*\bsummary\b/, /\btax\b.*\bsummary\b/, /\breconciliation\b/, /\bmovement summary\b/];
const METADATA = /fixed\s*assets?\s*register|\bcompany\b|\bprepared by\b|\bfinancial year\b|\bfor the year\b/;

/** The type of a line that is not read as an asset, or null when none applies. */
export function rowTypeOf(rows: readonly Cells[], index: number): RowType | null {
  const cells = rows[index] ?? [];
  const texts = filled(cells);
  if (texts.length === 0) return 'blank';
  if (texts.filter(isKnownHeader).length >= 2 || isNumberedHeaderRow(rows, index)) return 'repeated_header';
  const joined = normaliseLabel(texts.join(' '));
  if (rowTotalKind(cells) === 'total' || /^(?:total|subtotal|grand total)\b/.test(joined)) return 'total';
  if (/^(?:note|notes|comment|comments)\b/.test(joined) || joined.includes('unaudited') || joined.includes('review note')) return 'note';
  if (SUMMARY_PATTERNS.some((pattern) => pattern.test(joined))) return 'summary';
  if (METADATA.test(joined) && texts.length <= 2) return 'metadata';
  return null;
}

/** Any cell that reads as a total or control label. */
export const hasTotalText = (cells: Cells): boolean => filled(cells).some(isTotalOrControlRow);

const isZeroText = (text: string) => {
  const squashed = text.replace(/[R$\s]/g, '').replace(/,/g, '.');
  return squashed !== '' && Number(squashed) === 0;
};

/** The lone text of a heading line, or null. */
export function headingTextOf(cells: Cells, mode: 'auto' | 'section_heading'): string | null {
  const texts = filled(cells);
  if (mode === 'auto') return texts.length === 1 ? texts[0] : null;
  const kept = texts.filter((text) => !isZeroText(text));
  if (kept.length !== 1) return null;
  if (texts.length > 1 && hasDisposalHeadingWords(kept[0])) return null;
  return kept[0];
}

export type StatusFlag = 'sold' | 'scrap' | 'disposed';
const FLAGS: ReadonlyArray<[StatusFlag, readonly string[]]> = [
  ['sold', ['sold', 'sale', 'verkoop', 'verkope']],
  ['scrap', ['scrap', 'scrapped', 'geskrap']],
  ['disposed', ['disposed', 'disposal', 'written off', 'write off', 'afgeskryf']],
];

/** A cell that says the asset was sold, scrapped or disposed of. */
export function statusFlagOf(cells: Cells): StatusFlag | null {
  for (const cell of cells) {
    const text = cellText(cell);
    if (text === '' || text.length > 24) continue;
    const normalised = normaliseLabel(text);
    const found = FLAGS.find(([, words]) => words.includes(normalised));
    if (found) return found[0];
  }
  return null;
}

const isPlainNumber = (text: string) => /^[+-]?\d[\d\s,]*(?:\.\d+)?$/.test(text.trim());
const amount = (value: number | undefined) => value ?? 0;

/** Whether the values can be an asset at all (a total, a number or an empty line cannot). */
export function isAssetCandidate(values: StagedValues, carryingAmountMapped: boolean): boolean {
  const zero = amount(values.cost) === 0 && amount(values.accDepreciationAtTakeOn) === 0
    && (!carryingAmountMapped || amount(values.carryingAmount) === 0);
  if (zero) return false;
  const description = values.description ?? '';
  if (description !== '' && !isPlainNumber(description) && !isTotalOrControlRow(description) && !/^\d{3,5}\/\d{2,3}$/.test(description)) return true;
  const reference = values.referenceCode ?? '';
  const positiveCost = amount(values.cost) > 0;
  if (reference !== '' && !isPlainNumber(reference) && (values.purchaseDate !== undefined || positiveCost)) return true;
  return values.purchaseDate !== undefined && positiveCost;
}

/** A status flag on a line whose cost and carrying amount are both at most 1. */
export const isSpentValue = (values: StagedValues): boolean =>
  Math.abs(amount(values.cost)) <= 1 && Math.abs(amount(values.carryingAmount)) <= 1;
