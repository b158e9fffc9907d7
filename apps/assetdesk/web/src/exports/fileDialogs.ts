// The native open and save dialogs, as every assetdesk export and picker uses them.
import { invokeCommand } from '../lib/invokeCommand.ts';

export interface FileFilter {
  name: string;
  extensions: string[];
}

export interface DialogOptions {
  title?: string;
  defaultPath?: string;
  filters?: FileFilter[];
  directory?: boolean;
  multiple?: boolean;
}

/** The one filter of every save dialog here. */
export const EXCEL_FILTER: FileFilter = { name: 'Excel Workbook', extensions: ['xlsx'] };

/** The chosen path (a list when `multiple`), or null when cancelled. */
export function openFileDialog(options: DialogOptions): Promise<string | string[] | null> {
  return invokeCommand<string | string[] | null>('dialog:open', { options: Object.freeze({ ...options }) });
}

/** The chosen path, or null when cancelled. */
export function saveFileDialog(options: DialogOptions): Promise<string | null> {
  return invokeCommand<string | null>('dialog:save', { options: Object.freeze({ ...options }) });
}
