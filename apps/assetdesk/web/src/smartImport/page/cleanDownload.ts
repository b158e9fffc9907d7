// What the download of the clean workbook needs from the page: whether the button may
// be pressed, the builder's inputs from the review state and the scan, the finished
// package, and the decisions the memory keeps for the next visit with this workbook.
import { buildCleanWorkbook, type CleanWorkbookInputs } from '../export/buildCleanWorkbook.ts';
import { cleanWorkbookPackage } from '../export/finishWorkbook.ts';
import type { IssueGroup } from '../issueGroup.ts';
import {
  localMemoryStorage, memoryBanner, memoryRecord, recall, remember, workbookKey,
  type DecisionMemoryRecord, type MemoryBanner, type MemoryStorage, type RememberedDecisions,
} from '../memory/decisionMemory.ts';
import { applyFinancialBases, type RowNote } from '../financialBasis.ts';
import { rederiveRows } from '../review/rederiveRows.ts';
import type { ReviewState } from '../review/reviewState.ts';
import { rowClass } from '../reviewStatus.ts';
import type { ScanResult } from '../scanTypes.ts';
import type { StagedRow } from '../stagedRow.ts';
import { sheetReviewsAfterExclusions } from './sheetReviewsAfterExclusions.ts';

export type DownloadScan = Pick<ScanResult, 'rows' | 'disposalPairs' | 'sheetReviews' | 'importSafety'>;
export type DownloadState = Pick<ReviewState, 'rows' | 'decisions' | 'excludedSheets' | 'sheetMappings'>;

/** The button may be pressed: an unblocked scan of a named workbook, a confirmed date and a row that can be written. */
export function canDownloadClean(sourceName: string | null, scan: DownloadScan | null, state: DownloadState | null,
  confirmedTakeOnDate: string | null, saving: boolean): boolean {
  if (saving || !sourceName || !scan || !state || !confirmedTakeOnDate || scan.importSafety.blockAutoImport) return false;
  const negatives = new Set(scan.disposalPairs.map((pair) => pair.negativeRowId));
  return state.rows.some((row) => row.status === 'ready' && rowClass(row) !== null && !negatives.has(row.id));
}

/**
 * What each financial basis said when it was applied. The review state's rows already
 * carry the bases, so their notes are taken from the scan's rows of the same sheets
 * derived with every other decision: "source carrying was …" then names the register's
 * own figure, not the one the basis derived.
 */
export function financialBasisNotes(state: DownloadState, scanRows: readonly StagedRow[]): RowNote[] {
  const bases = state.decisions.financialBases;
  if (bases.length === 0) return [];
  const decided = new Set(bases.map((decision) => decision.rowId));
  const source = scanRows.filter((row) => decided.has(row.id));
  return applyFinancialBases(rederiveRows(source, state.sheetMappings, { ...state.decisions, financialBases: [] }, false), bases).notes;
}

/**
 * The builder's inputs: the sheets as reviewed now, reviewed rows only, and every
 * decision taken, which the workbook records; the rows themselves (`state.rows`)
 * already carry them.
 */
export function cleanWorkbookInputs(state: DownloadState, items: readonly IssueGroup[], scan: DownloadScan, sourceName: string,
  confirmedTakeOnDate: string, scanDate: string | null): CleanWorkbookInputs {
  const { decisions } = state;
  return {
    sourceWorkbook: sourceName,
    issueGroups: items,
    disposalPairs: scan.disposalPairs,
    disposalOverrides: decisions.pairOverrides,
    depreciationTreatmentOverrides: decisions.treatmentOverrides,
    depreciationCompletionDecisions: decisions.completionDecisions,
    financialBasisNotes: financialBasisNotes(state, scan.rows),
    sheetMappings: state.sheetMappings,
    sheetReviews: sheetReviewsAfterExclusions(scan.sheetReviews, state.excludedSheets),
    mappingOverrides: decisions.mappingOverrides,
    anomalyDecisions: decisions.anomalyDecisions,
    issueAcknowledgements: decisions.acknowledgements,
    sheetClassDecisions: decisions.sheetClassDecisions,
    sourceClassDecisions: decisions.sourceClassDecisions,
    rowClassDecisions: decisions.rowClassDecisions,
    ...(scanDate ? { scanDate } : {}),
    confirmedTakeOnDate,
    requireReviewedForExport: true,
  };
}

/** The finished clean workbook as bytes. */
export function cleanWorkbookBytes(state: DownloadState, items: readonly IssueGroup[], scan: DownloadScan, sourceName: string,
  confirmedTakeOnDate: string, scanDate: string | null): Promise<Uint8Array> {
  const built = buildCleanWorkbook(state.rows, cleanWorkbookInputs(state, items, scan, sourceName, confirmedTakeOnDate, scanDate));
  return cleanWorkbookPackage(built.workbook);
}

/** The decisions the memory keeps. The pre-scan exclusions are gone once a scan has run. */
export const rememberedDecisions = (state: DownloadState, confirmedTakeOnDate: string | null): RememberedDecisions => ({
  excludedSheets: [],
  ...(confirmedTakeOnDate ? { confirmedTakeOnDate } : {}),
  sheetClassDecisions: state.decisions.sheetClassDecisions,
  sourceClassDecisions: state.decisions.sourceClassDecisions,
  depreciationTreatmentOverrides: state.decisions.treatmentOverrides,
  depreciationCompletionDecisions: state.decisions.completionDecisions,
  financialBasisDecisions: state.decisions.financialBases,
  sheetMappingOverrides: state.decisions.mappingOverrides,
});

/** Writes the decisions under the workbook's key (every scanned sheet, excluded ones too); a failure is ignored. */
export function rememberDownload(sourceName: string, scan: Pick<ScanResult, 'sheetReviews'>, state: DownloadState,
  confirmedTakeOnDate: string | null, now: Date, storage: MemoryStorage | null = localMemoryStorage()): void {
  remember(storage, memoryRecord(sourceName, scan.sheetReviews.map((review) => review.sheetName), rememberedDecisions(state, confirmedTakeOnDate), now));
}

/** The record kept the last time this workbook (its name and every scanned sheet) was cleaned, or null. */
export function recallDownload(sourceName: string, scan: Pick<ScanResult, 'sheetReviews'>,
  storage: MemoryStorage | null = localMemoryStorage()): DecisionMemoryRecord | null {
  return recall(storage, workbookKey(sourceName, scan.sheetReviews.map((review) => review.sheetName)));
}

/** The banner of the earlier decisions not taken now, or null when there is no record or every one is taken again. */
export const downloadMemoryBanner = (stored: DecisionMemoryRecord | null, state: DownloadState | null,
  confirmedTakeOnDate: string | null): MemoryBanner | null =>
  stored && state ? memoryBanner(stored, rememberedDecisions(state, confirmedTakeOnDate)) : null;
