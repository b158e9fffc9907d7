// The page's thin layer over the native commands: one wrapper per command, bytes as
// standard Base64, and every failure as an Error whose message the screens show
// word for word (the native side's one sentence, as it stands).
import { base64ToBytes, bytesToBase64 } from '@tolvar/web/base64.ts';
import { errorText, isDesktopShell as shellPresent } from '@tolvar/web/bridge';
import { call, type RecoverableText, type ScrubberCommands } from '../commands.ts';

/** True when the page runs inside the desktop shell (or its test host). */
export function isDesktopShell(): boolean {
  return shellPresent();
}

/** A command's rejection as an Error: a sentence as its message, anything else after "Operation failed: ". */
export function commandError(error: unknown): Error {
  if (typeof error === 'string') return new Error(error);
  return new Error(`Operation failed: ${errorText(error)}`);
}

type Args<C extends keyof ScrubberCommands> = ScrubberCommands[C]['args'];

/** Sends one command through the bridge; a rejection becomes an Error (see commandError). */
export async function invokeCommand<C extends keyof ScrubberCommands>(
  command: C,
  args: Args<C>,
): Promise<ScrubberCommands[C]['reply']> {
  try {
    return await (call as (c: C, a: Args<C>) => Promise<ScrubberCommands[C]['reply']>)(command, args);
  } catch (error) {
    throw commandError(error);
  }
}

export async function readFileBytes(path: string): Promise<Uint8Array> {
  return base64ToBytes(await invokeCommand('read_file_b64', { path }));
}

export async function writeFileBytes(path: string, bytes: Uint8Array, overwrite: boolean): Promise<void> {
  await invokeCommand('write_file_b64', { path, dataB64: bytesToBase64(bytes), overwrite });
}

export function readTextFile(path: string): Promise<string> {
  return invokeCommand('read_text_file', { path });
}

export function readTextFileRecoverable(path: string): Promise<RecoverableText> {
  return invokeCommand('read_text_file_recoverable', { path });
}

export function restoreTextFileFromBackup(path: string): Promise<RecoverableText> {
  return invokeCommand('restore_text_file_from_backup', { path });
}

export async function writeTextFile(path: string, contents: string, overwrite: boolean): Promise<void> {
  await invokeCommand('write_text_file', { path, contents, overwrite });
}

export function pathExists(path: string): Promise<boolean> {
  return invokeCommand('path_exists', { path });
}

export async function createDirAll(path: string): Promise<void> {
  await invokeCommand('create_dir_all', { path });
}

/** Seals `plaintext` and writes the sealed text to `path` natively: the sealed text never comes back to the page. */
export async function sealToFile(path: string, passphrase: string, plaintext: string, overwrite: boolean): Promise<void> {
  await invokeCommand('seal_to_file', { path, passphrase, plaintext, overwrite });
}

/**
 * Seals the text the pieces make up and writes it to `path`, as sealToFile would the
 * joined text, without the text ever being whole in the page: each piece is sent as
 * it is drawn. A failure (of a command, or of drawing the next piece) lets the pieces
 * sent so far go and is thrown; nothing is written then.
 */
export async function sealPiecesToFile(path: string, passphrase: string, pieces: Iterable<string>, overwrite: boolean): Promise<void> {
  const id = await invokeCommand('seal_open', { path, overwrite });
  try {
    for (const piece of pieces) await invokeCommand('seal_append', { id, piece });
  } catch (error) {
    await invokeCommand('seal_give_up', { id }).catch(() => undefined);
    throw error;
  }
  await invokeCommand('seal_finish', { id, passphrase });
}

export function vaultOpen(passphrase: string, vaultJson: string): Promise<string> {
  return invokeCommand('vault_open', { passphrase, vaultJson });
}

export async function showInFolder(path: string): Promise<void> {
  await invokeCommand('show_in_folder', { path });
}

/** The program's version; "0.1.0" when it cannot be had, so this never fails. */
export async function getAppVersion(): Promise<string> {
  try {
    return await invokeCommand('app_version', {});
  } catch {
    return '0.1.0';
  }
}
