// toolhub's seven native commands, typed. The page calls the
// shell only through `invoke` from the shared bridge, always without arguments (the
// native side ignores any). A failed command rejects with the native error sentence
// as a string.
import { invoke } from '@tolvar/web/bridge';

/** The six launch commands, in the order of the native tool table. */
export const LAUNCH_COMMANDS = [
  'launch_adk',
  'launch_lease',
  'launch_tax',
  'launch_sanitizer',
  'launch_vat',
  'launch_diesel',
] as const;

export type LaunchCommand = (typeof LAUNCH_COMMANDS)[number];

/** One row of the availability reply, keys in this order. */
export interface ToolAvailability {
  command: string;
  available: boolean;
  /** The lookup's error sentence when `available` is false; null when true. */
  reason: string | null;
}

/** Arguments and replies of every command. None takes arguments. */
export interface ToolhubCommands {
  launch_adk: { args: Record<string, never>; reply: 'launched' };
  launch_lease: { args: Record<string, never>; reply: 'launched' };
  launch_tax: { args: Record<string, never>; reply: 'launched' };
  launch_sanitizer: { args: Record<string, never>; reply: 'launched' };
  launch_vat: { args: Record<string, never>; reply: 'launched' };
  launch_diesel: { args: Record<string, never>; reply: 'launched' };
  tool_availability: { args: Record<string, never>; reply: ToolAvailability[] };
}

export type ToolhubCommand = keyof ToolhubCommands;

export const TOOLHUB_COMMANDS: readonly ToolhubCommand[] = [...LAUNCH_COMMANDS, 'tool_availability'];

/** Calls one of toolhub's commands without arguments. */
export function callCommand<C extends ToolhubCommand>(command: C): Promise<ToolhubCommands[C]['reply']> {
  return invoke<ToolhubCommands[C]['reply']>(command);
}

/** Starts one program; resolves with "launched" once its process exists. */
export function launchTool(command: LaunchCommand): Promise<'launched'> {
  return callCommand(command);
}

/** Whether each of the six programs can be found beside toolhub. */
export function toolAvailability(): Promise<ToolAvailability[]> {
  return callCommand('tool_availability');
}

export function isLaunchCommand(value: unknown): value is LaunchCommand {
  return typeof value === 'string' && (LAUNCH_COMMANDS as readonly string[]).includes(value);
}
