// fuelbook's commands as the native side declares them (name, argument keys in order,
// how each runs) and as the page calls them through `call`. A failure rejects with
// the command's sentence exactly as it came. Bytes go to the native side as Base64 text
// and come back as a Uint8Array (the bridge fetches a bytes reply apart from its text).
import { commandCaller, type AssertTrue, type CommandTable, type MapMatchesTable, type NoArgs } from '@tolvar/web/commandContract';
import type { DieselWorkspace, DocumentLoadReply, ManagedPdfEvidence, RetainedFile, WorkspaceLoadReply } from './records.ts';

export const COMMANDS = {
  load_diesel_workspace: { run: 'sync', keys: [] },
  save_diesel_workspace: { run: 'sync', keys: ['expectedRevision', 'workspace'] },
  load_diesel_document: { run: 'sync', keys: ['entityId'] },
  // Asynchronous natively; the page sends its document saves one at a time, in order.
  save_diesel_document: {
    run: 'async',
    keys: ['entityId', 'expectedWorkspaceRevision', 'allowUnregisteredEntity', 'document'],
  },
  get_diesel_data_dir: { run: 'sync', keys: [] },
  export_diesel_evidence_workbook: { run: 'async', keys: ['bytesBase64', 'suggestedName'] },
  export_diesel_json_backup: { run: 'async', keys: ['bytesBase64', 'suggestedName'] },
  read_returned_weekly_sheet_pdf: { run: 'async', keys: ['sourcePath'] },
  store_returned_weekly_sheet_pdf: { run: 'async', keys: ['entityId', 'sourcePath', 'expectedSha256'] },
  open_sheet_print_html: { run: 'sync', keys: ['html', 'suggestedName'] },
  save_sheet_print_html: { run: 'async', keys: ['html', 'suggestedName'] },
  list_diesel_retention_files: { run: 'async', keys: ['entityId'] },
  read_diesel_retention_file: { run: 'async', keys: ['entityId', 'relativePath'] },
  delete_diesel_entity: {
    run: 'async',
    keys: ['entityId', 'backupPath', 'expectedBackupBytes', 'expectedBackupSha256', 'nextWorkspace'],
  },
} as const satisfies CommandTable;

export interface FuelbookCommands {
  load_diesel_workspace: { args: NoArgs; reply: WorkspaceLoadReply };
  save_diesel_workspace: { args: { expectedRevision: number; workspace: DieselWorkspace }; reply: DieselWorkspace };
  load_diesel_document: { args: { entityId: string }; reply: DocumentLoadReply };
  save_diesel_document: {
    args: { entityId: string; expectedWorkspaceRevision: number; allowUnregisteredEntity: boolean; document: unknown };
    reply: null;
  };
  get_diesel_data_dir: { args: NoArgs; reply: string };
  export_diesel_evidence_workbook: { args: { bytesBase64: string; suggestedName: string }; reply: string | null };
  export_diesel_json_backup: { args: { bytesBase64: string; suggestedName: string }; reply: string | null };
  /** The PDF's bytes. */
  read_returned_weekly_sheet_pdf: { args: { sourcePath: string }; reply: Uint8Array };
  store_returned_weekly_sheet_pdf: {
    args: { entityId: string; sourcePath: string; expectedSha256: string };
    reply: ManagedPdfEvidence;
  };
  open_sheet_print_html: { args: { html: string; suggestedName: string }; reply: string };
  save_sheet_print_html: { args: { html: string; suggestedName: string }; reply: string | null };
  list_diesel_retention_files: { args: { entityId: string }; reply: RetainedFile[] };
  /** The file's bytes. */
  read_diesel_retention_file: { args: { entityId: string; relativePath: string }; reply: Uint8Array };
  delete_diesel_entity: {
    args: {
      entityId: string;
      backupPath: string;
      expectedBackupBytes: number;
      expectedBackupSha256: string;
      nextWorkspace: DieselWorkspace;
    };
    reply: { cleanupPending: boolean; workspace: DieselWorkspace };
  };
}

export type FuelbookContractHolds = AssertTrue<MapMatchesTable<typeof COMMANDS, FuelbookCommands>>;

export const call = commandCaller<FuelbookCommands>();
export type Call = typeof call;
