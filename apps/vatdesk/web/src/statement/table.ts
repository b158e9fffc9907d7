// The transaction table of one statement page: the body below the heading, its lines
// split into the eight columns by each item's centre, rows with their wrapped
// descriptions, and lines that hold amounts the table cannot place.
import { groupTextLines, joinedText, type TextLine } from './lines.ts';
import { normaliseStatementSpaces, parsePrintedAmount, parseSlashDate } from './printed.ts';
import { AMOUNT_KEYS, type VatsaRow, type VatsaTextItem } from './types.ts';

export const STATEMENT_COLUMN_BOUNDS = [
  ['date', 69.45],
  ['reference', 131.81],
  ['description', 254.26],
  ['transactionValue', 313.79],
  ['tax', 373.32],
  ['penalty', 432.85],
  ['interest', 492.37],
  ['accountBalance', 557],
] as const;

export type ColumnKey = (typeof STATEMENT_COLUMN_BOUNDS)[number][0];

const FOOTER_BAND = 30;
const HEADING_BAND = 45;
const HEADING_GAP = 2;
const CONTINUATION_DROP = 12;

export const PERIOD_BALANCE = /^(?:VAT|DIESEL)\s+BALANCE\s*:\s*TAX\s+PERIOD\s+(\d{6})$/i;
export const CUMULATIVE_BALANCE = /^CUMULATIVE\s+BALANCE$/i;
const TRANSACTION_DETAILS = /Transaction\s+details/i;
const UNALLOCATED = /Unallocated\s+payments\s+excluded/i;

export function isTableHeaderLine(text: string): boolean {
  return (
    TRANSACTION_DETAILS.test(text) ||
    /Transaction\s+allocation\s+information/i.test(text) ||
    (/\bReference\b/i.test(text) && /\bTransaction\b/i.test(text)) ||
    (/\bTax\b/i.test(text) && /\bPenalty\b/i.test(text)) ||
    (/\bInterest\b/i.test(text) && /Account\s+balance/i.test(text))
  );
}

/** The table body's lines top to bottom, or null when the page has no table. */
export function selectTableBodyLines(items: readonly VatsaTextItem[], continuation: boolean): TextLine[] | null {
  const lines = groupTextLines(items).filter((line) => line.y >= FOOTER_BAND);
  const details = lines.find((line) => TRANSACTION_DETAILS.test(line.text));
  let body: TextLine[];
  if (!details) {
    if (!continuation) return null;
    body = lines;
  } else {
    const headings = lines.filter(
      (line) => line.y < details.y && line.y >= details.y - HEADING_BAND && isTableHeaderLine(line.text),
    );
    if (headings.length === 0) return null;
    const lowest = Math.min(...headings.map((line) => line.y));
    body = lines.filter((line) => line.y < lowest - HEADING_GAP);
  }
  const end = body.findIndex((line) => UNALLOCATED.test(line.text));
  return end === -1 ? body : body.slice(0, end);
}

export function columnOf(item: VatsaTextItem): ColumnKey | null {
  const centre = item.x + item.width / 2;
  for (const [key, bound] of STATEMENT_COLUMN_BOUNDS) if (bound > centre) return key;
  return null;
}

export function splitLineColumns(line: TextLine): Record<ColumnKey, VatsaTextItem[]> {
  const columns = Object.fromEntries(STATEMENT_COLUMN_BOUNDS.map(([key]) => [key, [] as VatsaTextItem[]])) as Record<
    ColumnKey,
    VatsaTextItem[]
  >;
  for (const item of line.items) {
    const key = columnOf(item);
    if (key) columns[key].push(item);
  }
  return columns;
}

const cellText = (items: readonly VatsaTextItem[]) => (items.length === 0 ? null : joinedText(items));
const byIndex = (a: VatsaTextItem, b: VatsaTextItem) => a.extractionIndex - b.extractionIndex;

export interface PageRows {
  rows: VatsaRow[];
  unmappedFinancialLine: boolean;
}

/** The rows of one page's body lines, numbered from 1. */
export function readPageRows(pageNumber: number, body: readonly TextLine[]): PageRows {
  const rows: VatsaRow[] = [];
  let last: { row: VatsaRow; y: number } | null = null;
  let unmappedFinancialLine = false;
  for (const line of body) {
    if (isTableHeaderLine(line.text)) continue;
    const columns = splitLineColumns(line);
    const description = cellText(columns.description) ?? '';
    const hasAmount = AMOUNT_KEYS.some((key) => columns[key].length > 0);
    const rawDate = cellText(columns.date);
    const parsedDate = parseSlashDate(rawDate);
    const period = PERIOD_BALANCE.exec(description);
    const isRow =
      (parsedDate !== null && description !== '' && hasAmount) || period !== null || CUMULATIVE_BALANCE.test(description);
    if (isRow) {
      const rawReference = columns.reference.length === 0 ? null : joinedText(columns.reference, '');
      const parsedReference = rawReference === null ? null : rawReference.replace(/\s/g, '') || null;
      const row: VatsaRow = {
        sourcePage: pageNumber,
        sourceRow: rows.length + 1,
        sourceFragments: [...line.items].sort(byIndex),
        rawDate,
        parsedDate,
        rawReference,
        parsedReference,
        rawDescription: description,
        rawTaxPeriod: period ? period[1]! : null,
        parsedTaxPeriod: period ? period[1]! : null,
        transactionValue: parsePrintedAmount(cellText(columns.transactionValue)),
        tax: parsePrintedAmount(cellText(columns.tax)),
        penalty: parsePrintedAmount(cellText(columns.penalty)),
        interest: parsePrintedAmount(cellText(columns.interest)),
        accountBalance: parsePrintedAmount(cellText(columns.accountBalance)),
      };
      rows.push(row);
      last = { row, y: line.y };
      continue;
    }
    const descriptionOnly =
      columns.description.length > 0 &&
      (Object.keys(columns) as ColumnKey[]).every((key) => key === 'description' || columns[key].length === 0);
    const drop = last ? last.y - line.y : 0;
    if (last && descriptionOnly && drop > 0 && drop <= CONTINUATION_DROP) {
      last.row.rawDescription = normaliseStatementSpaces(`${last.row.rawDescription} ${description}`);
      last.row.sourceFragments = [...last.row.sourceFragments, ...line.items].sort(byIndex);
      last.y = line.y;
      continue;
    }
    const hasText = columns.date.length > 0 || columns.reference.length > 0 || columns.description.length > 0;
    if (hasAmount && hasText) unmappedFinancialLine = true;
  }
  return { rows, unmappedFinancialLine };
}
