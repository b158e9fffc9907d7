// The four commands every start of the page asks, in the order the providers asked
// them after the first render (the companies, the store's recovery state, the
// configuration, then the register, which can be large). index.html sends them while
// the page's script is still loading, before it: the register's read and reply then
// overlap the loading. Where it could not, they are sent as soon as this script runs.
import { startupCalls } from '@tolvar/web/startupCalls';
import { call, type LeasedeskCommands } from './commands.ts';

export const STARTUP_COMMANDS = ['get_companies', 'get_store_recovery', 'get_app_config', 'get_lease_register'] as const;
export type StartupCommand = (typeof STARTUP_COMMANDS)[number];

// Each start-up command takes no arguments.
const calls = startupCalls('__leasedeskStartup', STARTUP_COMMANDS, call as (name: StartupCommand) => Promise<unknown>);

export const sendStartupCalls = (): void => calls.send();

/** The reply of the call sent at the start, the first time it is asked for; a new call after that. */
export const startupCall = <C extends StartupCommand>(command: C) => calls.take(command) as Promise<LeasedeskCommands[C]['reply']>;
