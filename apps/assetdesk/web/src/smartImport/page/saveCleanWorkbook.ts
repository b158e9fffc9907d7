// The clean workbook saved where the user chooses. A cancelled dialog writes nothing
// and says nothing; a dialog or write that fails comes back as the native sentence,
// so the page never claims a save that did not happen.
import { errorText } from '@tolvar/web/bridge';
import { EXCEL_FILTER, saveFileDialog } from '../../exports/fileDialogs.ts';
import { writeBytes } from '../../exports/workbookBytes.ts';

export const SAVE_TITLE = 'Download Clean Tolvar Import Template';
export const SAVE_FAILED = 'The clean import template could not be saved.';

export type CleanSaveOutcome = { kind: 'saved'; path: string } | { kind: 'cancelled' } | { kind: 'failed'; message: string };

/** The source name with "_tolvar_clean_template.xlsx" for its ".xlsx". */
export function cleanWorkbookFileName(sourceName: string | null): string {
  if (!sourceName) return 'tolvar_clean_import_template.xlsx';
  return `${sourceName.replace(/\.xlsx$/i, '')}_tolvar_clean_template.xlsx`;
}

export async function saveCleanWorkbook(sourceName: string | null, bytes: Uint8Array): Promise<CleanSaveOutcome> {
  try {
    const path = await saveFileDialog({ title: SAVE_TITLE, defaultPath: cleanWorkbookFileName(sourceName), filters: [EXCEL_FILTER] });
    if (!path) return { kind: 'cancelled' };
    await writeBytes(path, bytes);
    return { kind: 'saved', path };
  } catch (error) {
    return { kind: 'failed', message: errorText(error, SAVE_FAILED) };
  }
}
