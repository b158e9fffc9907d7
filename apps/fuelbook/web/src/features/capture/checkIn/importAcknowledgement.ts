// A change of the sheet's close block makes the reviewed import draft of that sheet
// stale: the acknowledgement of every active import run of the sheet is removed.
import type { DieselDocument } from '../../../lib/model/document.ts';

type ImportRun = Record<string, unknown>;

const isActiveRunOf = (run: ImportRun, sheetId: string) =>
  run.sheetId === sheetId && !run.supersededByRunId && !run.withdrawnAt;

export function clearSheetImportAcknowledgements(doc: DieselDocument, sheetId: string): DieselDocument {
  const runs = Array.isArray(doc.weeklyPdfImports) ? doc.weeklyPdfImports : [];
  if (!runs.some((run) => isActiveRunOf(run, sheetId) && run.acknowledgement != null)) return doc;
  return {
    ...doc,
    weeklyPdfImports: runs.map((run) => {
      if (!isActiveRunOf(run, sheetId) || run.acknowledgement == null) return run;
      const { acknowledgement: _dropped, ...rest } = run;
      return rest;
    }),
  };
}
