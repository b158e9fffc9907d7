// The page's storage road: the native commands called through the bridge, the load
// that turns the stored document into a current store, the save of the whole store and
// the export of a client's working paper under its suggested name.
import { call } from '../commands.ts';
import type { WorkingPaperOptions } from '../workingPaper/build.ts';
import { NO_KEPT_MEMBERS, storedDocument, type KeptMembers } from './keptMembers.ts';
import { readVatWorkbook } from './migrate.ts';
import { startupWorkbook } from './startupCalls.ts';
import type { VatClient, VatWorkbookStore } from './records.ts';

export interface LoadedVatWorkbook {
  store: VatWorkbookStore | null;
  /** Stored members the reader narrowed, owed back to the file by the next save. */
  kept: KeptMembers;
  recoveryNotice: string | null;
  recoveredFromBackup: boolean;
}

/** A native command, typed by the page's command map, through the bridge's `invoke`; rejects with the command's own error text. */
export const invokeCommand = call;

/** Never writes the file: a migrated store lives in memory until it is saved. The first load takes the reply of the call sent at start-up. */
export async function loadVatWorkbook(): Promise<LoadedVatWorkbook> {
  const reply = await startupWorkbook();
  const workbook = reply.workbook;
  const held = workbook !== undefined && workbook !== null && workbook !== false && workbook !== 0 && workbook !== '';
  const read = held ? readVatWorkbook(workbook) : null;
  return {
    store: read?.store ?? null,
    kept: read?.kept ?? NO_KEPT_MEMBERS,
    recoveryNotice: reply.recoveryNotice ?? null,
    recoveredFromBackup: reply.recoveredFromBackup === true,
  };
}

/** Writes the store with the kept members it still owes; resolves to those still owed after this save. */
export async function saveVatWorkbook(store: VatWorkbookStore, kept: KeptMembers = NO_KEPT_MEMBERS): Promise<KeptMembers> {
  const saved = storedDocument(store, kept);
  await invokeCommand('save_vat_workbook', { workbook: saved.document });
  return saved.kept;
}

/**
 * The path the working paper was saved to, or null when the user cancelled. The builder,
 * and the spreadsheet library with it, loads on the first export, not with the page.
 */
export async function exportVatWorkbook(client: VatClient, options: WorkingPaperOptions = {}): Promise<string | null> {
  const { buildWorkingPaperBytes } = await import('../workingPaper/build.ts');
  const bytes = await buildWorkingPaperBytes(client, options);
  return invokeCommand('export_vat_workbook', {
    bytes: Array.from(bytes),
    suggestedName: suggestedWorkingPaperName(client),
  });
}

/**
 * "Vatdesk working paper - {name} FY{year}.xlsx". Each run of characters a file name cannot
 * hold, with the blanks around and between them, becomes one blank ("A/B: C" → "A B C").
 */
export function suggestedWorkingPaperName(client: Pick<VatClient, 'clientName' | 'financialYear'>): string {
  const name = (typeof client.clientName === 'string' && client.clientName !== '' ? client.clientName : 'client')
    .replace(/(?:\s*[\\/:*?"<>|])+\s*/g, ' ')
    .trim();
  return `Vatdesk working paper - ${name} FY${client.financialYear}.xlsx`;
}

export const vat201ImportedNotice = (periodCode: string) => `VAT201 for ${periodCode} imported.`;
