// The two native pickers, through the shell's open dialog (its options frozen before
// they are sent).
import { invoke } from '@tolvar/web/bridge';
import { commandError } from './nativeCommands.ts';

async function openDialog(options: object): Promise<string | string[] | null> {
  try {
    return (await invoke('dialog:open', { options: Object.freeze(options) })) as string | string[] | null;
  } catch (error) {
    throw commandError(error);
  }
}

/** A folder, or null when the user cancels. */
export async function chooseFolder(title: string): Promise<string | null> {
  const chosen = await openDialog({ title, directory: true, multiple: false });
  return typeof chosen === 'string' ? chosen : null;
}

/** The workbooks chosen (a single answer wrapped in an array; a cancel gives none). */
export async function chooseWorkbooks(): Promise<string[]> {
  const chosen = await openDialog({
    title: 'Add Excel workbooks',
    multiple: true,
    filters: [{ name: 'Excel workbooks', extensions: ['xlsx'] }],
  });
  if (chosen === null || chosen === undefined) return [];
  return Array.isArray(chosen) ? chosen : [chosen];
}
