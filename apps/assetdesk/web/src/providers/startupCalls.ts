// The app configuration is asked for at the very start of a run: public/startup-calls.js
// sends the call while the page's script still loads, so the native read overlaps the
// loading; where it could not, it leaves as soon as the entry runs, before the first
// render. The first read of the configuration takes that reply; every later one asks again.
import { startupCalls } from '@tolvar/web/startupCalls';
import { call, type AssetdeskCommands } from '../commands.ts';

export const STARTUP_COMMANDS = ['get_app_config'] as const;

const calls = startupCalls('__assetdeskStartup', STARTUP_COMMANDS, (command) => call(command));

export const sendStartupCalls = (): void => calls.send();
/** The app configuration: the start-up call's reply the first time, a new call after that. */
export const readAppConfig = () => calls.take('get_app_config') as Promise<AssetdeskCommands['get_app_config']['reply']>;
