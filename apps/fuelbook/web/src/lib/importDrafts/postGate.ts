// The gate in front of posting a sheet whose rows came from an import: one active run,
// no rows from an older run, a real date on every live imported row, and a current
// acknowledgement.
import { isUnusedCaptureRow } from '../model/captureRows.ts';
import type { CaptureRow, SheetCloseBlock } from '../model/document.ts';
import { acknowledgementStatement, isAcknowledgementCurrent } from './acknowledgement.ts';
import { importRunIdOf, isActiveRun } from './runs.ts';
import type { Refusal, WeeklyPdfImport } from './types.ts';
import { isCalendarDate } from './values.ts';

export type ImportGate = { ok: true; reviewRequired: false } | { ok: true; reviewRequired: true; run: WeeklyPdfImport } | Refusal;

export function checkImportReviewGate(
  sheetId: string,
  rows: readonly CaptureRow[],
  runs: readonly WeeklyPdfImport[],
  closeBlock: SheetCloseBlock | null | undefined,
): ImportGate {
  const sheetRows = rows.filter((r) => r.sheetId === sheetId);
  const active = runs.filter((r) => r.sheetId === sheetId && isActiveRun(r));
  const imported = sheetRows.filter((r) => importRunIdOf(r) !== '');
  if (imported.length === 0 && active.length === 0) return { ok: true, reviewRequired: false };
  if (active.length !== 1) return { ok: false, message: 'The imported draft has ambiguous or missing review provenance.' };
  const run = active[0];
  if (imported.some((r) => importRunIdOf(r) !== run.id)) return { ok: false, message: 'The imported draft contains rows from an older import run.' };
  const undated = sheetRows.find((r) => importRunIdOf(r) === run.id && !r.voided && !isUnusedCaptureRow(r) && !isCalendarDate(r.date));
  if (undated) return { ok: false, message: `Row ${undated.rowNumber}: enter a valid date before posting the imported draft.` };
  if (isAcknowledgementCurrent(run, sheetRows, closeBlock)) return { ok: true, reviewRequired: true, run };
  return { ok: false, message: acknowledgementStatement(run) };
}
