// The entries that put the year's tax into the books: current tax, the prior-year
// under- or over-provision, and one entry per deferred tax item that moved (two when
// the item changed side). Each journal is one debit line and one credit line of equal
// amount; nothing under half a cent is posted.
import { boundedAmount } from './amounts.ts';
import type { CurrentTaxResult } from './currentTax.ts';
import type { DeferredTaxResult } from './deferredTax.ts';
import type { TaxWorkbook } from './workbook.ts';
import { roundToCents } from '@tolvar/web/money.ts';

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

const EXPENSE_CURRENT = 'Income tax expense — current';
const EXPENSE_PRIOR = 'Income tax expense — prior year';
const EXPENSE_DEFERRED = 'Income tax expense — deferred';
const PAYABLE = 'Tax payable / (receivable)';
const DTA = 'Deferred tax asset';
const DTL = 'Deferred tax liability';

export function journalLine(account: string, debit: number, credit: number, narration: string): TaxJournalLine {
  return { account, debit: roundToCents(Math.max(0, debit)), credit: roundToCents(Math.max(0, credit)), narration };
}

const posts = (amount: number) => Math.abs(roundToCents(amount)) > 0.005;

export function buildTaxJournals(book: TaxWorkbook, currentTax: CurrentTaxResult, deferredTax: DeferredTaxResult): TaxJournal[] {
  const fye = book.financialYearEnd;
  const journals: TaxJournal[] = [];
  const post = (title: string, debit: [string, string], credit: [string, string], amount: number) => {
    if (!posts(amount)) return;
    const value = roundToCents(amount);
    const journal: TaxJournal = { title, lines: [journalLine(debit[0], value, 0, debit[1]), journalLine(credit[0], 0, value, credit[1])] };
    if (fye !== '') journal.periodLabel = fye;
    journals.push(journal);
  };

  const charge = roundToCents(boundedAmount(currentTax.currentYearTaxCharge));
  if (charge > 0) post('Current tax expense', [EXPENSE_CURRENT, 'Current year normal tax'], [PAYABLE, 'Current year tax charge'], charge);
  else if (charge < 0) post('Current tax credit', [PAYABLE, 'Current year tax credit / prepaid'], [EXPENSE_CURRENT, 'Current year normal tax credit'], -charge);

  const under = roundToCents(boundedAmount(currentTax.taxBalance.priorYearUnderProvision));
  if (under > 0) {
    post('Prior year tax under-provision', [EXPENSE_PRIOR, 'Prior year under-provision of current tax'], [PAYABLE, 'Prior year under-provision'], under);
  } else if (under < 0) {
    post('Prior year tax over-provision', [PAYABLE, 'Prior year over-provision released'], [EXPENSE_PRIOR, 'Prior year over-provision of current tax'], -under);
  }

  for (const item of deferredTax.items) {
    const movement = roundToCents(boundedAmount(item.movement));
    if (!posts(movement) || item.position === 'nil') continue;
    const d = item.description;
    const opening = boundedAmount(item.openingBalance);
    const closing = boundedAmount(item.closingBalance);
    if (item.openingPosition !== undefined && item.openingPosition !== item.position) {
      if (item.openingPosition === 'asset') {
        post(`Deferred tax — ${d} (derecognise opening DTA)`, [EXPENSE_DEFERRED, 'Derecognise opening deferred tax asset'], [DTA, d], opening);
      } else {
        post(`Deferred tax — ${d} (derecognise opening DTL)`, [DTL, d], [EXPENSE_DEFERRED, 'Derecognise opening deferred tax liability'], opening);
      }
      if (item.position === 'asset') {
        post(`Deferred tax — ${d} (recognise closing DTA)`, [DTA, d], [EXPENSE_DEFERRED, 'Recognise closing deferred tax asset'], closing);
      } else {
        post(`Deferred tax — ${d} (recognise closing DTL)`, [EXPENSE_DEFERRED, 'Recognise closing deferred tax liability'], [DTL, d], closing);
      }
      continue;
    }
    const title = `Deferred tax — ${d}`;
    if (item.position === 'asset') {
      if (movement < 0) post(title, [DTA, d], [EXPENSE_DEFERRED, 'Increase in deferred tax asset'], -movement);
      else post(title, [EXPENSE_DEFERRED, 'Decrease in deferred tax asset'], [DTA, d], movement);
    } else if (movement > 0) {
      post(title, [EXPENSE_DEFERRED, 'Increase in deferred tax liability'], [DTL, d], movement);
    } else {
      post(title, [DTL, d], [EXPENSE_DEFERRED, 'Decrease in deferred tax liability'], -movement);
    }
  }
  return journals;
}
