// The four commands every start of the page asks, in the order the providers asked
// them after the first render (the companies, the store's recovery state, the
// configuration, then the register, which can be large). index.html sends them while
// the page's script is still loading, before it: the register's read and reply then
// overlap the loading. Where it could not, they are sent as soon as this script runs.
// Each provider takes its reply once; a later call asks again.
import { call, isDesktopShell, type LeasedeskCommands } from './commands.ts';

export const STARTUP_COMMANDS = ['get_companies', 'get_store_recovery', 'get_app_config', 'get_leases'] as const;
export type StartupCommand = (typeof STARTUP_COMMANDS)[number];

declare global {
  interface Window {
    // The replies of the calls index.html sent, by command.
    __leasedeskStartup?: Partial<Record<StartupCommand, Promise<unknown>>>;
  }
}

const sent = new Map<StartupCommand, Promise<unknown>>();
let started = false;

// Sends the start-up calls once, inside the desktop program only, or takes those
// index.html sent.
export function sendStartupCalls(): void {
  if (!isDesktopShell() || started) return;
  started = true;
  const early = window.__leasedeskStartup;
  window.__leasedeskStartup = undefined;
  for (const command of STARTUP_COMMANDS) {
    const reply = early?.[command] ?? startupCall(command);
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
