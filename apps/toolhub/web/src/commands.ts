// toolhub's seven native commands: the table the native side declares (names,
// argument keys, how each runs), the arguments and reply of each, and the one typed
// `call` through the shared bridge. None takes arguments (the native side ignores
// any). A failed command rejects with the native error sentence as a string.
import { commandCaller, type CommandTable, type NoArgs } from '@tolvar/web/commandContract';

export const COMMANDS = {
  launch_adk: { run: 'sync', keys: [] },
  launch_lease: { run: 'sync', keys: [] },
  launch_tax: { run: 'sync', keys: [] },
  launch_sanitizer: { run: 'sync', keys: [] },
  launch_vat: { run: 'sync', keys: [] },
  launch_diesel: { run: 'sync', keys: [] },
  tool_availability: { run: 'sync', keys: [] },
} as const satisfies CommandTable;

export type ToolhubCommand = keyof typeof COMMANDS;

/** The six launch commands, in the order of the native tool table. */
export const LAUNCH_COMMANDS = [
  'launch_adk',
  'launch_lease',
  'launch_tax',
  'launch_sanitizer',
  'launch_vat',
  'launch_diesel',
] as const satisfies readonly ToolhubCommand[];

export type LaunchCommand = (typeof LAUNCH_COMMANDS)[number];

/** One row of the availability reply, keys in this order. */
export interface ToolAvailability {
  command: string;
  available: boolean;
  /** The lookup's error sentence when `available` is false; null when true. */
  reason: string | null;
}

/** Arguments and replies of every command. */
export interface ToolhubCommands {
  launch_adk: { args: NoArgs; reply: 'launched' };
  launch_lease: { args: NoArgs; reply: 'launched' };
  launch_tax: { args: NoArgs; reply: 'launched' };
  launch_sanitizer: { args: NoArgs; reply: 'launched' };
  launch_vat: { args: NoArgs; reply: 'launched' };
  launch_diesel: { args: NoArgs; reply: 'launched' };
  tool_availability: { args: NoArgs; reply: ToolAvailability[] };
}

// The typed map and the table name the same commands: a command added to one and
// not the other does not compile.
type Same<A, B> = [A] extends [B] ? ([B] extends [A] ? true : false) : false;
type Assert<T extends true> = T;
export type CommandsMatchTable = Assert<Same<keyof ToolhubCommands, ToolhubCommand>>;

export const call = commandCaller<ToolhubCommands>();

/** Starts one program; resolves with "launched" once its process exists. */
export function launchTool(command: LaunchCommand): Promise<'launched'> {
  return call(command);
}

export function isLaunchCommand(value: unknown): value is LaunchCommand {
  return typeof value === 'string' && (LAUNCH_COMMANDS as readonly string[]).includes(value);
}
