// The page's one door to the native side: every command goes through
// invokeCommand, which hands it to the shell's bridge and answers the reply, or
// rejects with the command's error exactly as it came (a sentence, or an object
// such as {code, message}).
import { invoke, isDesktopShell as shellPresent } from '@tolvar/web/bridge';

export function isDesktopShell(): boolean {
  return shellPresent();
}

export function commandUnavailableMessage(command: string): string {
  return `The command ${command} can only run inside the Tolvar Leasedesk desktop program.`;
}

export function invokeCommand<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  if (!shellPresent()) return Promise.reject(commandUnavailableMessage(command));
  return invoke<T>(command, args);
}

// A rejection as text: a sentence as it stands, an object by its message.
export function failureText(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  if (error && typeof error === 'object' && typeof (error as { message?: unknown }).message === 'string') {
    return (error as { message: string }).message;
  }
  return JSON.stringify(error) ?? String(error);
}
