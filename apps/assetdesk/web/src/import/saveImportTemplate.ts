// Saving a template through the save dialog. A cancel writes nothing and says
// nothing; a failed write comes back as the native sentence for the page to show.
import { errorText } from '@tolvar/web/bridge';
import { EXCEL_FILTER, saveFileDialog } from '../exports/fileDialogs.ts';
import { writeBytes } from '../exports/workbookBytes.ts';
import type { TemplateKind } from './importTemplates.ts';

export type TemplateSaveOutcome = { kind: 'saved'; path: string } | { kind: 'cancelled' } | { kind: 'failed'; message: string };


export async function saveImportTemplate(kind: TemplateKind, build: () => Uint8Array): Promise<TemplateSaveOutcome> {
  try {
    const path = await saveFileDialog({ title: kind.title, defaultPath: kind.fileName, filters: [EXCEL_FILTER] });
    if (!path) return { kind: 'cancelled' };
    await writeBytes(path, build());
    return { kind: 'saved', path };
  } catch (error) {
    return { kind: 'failed', message: errorText(error, 'The template could not be saved.') };
  }
}
