// taxdesk's commands as the native side declares them (name, argument keys in order,
// how each runs) and as the page calls them through `call`. A failure rejects with
// the command's sentence exactly as it came.
import { commandCaller, type AssertTrue, type CommandTable, type MapMatchesTable, type NoArgs } from '@tolvar/web/commandContract';
import type { CreateTaxWorkbookRequest, SaveTaxWorkbookRequest, TaxWorkbookFile, TaxWorkbookListing } from './records.ts';

export const COMMANDS = {
  get_tax_workbooks: { run: 'sync', keys: [] },
  create_tax_workbook: { run: 'sync', keys: ['request'] },
  load_tax_workbook: { run: 'sync', keys: ['id'] },
  save_tax_workbook: { run: 'sync', keys: ['request'] },
  delete_tax_workbook: { run: 'sync', keys: ['id'] },
  export_tax_workbook: { run: 'async', keys: ['bytesBase64', 'suggestedName'] },
} as const satisfies CommandTable;

export interface TaxdeskCommands {
  get_tax_workbooks: { args: NoArgs; reply: TaxWorkbookListing };
  create_tax_workbook: { args: { request: CreateTaxWorkbookRequest }; reply: TaxWorkbookFile };
  load_tax_workbook: { args: { id: string }; reply: TaxWorkbookFile };
  save_tax_workbook: { args: { request: SaveTaxWorkbookRequest }; reply: TaxWorkbookFile };
  delete_tax_workbook: { args: { id: string }; reply: null };
  export_tax_workbook: { args: { bytesBase64: string; suggestedName: string }; reply: string | null };
}

export type TaxdeskContractHolds = AssertTrue<MapMatchesTable<typeof COMMANDS, TaxdeskCommands>>;

export const call = commandCaller<TaxdeskCommands>();
