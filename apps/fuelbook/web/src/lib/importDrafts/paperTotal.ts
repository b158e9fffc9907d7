// The captured rows against the close block's "total litres issued": the check a
// reviewer must be able to make before accepting every row.
import { captureRowTotals } from '../model/captureRows.ts';
import type { CaptureRow } from '../model/document.ts';
import { litresToMl, mlToLitres } from '../model/units.ts';
import type { WeeklyPdfImport } from './types.ts';

export type PaperTotal =
  | { status: 'unavailable'; rowLitres: number }
  | { status: 'match' | 'mismatch'; paperLitres: number; rowLitres: number; differenceLitres: number };

export function paperTotalCheck(rows: readonly CaptureRow[], run: WeeklyPdfImport): PaperTotal {
  const rowMl = captureRowTotals(rows.filter((r) => r.sheetId === run.sheetId)).litresMl;
  const paper = run.close?.fields?.paperIssuedLitres?.acceptedValue;
  if (typeof paper !== 'number' || !Number.isFinite(paper)) return { status: 'unavailable', rowLitres: mlToLitres(rowMl) };
  const differenceMl = rowMl - litresToMl(paper);
  return {
    status: differenceMl === 0 ? 'match' : 'mismatch',
    paperLitres: paper,
    rowLitres: mlToLitres(rowMl),
    differenceLitres: mlToLitres(differenceMl),
  };
}

export const PAPER_TOTAL_UNREADABLE =
  'The paper "total litres issued" could not be read. Enter it from the signed sheet’s close block to enable accepting all rows.';

export function acceptAllAvailability(rows: readonly CaptureRow[], run: WeeklyPdfImport): { enabled: true } | { enabled: false; reason: string } {
  return paperTotalCheck(rows, run).status === 'unavailable' ? { enabled: false, reason: PAPER_TOTAL_UNREADABLE } : { enabled: true };
}
