// The workbook list is asked for at the very start of a run: index.html sends the call
// while the page's script still loads, so the native read overlaps the loading; where it
// could not, it leaves as soon as the entry runs, before the first render. The store's
// first listing takes that reply; every later listing asks again.
import { startupCalls } from '@tolvar/web/startupCalls';
import { call, type TaxdeskCommands } from '../commands.ts';

export const STARTUP_COMMANDS = ['get_tax_workbooks'] as const;

const calls = startupCalls('__taxdeskStartup', STARTUP_COMMANDS, (command) => call(command));

export const sendStartupCalls = (): void => calls.send();
export const startupWorkbookList = () => calls.take('get_tax_workbooks') as Promise<TaxdeskCommands['get_tax_workbooks']['reply']>;
