// Removing a register: the whole register is first exported to a workbook the user
// saves; only once that is written is the register deleted (its backup stays).
import { call } from '../commands.ts';
import { normaliseRegister } from '../model/register.ts';
import { corruptedFrom } from '../store/registerDocument.ts';
import { EXCEL_FILTER, saveFileDialog } from './fileDialogs.ts';
import { registerExportFileName } from './fileNames.ts';

export class RegisterRemovalCancelled extends Error {
  constructor() {
    super('Export cancelled — register was not removed.');
    this.name = 'RegisterRemovalCancelled';
  }
}

export interface RegisterEntry {
  path: string;
  filename: string;
}

/** The path the export was saved to. */
export async function exportAndRemoveRegister(entry: RegisterEntry, now: Date = new Date()): Promise<string> {
  const reply = await call('load_register', { path: entry.path });
  if (reply?.status !== 'ok' || reply.data === null || reply.data === undefined) throw corruptedFrom(reply, entry.path);
  const register = normaliseRegister(reply.data);
  const chosen = await saveFileDialog({
    defaultPath: registerExportFileName(register, entry.filename, now),
    title: 'Save register export before removal',
    filters: [EXCEL_FILTER],
  });
  if (chosen === null || chosen === undefined) throw new RegisterRemovalCancelled();
  // The workbook writer is fetched here, on first use, not with the register picker.
  const [{ registerWorkbookBytes }, { writeBytes }] = await Promise.all([import('./registerWorkbook.ts'), import('./workbookBytes.ts')]);
  await writeBytes(chosen, registerWorkbookBytes(register, now));
  await call('delete_register', { path: entry.path });
  return chosen;
}
