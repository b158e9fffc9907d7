// The scan of the uploaded workbook with the user's answers, reduced to what the page
// shows before the review screen: staged rows per sheet.
import type { ColumnGuide } from '../sheetGuide.ts';
import type { ClassRowMode } from '../stagedRow.ts';

export interface ScanOptions {
  columnGuides: ColumnGuide[];
  excludedSheets: string[];
  classRowModes: Record<string, ClassRowMode>;
}

export interface ScanSummary {
  sourceWorkbook: string;
  stagedRows: number;
  sheets: { sheetName: string; rowCount: number; action: string }[];
}

export type ScanOutcome = { kind: 'scanned'; summary: ScanSummary } | { kind: 'failed'; error: string };

export const SCAN_NOT_BUILT = 'The workbook scan is not part of this build yet.';

export async function runScan(_bytes: Uint8Array, _fileName: string, _options: ScanOptions): Promise<ScanOutcome> {
  return { kind: 'failed', error: SCAN_NOT_BUILT };
}
