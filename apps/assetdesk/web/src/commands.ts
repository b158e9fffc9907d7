// assetdesk's twelve native commands: the table the native side declares (names,
// argument keys, how each runs), the arguments and reply of each, and the typed
// `call`. Every command runs synchronously, one at a time; a failed command rejects
// with the native error sentence.
import { commandCaller, type AssertTrue, type CommandTable, type MapMatchesTable, type NoArgs } from '@tolvar/web/commandContract';
import type { AppConfig, AppConfigReply, LoadRegisterResult, RegisterSummary } from './records.ts';

export const COMMANDS = {
  get_app_config: { run: 'sync', keys: [] },
  save_app_config: { run: 'sync', keys: ['config'] },
  set_storage_directory: { run: 'sync', keys: ['path'] },
  get_clients_dir: { run: 'sync', keys: [] },
  list_registers: { run: 'sync', keys: [] },
  load_register: { run: 'sync', keys: ['path'] },
  save_register: { run: 'sync', keys: ['path', 'data'] },
  create_register: { run: 'sync', keys: ['companyName'] },
  delete_register: { run: 'sync', keys: ['path'] },
  backup_active_register: { run: 'sync', keys: ['filename', 'data'] },
  restore_register_from_backup: { run: 'sync', keys: ['registerPath'] },
  write_binary_file: { run: 'sync', keys: ['path', 'bytes'] },
} as const satisfies CommandTable;

export interface AssetdeskCommands {
  get_app_config: { args: NoArgs; reply: AppConfigReply };
  save_app_config: { args: { config: AppConfig }; reply: null };
  set_storage_directory: { args: { path: string }; reply: string };
  get_clients_dir: { args: NoArgs; reply: string };
  list_registers: { args: NoArgs; reply: RegisterSummary[] };
  load_register: { args: { path: string }; reply: LoadRegisterResult };
  save_register: { args: { path: string; data: unknown }; reply: null };
  create_register: { args: { companyName: string }; reply: string };
  delete_register: { args: { path: string }; reply: null };
  backup_active_register: { args: { filename: string; data: unknown }; reply: null };
  restore_register_from_backup: { args: { registerPath: string }; reply: unknown };
  write_binary_file: { args: { path: string; bytes: number[] }; reply: null };
}

export type ContractHolds = AssertTrue<MapMatchesTable<typeof COMMANDS, AssetdeskCommands>>;

export const call = commandCaller<AssetdeskCommands>();
