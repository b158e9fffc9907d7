// The stored workbook is asked for at the very start of a run: index.html sends the call
// while the page's script still loads, so the read overlaps the loading; where it could
// not, it leaves as soon as the entry runs, before the first render. The shell's load
// takes that reply once; a later load asks again.
import { startupCalls } from '@tolvar/web/startupCalls';
import { call, type VatdeskCommands } from '../commands.ts';

export const STARTUP_COMMANDS = ['load_vat_workbook'] as const;

const calls = startupCalls('__vatdeskStartup', STARTUP_COMMANDS, (command) => call(command));

export const sendStartupCalls = (): void => calls.send();
export const startupWorkbook = () => calls.take('load_vat_workbook') as Promise<VatdeskCommands['load_vat_workbook']['reply']>;
