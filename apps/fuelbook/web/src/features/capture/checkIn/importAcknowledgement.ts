// A change of the sheet's close block makes the reviewed import draft of that sheet
// stale: the acknowledgement of every active import run of the sheet is removed.
import { clearAcknowledgements, importRunsOf } from '../../../lib/importDrafts/index.ts';
import type { DieselDocument } from '../../../lib/model/document.ts';

export function clearSheetImportAcknowledgements(doc: DieselDocument, sheetId: string): DieselDocument {
  const runs = importRunsOf(doc);
  const cleared = clearAcknowledgements(runs, sheetId);
  return cleared === runs ? doc : { ...doc, weeklyPdfImports: cleared };
}
