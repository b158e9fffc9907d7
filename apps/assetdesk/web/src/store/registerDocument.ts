// Reading and writing the whole register document through the native side.
import { call } from '../commands.ts';
import { normaliseRegister, type AssetRegister } from '../model/register.ts';
import type { LoadRegisterResult } from '../records.ts';

export class RegisterCorruptedError extends Error {
  readonly registerPath: string;
  readonly backupAvailable: boolean;
  readonly backupPath: string | null;

  constructor(registerPath: string, backupAvailable: boolean, backupPath: string | null) {
    super(
      backupAvailable
        ? 'Register file is corrupted. A backup is available.'
        : 'Register file is corrupted and no valid backup was found.',
    );
    this.name = 'RegisterCorruptedError';
    this.registerPath = registerPath;
    this.backupAvailable = backupAvailable;
    this.backupPath = backupPath;
  }
}

export function corruptedFrom(reply: Partial<LoadRegisterResult> | null | undefined, path: string): RegisterCorruptedError {
  return new RegisterCorruptedError(path, reply?.backupAvailable === true, reply?.backupPath ?? null);
}

export async function loadRegisterDocument(path: string): Promise<AssetRegister> {
  const reply = await call('load_register', { path });
  if (reply?.status === 'ok' && reply.data !== null && reply.data !== undefined) return normaliseRegister(reply.data);
  throw corruptedFrom(reply, path);
}

export async function saveRegisterDocument(path: string, document: AssetRegister): Promise<void> {
  await call('save_register', { path, data: document });
}

/** A failure as the store's `error` shows it: a sentence as it stands, an error as its
 * name, a colon, a space and its message. */
export function failureText(failure: unknown): string {
  if (failure && typeof failure === 'object' && !(failure instanceof Error) && typeof (failure as { message?: unknown }).message === 'string') {
    return (failure as { message: string }).message;
  }
  return String(failure);
}
