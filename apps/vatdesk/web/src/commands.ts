// vatdesk's commands as the native side declares them (name, argument keys in order,
// how each runs) and as the page calls them through `call`. A failure rejects with
// the command's sentence exactly as it came.
import { commandCaller, type AssertTrue, type CommandTable, type MapMatchesTable, type NoArgs } from '@tolvar/web/commandContract';
import type { StoredJson } from '@tolvar/web/storedJson.ts';
import type { VatWorkbookStore } from './store/records.ts';

export const COMMANDS = {
  load_vat_workbook: { run: 'sync', keys: [] },
  save_vat_workbook: { run: 'sync', keys: ['workbook'] },
  export_vat_workbook: { run: 'async', keys: ['bytes', 'suggestedName'] },
} as const satisfies CommandTable;

/** The reply of load_vat_workbook: the stored document as parsed, or the backup's after a recovery. */
export interface LoadVatWorkbookResult {
  workbook: StoredJson;
  recoveryNotice: string | null;
  recoveredFromBackup: boolean;
}

export interface VatdeskCommands {
  load_vat_workbook: { args: NoArgs; reply: LoadVatWorkbookResult };
  save_vat_workbook: { args: { workbook: VatWorkbookStore | StoredJson }; reply: null };
  export_vat_workbook: { args: { bytes: number[]; suggestedName: string }; reply: string | null };
}

export type VatdeskContractHolds = AssertTrue<MapMatchesTable<typeof COMMANDS, VatdeskCommands>>;

export const call = commandCaller<VatdeskCommands>();
