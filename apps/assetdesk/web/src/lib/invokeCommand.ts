// The one door from the page to the native side: a command name and its argument
// object, handed to the shell's bridge unchanged. It also reaches the shell's dialog
// services ("dialog:save", "dialog:open", "dialog:message"). A failed command rejects
// with the native error sentence.
import { invoke, type CommandArgs } from '@tolvar/web/bridge';

export function invokeCommand<T = unknown>(command: string, args: CommandArgs = {}): Promise<T> {
  return invoke<T>(command, args);
}
