// The layout every review-only sheet of the clean workbook shares: the banner in row 1
// merged across the headers, the headers in row 2, the data from row 3 and a filter
// over the header row. Money in these sheets is text, so nobody sums it by mistake.
import * as XLSX from 'xlsx';
import { REVIEW_SHEET_BANNER } from '../../model/importColumns.ts';
import { formatMoney } from '../../model/money.ts';

export type ReviewCell = string | number | null;

export const REVIEW_HEADER_ROW = 2;

/** "-R1 234.50"; "—" when there is no amount. */
export function moneyText(value: number | null | undefined): string {
  return typeof value === 'number' && Number.isFinite(value) ? formatMoney(value) : '—';
}

export function reviewSheet(headers: readonly string[], widths: readonly number[], rows: readonly ReviewCell[][]): XLSX.WorkSheet {
  const sheet = XLSX.utils.aoa_to_sheet([[REVIEW_SHEET_BANNER], [...headers], ...rows.map((row) => row.map((cell) => cell ?? null))], { dense: true });
  const lastColumn = Math.max(headers.length - 1, 0);
  sheet['!merges'] = [{ s: { r: 0, c: 0 }, e: { r: 0, c: lastColumn } }];
  sheet['!cols'] = widths.map((wch) => ({ wch }));
  sheet['!autofilter'] = { ref: XLSX.utils.encode_range({ s: { r: 1, c: 0 }, e: { r: 1 + rows.length, c: lastColumn } }) };
  return sheet;
}

export const isReviewBanner = (text: unknown): boolean => typeof text === 'string' && text.trim() === REVIEW_SHEET_BANNER;
