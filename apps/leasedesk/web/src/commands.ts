// leasedesk's commands as the native side declares them (name, argument keys in
// order, how each runs) and as the page calls them: every call goes through `call`,
// typed by `LeasedeskCommands`. A reply is the command's value; a failure rejects
// with the command's error exactly as it came (a sentence, or an object such as
// {code, message}). Outside the desktop program every call rejects with
// `commandUnavailableMessage` and nothing is sent.
import { isDesktopShell } from '@tolvar/web/bridge';
import { commandCaller, type AssertTrue, type CommandTable, type MapMatchesTable, type NoArgs } from '@tolvar/web/commandContract';
import type {
  AccountingFramework,
  AppConfig,
  CaseExportOutcome,
  CompanyProfile,
  CompileLeaseReply,
  DeleteLeaseRequest,
  GeneratePortfolioReportingRequest,
  ImportLeasesReply,
  ImportLeasesRequest,
  LeaseInput,
  LeasePortfolio,
  LeasePortfolioView,
  LeaseRecordView,
  LeaseRegisterList,
  ModifyLeaseRequest,
  PortfolioReportingSnapshot,
  SaveLeaseRequest,
  WorkspaceState,
} from './records.ts';

export const COMMANDS = {
  compile_lease: { run: 'sync', keys: ['input'] },
  save_lease: { run: 'sync', keys: ['request'] },
  get_leases: { run: 'sync', keys: [] },
  delete_lease: { run: 'sync', keys: ['request'] },
  delete_lease_with_archive: { run: 'async', keys: ['leaseId', 'activeCompanyId'] },
  modify_lease: { run: 'sync', keys: ['request'] },
  generate_consolidated_disclosure: { run: 'sync', keys: ['request'] },
  get_lease_register_path: { run: 'sync', keys: [] },
  write_text_file: { run: 'sync', keys: ['path', 'contents'] },
  write_binary_file: { run: 'sync', keys: ['path', 'bytes'] },
  generate_lease_import_template: { run: 'sync', keys: [] },
  save_lease_import_template: { run: 'async', keys: [] },
  import_leases: { run: 'sync', keys: ['request'] },
  export_leases_to_excel: { run: 'sync', keys: [] },
  export_lease_case_csv: { run: 'async', keys: ['activeCompanyId', 'leaseId'] },
  export_audit_trail_csv: { run: 'async', keys: ['contents', 'suggestedName'] },
  get_app_config: { run: 'sync', keys: [] },
  save_app_config: { run: 'sync', keys: ['config'] },
  get_companies: { run: 'sync', keys: [] },
  create_company: { run: 'sync', keys: ['name', 'framework', 'financialYearEndMonth'] },
  set_active_company: { run: 'sync', keys: ['id'] },
  delete_company: { run: 'sync', keys: ['id'] },
  delete_entity_with_archive: { run: 'async', keys: ['entityId'] },
  get_store_recovery: { run: 'sync', keys: [] },
  restore_store_backup: { run: 'sync', keys: ['file'] },
  get_lease_register: { run: 'sync', keys: [] },
  get_lease: { run: 'sync', keys: ['leaseId'] },
} as const satisfies CommandTable;

export interface LeasedeskCommands {
  compile_lease: { args: { input: LeaseInput }; reply: CompileLeaseReply };
  save_lease: { args: { request: SaveLeaseRequest }; reply: LeasePortfolioView };
  get_leases: { args: NoArgs; reply: LeasePortfolioView };
  // No audit event and no archive; the screens delete through the archive command.
  delete_lease: { args: { request: DeleteLeaseRequest }; reply: LeasePortfolio };
  delete_lease_with_archive: { args: { leaseId: string; activeCompanyId: string }; reply: LeasePortfolio };
  modify_lease: { args: { request: ModifyLeaseRequest }; reply: LeasePortfolioView };
  // A refusal is the object {code: "portfolioReportingBlocked", message}.
  generate_consolidated_disclosure: { args: { request: GeneratePortfolioReportingRequest }; reply: PortfolioReportingSnapshot };
  get_lease_register_path: { args: NoArgs; reply: string };
  write_text_file: { args: { path: string; contents: string }; reply: null };
  write_binary_file: { args: { path: string; bytes: number[] }; reply: null };
  // The template workbook's bytes.
  generate_lease_import_template: { args: NoArgs; reply: number[] };
  // The saved path, or null when the user cancels the save dialog.
  save_lease_import_template: { args: NoArgs; reply: string | null };
  import_leases: { args: { request: ImportLeasesRequest }; reply: ImportLeasesReply };
  // Always refuses with {code: "portfolioExportUnavailable", message}.
  export_leases_to_excel: { args: NoArgs; reply: never };
  export_lease_case_csv: { args: { activeCompanyId: string; leaseId: string }; reply: CaseExportOutcome };
  // The saved path, or null when the user cancels the save dialog.
  export_audit_trail_csv: { args: { contents: string; suggestedName: string }; reply: string | null };
  get_app_config: { args: NoArgs; reply: AppConfig };
  save_app_config: { args: { config: AppConfig }; reply: null };
  get_companies: { args: NoArgs; reply: WorkspaceState };
  // The new profile only; the new company becomes the active one.
  create_company: { args: { name: string; framework: AccountingFramework; financialYearEndMonth: number }; reply: CompanyProfile };
  set_active_company: { args: { id: string }; reply: WorkspaceState };
  delete_company: { args: { id: string }; reply: WorkspaceState };
  delete_entity_with_archive: { args: { entityId: string }; reply: WorkspaceState };
  // What start-up found wrong with the register or the workspace file and left open.
  get_store_recovery: { args: NoArgs; reply: StoreRecovery };
  // Writes the offered backup over the file; answers the problems still open.
  restore_store_backup: { args: { file: StoreFileKey }; reply: StoreRecovery };
  // The register as the register page lists it: get_leases' view with a few members of each lease.
  get_lease_register: { args: NoArgs; reply: LeaseRegisterList };
  // One lease of the active company exactly as get_leases lists it.
  get_lease: { args: { leaseId: string }; reply: LeaseRecordView };
}

export type StoreFileKey = 'register' | 'workspace';

export interface StoreProblem {
  file: StoreFileKey;
  // Whole sentences, shown as they are.
  message: string;
  // The newest good backup offered for restoring, or null when there is none to offer.
  backupName: string | null;
}

export interface StoreRecovery {
  problems: StoreProblem[];
  // The sentence that the data folder cannot be written, or null.
  readOnly: string | null;
}

export type LeasedeskCommand = keyof LeasedeskCommands;

// Fails to compile when the table above and the typed map disagree on a name or a key.
export type LeasedeskContractHolds = AssertTrue<MapMatchesTable<typeof COMMANDS, LeasedeskCommands>>;

export { isDesktopShell };

export function commandUnavailableMessage(command: string): string {
  return `The command ${command} can only run inside the Tolvar Leasedesk desktop program.`;
}

export const call = commandCaller<LeasedeskCommands>({ outsideShell: commandUnavailableMessage });
