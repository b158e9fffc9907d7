// The engine's entry: one tax workbook in, every computed figure out. Pure: the same
// workbook always gives the same output, nothing is thrown for bad input, and the
// workbook given is never changed.

import { computeCurrentTax, type CurrentTaxResult } from './currentTax.ts';
import { computeDeferredTax, type DeferredTaxResult } from './deferredTax.ts';
import { roundToCents } from './scheduleRows.ts';
import { rememberedLinkKeys } from './differences.ts';
import { buildTaxReconciliation, type TaxReconciliation } from './reconciliation.ts';
import type { TaxWorkbook } from './workbook.ts';

export interface TaxJournalLine {
  account: string;
  debit: number;
  credit: number;
  narration: string;
}

export interface TaxJournal {
  title: string;
  periodLabel?: string;
  lines: TaxJournalLine[];
}

export interface TaxDisclosureRow {
  label: string;
  amount: number;
}

export interface TaxDisclosureNote {
  title: string;
  paragraphs: string[];
  rows: TaxDisclosureRow[];
}

export interface TaxDisclosure {
  notes: TaxDisclosureNote[];
  agreesToReconciliation: boolean;
  reconDifference: number;
}

export interface CompiledOutput {
  currentTax: CurrentTaxResult;
  deferredTax: DeferredTaxResult;
  reconciliation: TaxReconciliation;
  journals: TaxJournal[];
  disclosure: TaxDisclosure;
}

// The reconciliation agrees to the tax expense within fifty cents. The notes themselves
// are not written yet.
function disclosureWithoutNotes(reconciliation: TaxReconciliation): TaxDisclosure {
  const reconDifference = roundToCents(reconciliation.reconDifference);
  return { notes: [], agreesToReconciliation: Math.abs(reconDifference) <= 0.5, reconDifference };
}

export function compileTaxWorkbook(workbook: TaxWorkbook): CompiledOutput {
  const linkKeyOf = rememberedLinkKeys();
  const currentTax = computeCurrentTax(workbook, linkKeyOf);
  const deferredTax = computeDeferredTax(workbook, currentTax, linkKeyOf);
  const reconciliation = buildTaxReconciliation(workbook, currentTax, deferredTax);
  return { currentTax, deferredTax, reconciliation, journals: [], disclosure: disclosureWithoutNotes(reconciliation) };
}
