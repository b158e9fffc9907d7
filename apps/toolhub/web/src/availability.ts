// Availability is asked once per page load (`loadToolAvailability`): index.html sends
// the check while the page's script still loads (else it leaves as the entry runs), the
// first call takes that reply, and every later call hands out the same pending or
// settled promise, so a failed check is not retried until the page is reloaded.
import { startupCalls } from '@tolvar/web/startupCalls';
import { call, type ToolAvailability } from './commands.ts';

export const STARTUP_COMMANDS = ['tool_availability'] as const;

const calls = startupCalls('__toolhubStartup', STARTUP_COMMANDS, (command) => call(command));

export function createAvailabilityLoader(
  check: () => Promise<ToolAvailability[]> = () => calls.take('tool_availability') as Promise<ToolAvailability[]>,
): () => Promise<ToolAvailability[]> {
  let result: Promise<ToolAvailability[]> | null = null;
  return () => {
    if (!result) result = Promise.resolve().then(check);
    return result;
  };
}

/** Takes the check index.html sent, or sends it (inside the desktop program only). */
export const sendStartupCalls = (): void => calls.send();

/** The page's one loader. */
export const loadToolAvailability = createAvailabilityLoader();
