// The company removal's backup step: the retention workbook of the company's document
// and retained files, saved where the user chooses.
import type { RetentionWriter } from '../../providers/documentSession.ts';
import { collectEntityRetentionFiles } from './retentionFiles.ts';
import { exportDocumentExcelForRetention, saveWorkbookBytes } from './retentionExport.ts';

export const writeRetentionWorkbook: RetentionWriter = async (entityId, doc, store) => {
  const written = await exportDocumentExcelForRetention(doc, saveWorkbookBytes, (d) => collectEntityRetentionFiles(entityId, d, store));
  if (written.cancelled) return { cancelled: true };
  return { path: written.savedPath ?? null, filename: written.filename, bytes: written.byteLength, sha256: written.sha256 };
};
