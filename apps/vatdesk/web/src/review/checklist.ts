// What stands between a period and completion, as a checklist of exact steps. It is
// derived from the computed period and never overrides the engine's status.
import { exceedsTolerance } from '../engine/amounts.ts';
import { validateBooksFigures } from '../engine/books.ts';
import { listImportReviewItems } from '../engine/importReview.ts';
import type { ComputedPeriod, PeriodStatus } from '../engine/monthly.ts';
import { validateReconItem } from '../engine/reconItems.ts';
import { formatRand } from '../lib/format.ts';

export interface MonthlyChecklist {
  complete: boolean;
  kind: 'complete' | 'incomplete' | 'review';
  status: PeriodStatus;
  heading: string;
  explanation: string;
  remainingSteps: string[];
}

/** Present and beyond the half-cent tolerance. */
export const isMaterialAmount = exceedsTolerance;

const plural = (count: number) => (count === 1 ? '' : 's');

export function buildMonthlyChecklist(period: ComputedPeriod, locale?: string): MonthlyChecklist {
  const c = period.computed;
  const items = period.reconItems;
  const steps: string[] = [];

  if (period.vat201Imported !== true) steps.push('Import the VAT201 for this period.');
  else {
    if (c.vat201Net === null) {
      steps.push('Review the source VAT201 and record the value shown in Box 20; leave it blank if the source cannot support a value.');
    }
    const open = listImportReviewItems(period).filter((item) => !item.resolved);
    const numeric = open.filter((item) => item.boxCode !== null).length;
    const other = open.length - numeric;
    if (numeric > 0) {
      steps.push(`Resolve ${numeric} numeric VAT201 box review item${plural(numeric)} by checking the source and recording supported correction evidence.`);
    }
    if (other > 0) {
      steps.push(`Review ${other} source warning${plural(other)} that cannot be cleared by a numeric box override; verify or replace the active VAT201 source.`);
    }
  }
  if (!c.hasBooksEntered) steps.push('Enter output VAT and input VAT per books, including an explicit zero where the books support zero.');
  else {
    if (c.booksOutputVat === null || c.booksInputVat === null) {
      steps.push('Complete both books VAT control fields or correct the classified books adjustments.');
    }
    for (const message of validateBooksFigures(period.books)) steps.push(`Correct the books entry: ${message}`);
  }
  if (period.vat201Imported === true && c.hasBooksEntered && (c.vat201OutputVat === null || c.vat201InputVat === null)) {
    steps.push('Review the source VAT201 so both Box 13 output VAT and Box 19 input VAT are supported.');
  }
  if (c.vatNumberMismatch) steps.push('Review the VAT number on the active VAT201 against the client VAT number.');
  const incomplete = items.filter((item) => validateReconItem(item).length > 0).length;
  if (incomplete > 0) {
    steps.push(`Complete the description, non-zero signed amount and action owner for ${incomplete} reconciling item${plural(incomplete)}.`);
  }
  const unresolved = items.filter((item) => item?.resolved !== true).length;
  if (unresolved > 0) steps.push(`Review and either accept, correct or remove ${unresolved} unresolved reconciling item${plural(unresolved)}.`);
  if (isMaterialAmount(c.outputUnexplained)) {
    steps.push(`Correct or explain the remaining output VAT component difference of ${formatRand(c.outputUnexplained, locale)}.`);
  }
  if (isMaterialAmount(c.inputUnexplained)) {
    steps.push(`Correct or explain the remaining input VAT component difference of ${formatRand(c.inputUnexplained, locale)}.`);
  }
  if (isMaterialAmount(c.unexplained) && !isMaterialAmount(c.outputUnexplained) && !isMaterialAmount(c.inputUnexplained)) {
    steps.push(`Correct or explain the remaining net VAT balance of ${formatRand(c.unexplained, locale)}.`);
  }

  const remainingSteps = [...new Set(steps)];
  const status = c.derivedStatus;
  if ((status === 'Reconciled' || status === 'Reconciled with accepted items') && remainingSteps.length === 0) {
    return {
      complete: true,
      kind: 'complete',
      status,
      heading: status === 'Reconciled with accepted items' ? 'Monthly reconciliation complete with accepted items' : 'Monthly reconciliation complete',
      explanation: 'The current VAT201, books VAT components and reconciling items agree within the existing rounding tolerance.',
      remainingSteps: [],
    };
  }
  if (status === 'Incomplete') {
    return {
      complete: false,
      kind: 'incomplete',
      status,
      heading: 'Monthly reconciliation is incomplete',
      explanation: 'The working paper can be saved now, but one or more source or books inputs are still missing.',
      remainingSteps,
    };
  }
  return {
    complete: false,
    kind: 'review',
    status,
    heading:
      status === 'Component mismatch'
        ? 'VAT components do not yet reconcile'
        : status === 'Unexplained difference'
          ? 'A VAT difference remains unexplained'
          : 'Monthly reconciliation needs review',
    explanation: 'The period cannot appear complete until the current review items and material unexplained balances are cleared.',
    remainingSteps,
  };
}
