// The typed contract between a page and its program's native side. Each program's
// front end has one `commands.ts` that lists every command the native side
// declares, with its argument keys in declaration order and how it runs, and maps
// each command to its argument object and reply type:
//
//   export const COMMANDS = {
//     load_vat_workbook: { run: 'sync', keys: [] },
//     export_vat_workbook: { run: 'async', keys: ['bytes', 'suggestedName'] },
//   } as const satisfies CommandTable;
//   export interface VatdeskCommands {
//     load_vat_workbook: { args: NoArgs; reply: LoadReply };
//     export_vat_workbook: { args: { bytes: number[]; suggestedName: string }; reply: string | null };
//   }
//   export const call = commandCaller<VatdeskCommands>();
//
// `<program>-testhost --describe` prints the native table in the same shape
// (`NativeDescription`), and a test per program compares the two.
import { invoke, isDesktopShell } from './bridge.ts';

export type RunKind = 'sync' | 'async';

export interface CommandSpec {
  run: RunKind;
  keys: readonly string[];
}

export type CommandTable = Readonly<Record<string, CommandSpec>>;

/** What `<program>-testhost --describe` prints: the native command table in declaration order. */
export interface NativeDescription {
  program: string;
  commands: { name: string; run: RunKind; keys: string[] }[];
}

export type NoArgs = Record<string, never>;

/** One command's argument object and reply. */
export interface CommandTypes {
  args: object;
  reply: unknown;
}

type ArgsParam<A> = [A] extends [NoArgs] ? [args?: A] : [args: A];

export interface CallerOptions {
  /** The rejection of a call made outside the shell, when the program words its own
   * (by default the bridge rejects with its NO_SHELL_ERROR). */
  outsideShell?: (command: string) => unknown;
}

/** A typed `call(command, args)` over a program's command map, through the shared bridge. */
export function commandCaller<M extends { [K in keyof M]: CommandTypes }>(options: CallerOptions = {}) {
  return function call<C extends keyof M & string>(command: C, ...args: ArgsParam<M[C]['args']>): Promise<M[C]['reply']> {
    if (options.outsideShell && !isDesktopShell()) return Promise.reject(options.outsideShell(command));
    return invoke<M[C]['reply']>(command, (args[0] ?? {}) as Record<string, unknown>);
  };
}

type ArgKeys<A> = [A] extends [NoArgs] ? never : keyof A & string;
type Same<A, B> = [A] extends [B] ? ([B] extends [A] ? true : false) : false;

/** `true` when a command map names exactly the table's commands, each with exactly
 * the table's argument keys, else `false`. Each `commands.ts` asserts it, so that the
 * table and the typed map cannot drift apart:
 *   export type ContractHolds = AssertTrue<MapMatchesTable<typeof COMMANDS, VatdeskCommands>>; */
export type MapMatchesTable<T extends CommandTable, M> =
  Same<keyof T, keyof M> extends true
    ? false extends { [C in keyof T & keyof M]: M[C] extends { args: infer A } ? Same<ArgKeys<A>, T[C]['keys'][number]> : false }[keyof T & keyof M]
      ? false
      : true
    : false;

export type AssertTrue<T extends true> = T;

/** The table of a front end in the `--describe` shape, for comparing the two. */
export function describeTable(program: string, table: CommandTable): NativeDescription {
  return {
    program,
    commands: Object.entries(table).map(([name, spec]) => ({ name, run: spec.run, keys: [...spec.keys] })),
  };
}
