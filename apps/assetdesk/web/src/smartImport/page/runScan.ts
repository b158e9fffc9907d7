// The scan of the uploaded workbook with the user's answers, and what the page shows
// of it before the review screen: staged rows per sheet.
import { scan } from '../scan.ts';
import type { ScanOptions, ScanResult } from '../scanTypes.ts';

export interface ScanSummary {
  sourceWorkbook: string;
  stagedRows: number;
  sheets: { sheetName: string; rowCount: number; action: string }[];
}

export type ScanOutcome = { kind: 'scanned'; result: ScanResult; summary: ScanSummary } | { kind: 'failed'; error: string };

/** Staged rows of each reviewed sheet, in workbook order. */
export function summariseScan(result: ScanResult): ScanSummary {
  const counts = new Map<string, number>();
  for (const row of result.rows) counts.set(row.sourceSheet, (counts.get(row.sourceSheet) ?? 0) + 1);
  return {
    sourceWorkbook: result.sourceWorkbook,
    stagedRows: result.rows.length,
    sheets: result.sheetReviews.map((review) => ({ sheetName: review.sheetName, rowCount: counts.get(review.sheetName) ?? 0, action: review.action })),
  };
}

/** The scan; its read errors come back as one line and the page keeps no rows. */
export async function runScan(bytes: Uint8Array, fileName: string, options: ScanOptions): Promise<ScanOutcome> {
  const result = await scan(bytes, fileName, options);
  if (result.parseErrors.length > 0) return { kind: 'failed', error: result.parseErrors.join('; ') };
  return { kind: 'scanned', result, summary: summariseScan(result) };
}
