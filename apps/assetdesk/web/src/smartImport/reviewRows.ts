// Which staged rows the review items look at: active asset rows, the candidate rows
// that may still reach a class sheet, and how their cells and texts read.
import { cellText } from '../import/cellText.ts';
import { parseImportDate } from '../import/parseImportDate.ts';
import { parseMoney } from '../import/parseMoney.ts';
import { isActiveAsset, rowDescription, rowReference } from './rowFacts.ts';
import { rowClass } from './reviewStatus.ts';
import type { StagedRow } from './stagedRow.ts';

export { isActiveAsset };
export const hasClass = (row: StagedRow): boolean => (rowClass(row) ?? '').trim() !== '';

export const descriptionOf = (row: StagedRow): string => rowDescription(row).trim();
export const referenceOf = (row: StagedRow): string => rowReference(row);

const DISPOSAL_WORDS = /\b(written off|write off|w\/off|w-off|sold|disposal|disposed|scrapped|scrap|verkoop|afgeskryf|vervreem|geskrap)s?\b/i;

/** The description, the review reason or a mapping warning speaks of a disposal. */
export function hasDisposalWords(row: StagedRow): boolean {
  return [descriptionOf(row), row.reviewReason, ...row.mappingWarnings].some((text) => DISPOSAL_WORDS.test(text));
}

/**
 * Active asset rows with a class that may still reach a class sheet: outside any
 * disposal pair unless the pair was ruled not a disposal, without disposal words and
 * without strong disposal evidence.
 */
export function isCandidateRow(row: StagedRow, notDisposalPairIds: ReadonlySet<string>): boolean {
  if (!isActiveAsset(row) || !hasClass(row)) return false;
  if (row.possibleDisposalPairId !== undefined && !notDisposalPairIds.has(row.possibleDisposalPairId)) return false;
  if (row.disposalEvidence?.band === 'high') return false;
  return !hasDisposalWords(row);
}

/** A number, or a text that reads as an amount and not as a date. */
export function isNumberCell(value: unknown): boolean {
  if (typeof value === 'number') return Number.isFinite(value);
  if (value instanceof Date || typeof value !== 'string') return false;
  const text = value.trim();
  return text !== '' && parseMoney(text) !== null && !parseImportDate(text).ok;
}

/** The cell of a mapped column, by its header, in a row's raw record. */
export function cellOf(row: StagedRow, headers: readonly string[], columnIndex: number | undefined): unknown {
  if (columnIndex === undefined) return undefined;
  const header = headers[columnIndex];
  return header === undefined ? undefined : row.rawRow[header];
}

export const isFilled = (value: unknown): boolean => cellText(value) !== '';

/** Rows grouped by sheet, sheets in the order first met. */
export function rowsBySheet(rows: readonly StagedRow[]): Map<string, StagedRow[]> {
  const sheets = new Map<string, StagedRow[]>();
  for (const row of rows) {
    const list = sheets.get(row.sourceSheet);
    if (list) list.push(row);
    else sheets.set(row.sourceSheet, [row]);
  }
  return sheets;
}

/** Lower-cased, every run of characters other than a-z and 0-9 one "-". */
export const slugOf = (text: string): string => text.toLowerCase().replace(/[^a-z0-9]+/g, '-');
