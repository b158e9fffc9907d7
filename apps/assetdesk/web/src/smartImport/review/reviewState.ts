// What the review screen works on after the scan: the staged rows of the included
// sheets, the scan's rows of every sheet (kept so an excluded sheet can come back),
// the user's decisions, each an ordered list where a later decision for the same key
// replaces the earlier one, and the screen's view state.
import type { DepreciationCompletionDecision, DepreciationTreatmentOverride, FinancialBasisDecision } from '../depreciationDecisions.ts';
import type { AnomalyDecision, DisposalPairOverride } from '../disposalDecisions.ts';
import { initialSheetClassDecisions, type RowClassDecision, type SheetClassDecision, type SourceClassDecision } from '../classDecisions.ts';
import type { IssueAcknowledgement, ReviewMode } from '../issueGroup.ts';
import type { MappingOverride } from '../mappingOverrides.ts';
import type { ScanResult } from '../scanTypes.ts';
import type { SheetMapping } from '../sheetMapping.ts';
import type { DisposalPair, StagedRow } from '../stagedRow.ts';
import type { LifeChange } from '../suspiciousLives.ts';

/** How an active row without a purchase date is brought in: the import engine's two treatments. */
export type MissingDateTreatment = 'include_missing_date_pause' | 'use_confirmed_remaining_life';

/** One per row; the later one for a row replaces the earlier. */
export interface MissingDateDecision {
  rowId: string;
  treatment: MissingDateTreatment;
}

export type RowFilter = 'needs_review' | 'ready' | 'disposals' | 'unclassified' | 'excluded' | 'all';
export type { ReviewMode };

export interface ReviewDecisions {
  mappingOverrides: MappingOverride[];
  sheetClassDecisions: SheetClassDecision[];
  sourceClassDecisions: SourceClassDecision[];
  rowClassDecisions: RowClassDecision[];
  acknowledgements: IssueAcknowledgement[];
  pairOverrides: DisposalPairOverride[];
  treatmentOverrides: DepreciationTreatmentOverride[];
  completionDecisions: DepreciationCompletionDecision[];
  financialBases: FinancialBasisDecision[];
  anomalyDecisions: AnomalyDecision[];
  /** Useful lives the user converted; kept so a re-derived row keeps its converted life. */
  lifeChanges: LifeChange[];
  /** Rows without a purchase date brought in paused or on their confirmed remaining life. */
  missingDateDecisions: MissingDateDecision[];
}

export interface ReviewView {
  filter: RowFilter;
  /** The rows the last decision touched, or null for no focus. */
  focus: string[] | null;
  mode: ReviewMode;
  /** The issue whose review dialog is open. */
  openIssueId: string | null;
  /** The last decision's notice; "" for none. */
  notice: string;
}

export interface ReviewState {
  /** Staged rows of the sheets included, in scan order. */
  rows: StagedRow[];
  /** Every scanned sheet's rows; an excluded sheet's rows as they were when it left. */
  rowsBySheet: Record<string, StagedRow[]>;
  /** Sheets the user excluded after the scan. */
  excludedSheets: string[];
  disposalPairs: DisposalPair[];
  sheetMappings: SheetMapping[];
  decisions: ReviewDecisions;
  view: ReviewView;
}

export const emptyDecisions = (): ReviewDecisions => ({
  mappingOverrides: [], sheetClassDecisions: [], sourceClassDecisions: [], rowClassDecisions: [], acknowledgements: [],
  pairOverrides: [], treatmentOverrides: [], completionDecisions: [], financialBases: [], anomalyDecisions: [], lifeChanges: [],
  missingDateDecisions: [],
});

export const initialView = (): ReviewView => ({ filter: 'needs_review', focus: null, mode: 'focused', openIssueId: null, notice: '' });

/** Exactly the ready rows are marked reviewed for export. */
export const markReadyRowsReviewed = (rows: readonly StagedRow[]): StagedRow[] =>
  rows.map((row) => (row.reviewedForExport === (row.status === 'ready') ? row : { ...row, reviewedForExport: row.status === 'ready' }));

/** The review state right after the scan, with the initial sheet class decisions. */
export function reviewStateFromScan(
  scan: Pick<ScanResult, 'rows' | 'rowsBySheet' | 'disposalPairs' | 'sheetMappings'> & { sheetReviews?: ScanResult['sheetReviews'] },
): ReviewState {
  const decisions = emptyDecisions();
  decisions.sheetClassDecisions = initialSheetClassDecisions(scan.sheetReviews ?? [], scan.rows);
  return {
    rows: markReadyRowsReviewed(scan.rows),
    rowsBySheet: scan.rowsBySheet,
    excludedSheets: [],
    disposalPairs: scan.disposalPairs,
    sheetMappings: scan.sheetMappings,
    decisions,
    view: initialView(),
  };
}
