// scrubber's native commands: the table the native side declares (names,
// argument keys, how each runs), the arguments and reply of each, and the one typed
// `call` through the shared bridge. A failed command rejects with the native error
// sentence as a string.
import { commandCaller, type CommandTable, type NoArgs } from '@tolvar/web/commandContract';

export const COMMANDS = {
  read_file_b64: { run: 'sync', keys: ['path'] },
  write_file_b64: { run: 'sync', keys: ['path', 'dataB64', 'overwrite'] },
  read_text_file: { run: 'sync', keys: ['path'] },
  read_text_file_recoverable: { run: 'sync', keys: ['path'] },
  restore_text_file_from_backup: { run: 'sync', keys: ['path'] },
  write_text_file: { run: 'sync', keys: ['path', 'contents', 'overwrite'] },
  path_exists: { run: 'sync', keys: ['path'] },
  create_dir_all: { run: 'sync', keys: ['path'] },
  list_dir: { run: 'sync', keys: ['path'] },
  vault_seal: { run: 'async', keys: ['passphrase', 'plaintext'] },
  vault_open: { run: 'async', keys: ['passphrase', 'vaultJson'] },
  seal_to_file: { run: 'async', keys: ['path', 'passphrase', 'plaintext', 'overwrite'] },
  seal_open: { run: 'sync', keys: ['path', 'overwrite'] },
  seal_append: { run: 'sync', keys: ['id', 'piece'] },
  seal_finish: { run: 'async', keys: ['id', 'passphrase'] },
  seal_give_up: { run: 'sync', keys: ['id'] },
  show_in_folder: { run: 'sync', keys: ['path'] },
  app_version: { run: 'sync', keys: [] },
} as const satisfies CommandTable;

export type ScrubberCommand = keyof typeof COMMANDS;

/** The reply of the recoverable read and of the restore, keys in this order. */
export interface RecoverableText {
  contents: string;
  recoveredFromBackup: boolean;
  /** Set when the text came from the file's backup. */
  notice: string | null;
}

/** One entry of a folder listing; a link is never a folder. */
export interface ListedEntry {
  name: string;
  is_dir: boolean;
}

/** Arguments and replies of every command. */
export interface ScrubberCommands {
  read_file_b64: { args: { path: string }; reply: string };
  write_file_b64: { args: { path: string; dataB64: string; overwrite: boolean }; reply: null };
  read_text_file: { args: { path: string }; reply: string };
  read_text_file_recoverable: { args: { path: string }; reply: RecoverableText };
  restore_text_file_from_backup: { args: { path: string }; reply: RecoverableText };
  write_text_file: { args: { path: string; contents: string; overwrite: boolean }; reply: null };
  path_exists: { args: { path: string }; reply: boolean };
  create_dir_all: { args: { path: string }; reply: null };
  list_dir: { args: { path: string }; reply: ListedEntry[] };
  vault_seal: { args: { passphrase: string; plaintext: string }; reply: string };
  vault_open: { args: { passphrase: string; vaultJson: string }; reply: string };
  seal_to_file: { args: { path: string; passphrase: string; plaintext: string; overwrite: boolean }; reply: null };
  /** Opens the gathering of a sealed file's pieces; the reply names it. */
  seal_open: { args: { path: string; overwrite: boolean }; reply: string };
  seal_append: { args: { id: string; piece: string }; reply: null };
  seal_finish: { args: { id: string; passphrase: string }; reply: null };
  seal_give_up: { args: { id: string }; reply: null };
  show_in_folder: { args: { path: string }; reply: null };
  app_version: { args: NoArgs; reply: string };
}

// The typed map and the table name the same commands: a command added to one and
// not the other does not compile.
type Same<A, B> = [A] extends [B] ? ([B] extends [A] ? true : false) : false;
type Assert<T extends true> = T;
export type CommandsMatchTable = Assert<Same<keyof ScrubberCommands, ScrubberCommand>>;

export const call = commandCaller<ScrubberCommands>();
