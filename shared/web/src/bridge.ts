// The page's door to the native side. In the desktop window and on a program's
// test host the shell defines window.__TOLVAR__ before any page script runs;
// invoke() hands it a command name and one argument object and resolves with the
// reply value, or rejects with the error value exactly as the command gave it
// (a sentence, or an object such as {code, message}). A command whose reply is bytes
// (a file read whole) resolves with a Uint8Array: the shell's bridge fetches those bytes
// from the page's own origin by the one-time token the reply names.

export type CommandArgs = Record<string, unknown>;

export interface ShellBridge {
  invoke(command: string, args?: CommandArgs): Promise<unknown>;
  kind: 'window' | 'testhost';
}

declare global {
  interface Window {
    __TOLVAR__?: ShellBridge;
  }
}

export const NO_SHELL_ERROR = 'Tolvar is not running in its desktop window, so this action is unavailable.';

function bridge(): ShellBridge | undefined {
  return typeof window === 'undefined' ? undefined : window.__TOLVAR__;
}

// True when the page runs inside the desktop shell (or its test host).
export function isDesktopShell(): boolean {
  return bridge() !== undefined;
}

// Calls a native command. Outside the shell it rejects with NO_SHELL_ERROR.
export function invoke<T = unknown>(command: string, args: CommandArgs = {}): Promise<T> {
  const shell = bridge();
  if (!shell) return Promise.reject(NO_SHELL_ERROR);
  return shell.invoke(command, args) as Promise<T>;
}

// A failure as text, the one form every page shows: a sentence as it stands (every
// native command error), the message of an Error or of an object with a text
// `message` (such as {code, message}); anything else, or an empty text, is the fallback
// when one is given, else "" for null or undefined and the value's JSON form (or its text).
export function errorText(error: unknown, fallback?: string): string {
  const text = textOf(error);
  if (text !== null && (text !== '' || fallback === undefined)) return text;
  if (fallback !== undefined) return fallback;
  if (error === null || error === undefined) return '';
  return JSON.stringify(error) ?? String(error);
}

function textOf(error: unknown): string | null {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  if (error && typeof error === 'object' && typeof (error as { message?: unknown }).message === 'string') {
    return (error as { message: string }).message;
  }
  return null;
}
