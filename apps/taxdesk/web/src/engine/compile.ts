// The engine's entry: one tax workbook in, every computed figure out. Pure: the same
// workbook always gives the same output, nothing is thrown for bad input, and the
// workbook given is never changed.

import { computeCurrentTax, type ComputedRowCache, type CurrentTaxResult } from './currentTax.ts';
import { computeDeferredTax, type DeferredTaxResult } from './deferredTax.ts';
import { rememberedLinkKeys } from './differences.ts';
import { buildDisclosureNote, type TaxDisclosure } from './disclosure.ts';
import { buildTaxJournals, type TaxJournal } from './journals.ts';
import { buildTaxReconciliation, type TaxReconciliation } from './reconciliation.ts';
import type { TaxWorkbook } from './workbook.ts';

export type { TaxJournal, TaxJournalLine } from './journals.ts';
export type { TaxDisclosure, TaxDisclosureNote, TaxDisclosureRow } from './disclosure.ts';

export interface CompiledOutput {
  currentTax: CurrentTaxResult;
  deferredTax: DeferredTaxResult;
  reconciliation: TaxReconciliation;
  journals: TaxJournal[];
  disclosure: TaxDisclosure;
}

// What one caller's compilations keep for the next: only for a caller that replaces
// the records it edits and never changes a workbook in place (the workbook store).
export type CompileCache = ComputedRowCache;

export function createCompileCache(): CompileCache {
  return {};
}

export function compileTaxWorkbook(workbook: TaxWorkbook, cache?: CompileCache): CompiledOutput {
  const linkKeyOf = rememberedLinkKeys();
  const currentTax = computeCurrentTax(workbook, linkKeyOf, cache);
  const deferredTax = computeDeferredTax(workbook, currentTax, linkKeyOf);
  const reconciliation = buildTaxReconciliation(workbook, currentTax, deferredTax);
  const journals = buildTaxJournals(workbook, currentTax, deferredTax);
  const disclosure = buildDisclosureNote(workbook, deferredTax, reconciliation);
  return { currentTax, deferredTax, reconciliation, journals, disclosure };
}
