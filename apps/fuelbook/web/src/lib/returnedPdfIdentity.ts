// The sheet identity printed in a returned PDF on disk: read through the native reader
// and processed as a three-page returned sheet; null when any step fails.
import type { EvidenceIdentity } from './model/evidence.ts';
import { readReturnedSheetPdf } from './returnedPdf.ts';
import { processReturnedPdf } from './recognition/returnedPdfProcessing.ts';

export async function readPdfIdentity(path: string): Promise<EvidenceIdentity | null> {
  try {
    const inspection = await processReturnedPdf(await readReturnedSheetPdf(path), { expectedPageCount: 3 });
    const { sheetId, businessCode, tankCode, isoWeek, formVersion } = inspection.identity;
    return { sheetId, businessCode, tankCode, isoWeek, formVersion };
  } catch {
    return null;
  }
}
