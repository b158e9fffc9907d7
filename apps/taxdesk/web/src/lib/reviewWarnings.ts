// The review warnings of a compiled workbook: how many the top bar and the
// reconciliation page show, and the prior-year check they share with the export and
// the deferred tax screen.
import type { CompiledOutput } from '../engine/compile.ts';
import { figureOf, type PriorYearReviewRow } from '../engine/workbook.ts';

/** The prior-year balance per the deferred tax schedule differs from the FS/TB by more than half a cent. */
export function priorYearVarianceOf(row: PriorYearReviewRow): number {
  return figureOf(row.priorPerSchedule) - figureOf(row.priorPerFS);
}

export function priorYearBalanceDisagrees(row: PriorYearReviewRow): boolean {
  return Math.abs(priorYearVarianceOf(row)) > 0.005;
}

export function countReviewWarnings(output: CompiledOutput, priorYearReview: readonly PriorYearReviewRow[]): number {
  const { currentTax, deferredTax, reconciliation } = output;
  let count = 0;
  count += currentTax.permanentDifferences.filter((row) => row.warning).length;
  count += currentTax.temporaryDifferences.filter((row) => row.warning).length;
  count += currentTax.cgt.warnings.length;
  count += currentTax.assessedLossDeferredTax.reviewNotes?.length ?? 0;
  for (const item of deferredTax.items) {
    if ((item as { priorFsWarning?: unknown }).priorFsWarning) count += 1;
    if (item.needsClassification) count += 1;
    if (item.incompleteInputs) count += 1;
  }
  count += deferredTax.ociWarnings?.length ?? 0;
  count += priorYearReview.filter(priorYearBalanceDisagrees).length;
  if (reconciliation.temporaryConsistencyWarning) count += 1;
  return count;
}

/** The texts of the compiled output's review warnings, in the order the reconciliation page lists them. */
export function collectReviewWarnings(output: CompiledOutput): string[] {
  const { currentTax, deferredTax, reconciliation } = output;
  const texts: string[] = [
    ...currentTax.permanentDifferences.map((row) => row.warning),
    ...currentTax.temporaryDifferences.map((row) => row.warning),
    ...currentTax.cgt.warnings,
    ...(currentTax.assessedLossDeferredTax.reviewNotes ?? []),
    ...deferredTax.linkReview
      .filter((link) => link.status === 'review')
      .map((link) => `${link.label}: ${link.note || 'current temporary difference movement does not agree to deferred tax movement.'}`),
    reconciliation.temporaryConsistencyWarning,
  ];
  return texts.filter((text) => typeof text === 'string' && text !== '');
}

/** The reconciliation page's whole list: the compiled warnings, incomplete deferred rows and prior-year variances. */
export function reconciliationPageWarnings(output: CompiledOutput, priorYearReview: readonly PriorYearReviewRow[]): string[] {
  return [
    ...collectReviewWarnings(output),
    ...output.deferredTax.items
      .filter((item) => item.incompleteInputs)
      .map((item) => `${item.description || 'Deferred tax row'}: incomplete measured inputs — enter closing carrying amount and tax base.`),
    ...priorYearReview
      .filter(priorYearBalanceDisagrees)
      .map((row) => `${typeof row.item === 'string' && row.item !== '' ? row.item : 'Prior-year DT review'}: prior-year balance per DT schedule does not agree to FS/TB — investigate.`),
  ];
}
