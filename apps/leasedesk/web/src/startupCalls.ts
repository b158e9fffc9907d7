// The four commands every start of the page asks: sent as soon as the page script runs,
// before the first render, in the order the providers asked them after it (the
// companies, the store's recovery state, the configuration, then the register, which
// can be large). Each provider takes its reply once; a later call asks again.
import { call, isDesktopShell, type LeasedeskCommands } from './commands.ts';

export const STARTUP_COMMANDS = ['get_companies', 'get_store_recovery', 'get_app_config', 'get_leases'] as const;
export type StartupCommand = (typeof STARTUP_COMMANDS)[number];

const sent = new Map<StartupCommand, Promise<unknown>>();
let started = false;

// Sends the start-up calls once, inside the desktop program only.
export function sendStartupCalls(): void {
  if (!isDesktopShell() || started) return;
  started = true;
  for (const command of STARTUP_COMMANDS) {
    const reply = startupCall(command);
    // A failure is its taker's to show; until taken it is no unhandled rejection.
    reply.catch(() => undefined);
    sent.set(command, reply);
  }
}

// The reply of the call sent at the start, the first time it is asked for; a new call
// after that, or when none was sent.
export function startupCall<C extends StartupCommand>(command: C): Promise<LeasedeskCommands[C]['reply']> {
  const early = sent.get(command);
  if (early) {
    sent.delete(command);
    return early as Promise<LeasedeskCommands[C]['reply']>;
  }
  // Each start-up command takes no arguments.
  return (call as (name: StartupCommand) => Promise<LeasedeskCommands[C]['reply']>)(command);
}
