// "Export Full Register": the audit pack saved where the user chooses.
import { EXCEL_FILTER, saveFileDialog } from '../exports/fileDialogs.ts';
import { reportFileName } from '../exports/fileNames.ts';
import { writeBytes } from '../exports/workbookBytes.ts';
import type { AuditPackData } from './auditPackData.ts';
import { auditPackBytes } from './auditPackWorkbook.ts';

/** "Tolvar_Assetdesk_{company}_FY{year}.xlsx". */
export function auditPackFileName(companyName: string, year: number): string {
  return reportFileName('Tolvar_Assetdesk', companyName, year);
}

/** True when written, false when the dialog was cancelled; rejects with the native
 * error sentence when the write fails. */
export async function saveAuditPackWorkbook(data: AuditPackData): Promise<boolean> {
  const bytes = await auditPackBytes(data);
  const path = await saveFileDialog({ defaultPath: auditPackFileName(data.companyName, data.reportFyYear), title: 'Save the full register audit pack', filters: [EXCEL_FILTER] });
  if (path === null || path === undefined) return false;
  await writeBytes(path, bytes);
  return true;
}
