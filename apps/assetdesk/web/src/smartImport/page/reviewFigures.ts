// What the page works out from the review state for the review screen: the review
// items under the decisions taken so far, and from the export gates the rows the
// clean template will write and the one readiness sentence above the download.
import { buildReviewItems } from '../buildReviewItems.ts';
import { customClasses } from '../customClasses.ts';
import { readinessSentence } from '../gates/readinessSentence.ts';
import { readinessSummary } from '../gates/readinessSummary.ts';
import type { ImportSafety } from '../importSafety.ts';
import type { IssueGroup } from '../issueGroup.ts';
import type { ReviewState } from '../review/reviewState.ts';
import type { SheetReview } from '../sheetReview.ts';

/** The scan's sheet reviews, with the sheets the user excluded after the scan marked so. */
export function sheetReviewsAfterExclusions(sheetReviews: readonly SheetReview[], excludedSheets: readonly string[]): SheetReview[] {
  if (excludedSheets.length === 0) return [...sheetReviews];
  const excluded = new Set(excludedSheets);
  return sheetReviews.map((review) => (excluded.has(review.sheetName) ? { ...review, action: 'exclude' } : review));
}

/** The review items of the included rows under the user's decisions. */
export function reviewItems(state: Pick<ReviewState, 'rows' | 'sheetMappings' | 'decisions' | 'excludedSheets'>,
  sheetReviews: readonly SheetReview[], confirmedTakeOnDate: string | null): IssueGroup[] {
  const { decisions } = state;
  return buildReviewItems({
    rows: state.rows,
    sheetReviews: sheetReviewsAfterExclusions(sheetReviews, state.excludedSheets),
    sheetMappings: state.sheetMappings,
    disposalOverrides: decisions.pairOverrides,
    depreciationTreatmentOverrides: decisions.treatmentOverrides,
    depreciationCompletionDecisions: decisions.completionDecisions,
    mappingOverrides: decisions.mappingOverrides,
    issueAcknowledgements: decisions.acknowledgements,
    anomalyDecisions: decisions.anomalyDecisions,
    sheetClassDecisions: decisions.sheetClassDecisions,
    confirmedTakeOnDate,
  });
}

export interface ReviewFigures {
  /** Rows the clean template writes to its class sheets: reviewed rows that pass every export gate. */
  writtenRows: number;
  readinessSentence: string;
}

export function reviewFigures(state: Pick<ReviewState, 'rows' | 'decisions' | 'excludedSheets'>, items: readonly IssueGroup[],
  sheetReviews: readonly SheetReview[], safety: ImportSafety, confirmedTakeOnDate: string | null): ReviewFigures {
  const { decisions } = state;
  const summary = readinessSummary({
    rows: state.rows,
    issueGroups: items,
    sheetReviews: sheetReviewsAfterExclusions(sheetReviews, state.excludedSheets),
    disposalOverrides: decisions.pairOverrides,
    anomalyDecisions: decisions.anomalyDecisions,
    issueAcknowledgements: decisions.acknowledgements,
    // The page always asks for reviewed rows only.
    requireReviewedForExport: true,
    allowedCustomClasses: customClasses(state.rows, decisions.sheetClassDecisions, decisions.sourceClassDecisions).map((entry) => entry.name),
    confirmedTakeOnDate,
  });
  return {
    writtenRows: summary.rowsReadyForTemplate,
    readinessSentence: readinessSentence(summary, safety),
  };
}

/** The safety title and message the screen shows, or null when the register may be imported as it stands. */
export const shownImportSafety = (safety: ImportSafety): { title: string; message: string } | null =>
  safety.blockAutoImport || safety.requireGuidedImport ? { title: safety.title, message: safety.message } : null;
