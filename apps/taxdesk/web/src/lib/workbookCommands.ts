// The workbook commands as the store calls them. Each resolves with the command's
// reply or rejects with its error sentence as it came.
import { call } from '../commands.ts';
import type { TaxWorkbook } from '../engine/workbook.ts';
import type { TaxWorkbookFile, TaxWorkbookListing } from '../records.ts';

export function listTaxWorkbooks(): Promise<TaxWorkbookListing> {
  return call('get_tax_workbooks');
}

export function createTaxWorkbook(workbook: TaxWorkbook): Promise<TaxWorkbookFile> {
  const name = typeof workbook.companyName === 'string' && workbook.companyName !== '' ? workbook.companyName : 'Demo';
  return call('create_tax_workbook', { request: { entityName: name, workbook } });
}

export function loadTaxWorkbook(id: string): Promise<TaxWorkbookFile> {
  return call('load_tax_workbook', { id });
}

/** Without an id the native side makes a new file. */
export function saveTaxWorkbook(workbook: TaxWorkbook, id: string | undefined): Promise<TaxWorkbookFile> {
  return call('save_tax_workbook', { request: id === undefined ? { workbook } : { id, workbook } });
}

export async function deleteTaxWorkbook(id: string): Promise<void> {
  await call('delete_tax_workbook', { id });
}
