// The saved companies are asked for at the very start of a run: index.html sends the
// call while the page's script still loads, so the read overlaps the loading; where it
// could not, it leaves as soon as the entry runs, before the first render. The native
// store's first workspace load takes that reply; a later load asks again.
import { startupCalls } from '@tolvar/web/startupCalls';
import { call, type FuelbookCommands } from '../commands.ts';

export const STARTUP_COMMANDS = ['load_diesel_workspace'] as const;

const calls = startupCalls('__fuelbookStartup', STARTUP_COMMANDS, (command) => call(command));

export const sendStartupCalls = (): void => calls.send();
export const startupWorkspace = () => calls.take('load_diesel_workspace') as Promise<FuelbookCommands['load_diesel_workspace']['reply']>;
