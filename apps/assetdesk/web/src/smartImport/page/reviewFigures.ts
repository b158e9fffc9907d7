// What the page works out from the review state for the review screen: the review
// items under the decisions taken so far, and from the clean workbook's rows (export
// gates and the normal import's validation) the rows the template will write and the
// one readiness sentence above the download.
import { buildReviewItems } from '../buildReviewItems.ts';
import { cleanRows, type CleanRows } from '../export/cleanRows.ts';
import { readinessSentence } from '../gates/readinessSentence.ts';
import type { ImportSafety } from '../importSafety.ts';
import type { IssueGroup } from '../issueGroup.ts';
import type { ReviewState } from '../review/reviewState.ts';
import type { ScanResult } from '../scanTypes.ts';
import type { SheetReview } from '../sheetReview.ts';
import { cleanWorkbookInputs, type DownloadState } from './cleanDownload.ts';
import { sheetReviewsAfterExclusions } from './sheetReviewsAfterExclusions.ts';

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
  /** Rows the clean template writes to its class sheets: those the gates let through and the normal import accepts. */
  writtenRows: number;
  readinessSentence: string;
}

export type FiguresScan = Pick<ScanResult, 'rows' | 'disposalPairs' | 'sheetReviews' | 'importSafety'>;

/**
 * The figures of the clean workbook as the download would build it: the rows the gates
 * let through are judged by the normal import's strict validation, so a row it would
 * refuse is not counted as written, and the readiness sentence names the refusal. The
 * sheets themselves are not laid out.
 */
export function reviewFigures(state: DownloadState, items: readonly IssueGroup[], scan: FiguresScan, confirmedTakeOnDate: string | null): ReviewFigures {
  return figuresOf(judgedRows(state, items, scan, confirmedTakeOnDate), scan.importSafety);
}

/** Every row judged for export as the download's build judges it, without laying out the sheets. */
export const judgedRows = (state: DownloadState, items: readonly IssueGroup[], scan: FiguresScan, confirmedTakeOnDate: string | null): CleanRows =>
  cleanRows(state.rows, cleanWorkbookInputs(state, items, scan, '', confirmedTakeOnDate ?? '', null));

export function figuresOf(clean: Pick<CleanRows, 'readiness'>, safety: ImportSafety): ReviewFigures {
  return { writtenRows: clean.readiness.rowsReadyForTemplate, readinessSentence: readinessSentence(clean.readiness, safety) };
}

/** The safety title and message the screen shows, or null when the register may be imported as it stands. */
export const shownImportSafety = (safety: ImportSafety): { title: string; message: string } | null =>
  safety.blockAutoImport || safety.requireGuidedImport ? { title: safety.title, message: safety.message } : null;
