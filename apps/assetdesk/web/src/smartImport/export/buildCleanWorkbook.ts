// The clean import workbook: one sheet per asset class in the normal import template's
// layout holding only the rows the gates let through and the normal import accepts,
// the review-only sheets for everything held back, and a reconciliation that accounts
// for every staged row. The builder never throws on content: a row it cannot place
// stays in the reconciliation, and an unbalanced reconciliation is written as FAIL.
import * as XLSX from 'xlsx';
import { COMPLETE_HEADERS } from '../../import/importTemplates.ts';
import { ASSET_CLASS_ORDER } from '../../model/assetClasses.ts';
import { SMART_IMPORT_SHEETS } from '../../model/importColumns.ts';
import { isLaterDisposal } from '../disposalTiming.ts';
import type { ReadinessSummary } from '../gates/readinessSummary.ts';
import type { StagedRow } from '../stagedRow.ts';
import { allRowsRecords, ALL_ROWS_HEADERS, ALL_ROWS_WIDTHS, reviewDetail, type ReviewDetail } from './allRowsSheet.ts';
import { cleanRows, type CleanWorkbookInputs } from './cleanRows.ts';
import { decisionCells, decisionRows, DECISION_HEADERS, DECISION_WIDTHS, type ClampDecision } from './decisionRows.ts';
import { anomaliesTable, disposalRowsTable, disposalsTable, laterDisposalsTable, type ReviewTable } from './disposalSheets.ts';
import { importSummaryRows, SUMMARY_HEADERS, SUMMARY_WIDTHS } from './importSummarySheet.ts';
import { classReconciliation, reconcile, type ClassReconciliationLine, type Reconciliation } from './reconciliation.ts';
import { rowEntries } from './rowEntries.ts';
import { reviewSheet } from './reviewSheetLayout.ts';
import { exceptionRows, summaryRows } from './summaryRows.ts';
import type { TemplateCell } from './templateRows.ts';

export type { CleanWorkbookInputs } from './cleanRows.ts';

export interface CleanWorkbookResult {
  workbook: XLSX.WorkBook;
  exportedRowCount: number;
  acceptedByNormalImport: number;
  blockedByNormalImport: number;
  financialDerivationNotes: string[];
  accumulatedDepreciationClampRecords: ClampDecision[];
  acceptedRowIds: string[];
  blockedRowIds: string[];
  reconciliation: Reconciliation;
  classReconciliation: ClassReconciliationLine[];
  readiness: ReadinessSummary;
}

export const CLASS_SHEET_WIDTHS = [18, 45, 28, 28, 16, 16, 18, 14, 14, 16, 24, 30, 24, 22, 28, 34];


function classSheet(rows: readonly TemplateCell[][]): XLSX.WorkSheet {
  const sheet = XLSX.utils.aoa_to_sheet([COMPLETE_HEADERS, ...rows]);
  sheet['!cols'] = CLASS_SHEET_WIDTHS.map((wch) => ({ wch }));
  sheet['!autofilter'] = { ref: XLSX.utils.encode_range({ s: { r: 0, c: 0 }, e: { r: rows.length, c: COMPLETE_HEADERS.length - 1 } }) };
  return sheet;
}

const tableSheet = (table: ReviewTable) => reviewSheet(table.headers, table.widths, table.rows);

export function buildCleanWorkbook(sourceRows: readonly StagedRow[], inputs: CleanWorkbookInputs): CleanWorkbookResult {
  const clean = cleanRows(sourceRows, inputs);
  const {
    confirmed, spellings, pairs, anomalyList, acknowledged, issuesByRow, anomalyRowIds, sheetNameOf, customSheets,
    gates, postTakeOn, clamps, accepted, blocked, rows: finalRows, notes: preparedNotes, readiness,
  } = clean;

  const workbook = XLSX.utils.book_new();
  const writtenClass = new Map<string, string>();
  const sheetsForTotals: Array<{ className: string; rows: Array<{ cost: unknown; accumulatedDepreciation: unknown; carryingAmount: unknown }> }> = [];
  const placed: string[] = [];
  const addClassSheet = (className: string) => {
    const mine = accepted.filter((w) => w.className === className);
    XLSX.utils.book_append_sheet(workbook, classSheet(mine.map((w) => w.cells)), sheetNameOf(className));
    for (const w of mine) {
      writtenClass.set(w.row.id, className);
      placed.push(w.row.id);
    }
    sheetsForTotals.push({ className, rows: mine.map((w) => ({ cost: w.cells[5], accumulatedDepreciation: w.cells[10], carryingAmount: w.cells[12] })) });
  };
  ASSET_CLASS_ORDER.forEach(addClassSheet);
  spellings.customClasses.forEach(addClassSheet);
  if (spellings.customClasses.length > 0) {
    XLSX.utils.book_append_sheet(workbook, reviewSheet(['Sheet Name', 'Custom Asset Class'], [32, 32],
      spellings.customClasses.map((name) => [customSheets.get(name)!, name])), SMART_IMPORT_SHEETS.customClasses);
  }

  const entries = rowEntries(clean, writtenClass);
  const reconciliation = reconcile(finalRows, entries, placed);
  const classLines = classReconciliation(sheetsForTotals, reconciliation, confirmed);

  const pairRowIds = new Set(pairs.flatMap((p) => [p.positiveRow.id, p.negativeRow.id]));
  const disposalRows = finalRows.filter((row) => row.rowType === 'asset' && row.status !== 'excluded' && !row.possibleDisposalPairId
    && row.disposalEvidence?.band === 'high' && !isLaterDisposal(row, confirmed));
  const laterDisposals = finalRows.filter((row) => row.rowType === 'asset' && isLaterDisposal(row, confirmed));
  if (pairs.length > 0) XLSX.utils.book_append_sheet(workbook, tableSheet(disposalsTable(pairs)), SMART_IMPORT_SHEETS.disposals);
  if (disposalRows.length > 0) XLSX.utils.book_append_sheet(workbook, tableSheet(disposalRowsTable(disposalRows)), SMART_IMPORT_SHEETS.disposalRows);
  if (laterDisposals.length > 0) XLSX.utils.book_append_sheet(workbook, tableSheet(laterDisposalsTable(laterDisposals)), SMART_IMPORT_SHEETS.laterDisposals);
  if (anomalyList.length > 0) XLSX.utils.book_append_sheet(workbook, tableSheet(anomaliesTable(anomalyList)), SMART_IMPORT_SHEETS.anomalies);

  const disposalRowIds = new Set(disposalRows.map((row) => row.id));
  const details = new Map<string, ReviewDetail>();
  for (const row of finalRows) {
    const held = (row.status !== 'excluded' && (row.possibleDisposalPairId || !gates.get(row.id)!.eligible) && !postTakeOn.has(row.id)) || blocked.has(row.id);
    if (!held || pairRowIds.has(row.id) || disposalRowIds.has(row.id) || anomalyRowIds.has(row.id) || row.rowType !== 'asset') continue;
    const role = row.possibleDisposalPairId ? row.disposalPairRole ?? 'pair' : undefined;
    details.set(row.id, reviewDetail(row, issuesByRow.get(row.id) ?? [], role));
  }

  const clampedIds = new Set(clamps.map((c) => c.rowId));
  const notes = preparedNotes.filter((note) => {
    const rowId = note.slice(0, note.indexOf(':'));
    return !(clampedIds.has(rowId) && /negative carrying/i.test(note));
  });
  const decisions = decisionRows({
    rows: finalRows,
    depreciationTreatmentOverrides: inputs.depreciationTreatmentOverrides,
    mappingOverrides: inputs.mappingOverrides,
    sheetClassDecisions: inputs.sheetClassDecisions,
    sourceClassDecisions: inputs.sourceClassDecisions,
    rowClassDecisions: inputs.rowClassDecisions,
    pairViews: pairs,
    issueGroups: inputs.issueGroups,
    issueAcknowledgements: inputs.issueAcknowledgements,
    anomalyDecisions: inputs.anomalyDecisions,
    clamps,
    writtenRowIds: new Set(placed),
    confirmedTakeOnDate: confirmed,
    financialDerivationNotes: notes,
  });
  const postTakeOnRows = finalRows.filter((row) => postTakeOn.has(row.id));
  const summary = summaryRows(readiness, { sourceWorkbook: inputs.sourceWorkbook, sheetReviews: inputs.sheetReviews, rows: finalRows, reconciliation, postTakeOnCount: postTakeOnRows.length });
  const exceptions = exceptionRows({
    issueGroups: inputs.issueGroups, acknowledgedIssueIds: acknowledged, blocked: [...blocked.values()], postTakeOn: postTakeOnRows, takeOnDate: confirmed, reconciliation,
  });

  const summarySheet = reviewSheet(SUMMARY_HEADERS, SUMMARY_WIDTHS, importSummaryRows({
    reconciliation, sourceWorkbook: inputs.sourceWorkbook, scanDate: inputs.scanDate, takeOnDate: confirmed, issueGroups: inputs.issueGroups, decisionRows: decisions,
  }));
  delete summarySheet['!autofilter'];
  XLSX.utils.book_append_sheet(workbook, summarySheet, SMART_IMPORT_SHEETS.summary);
  XLSX.utils.book_append_sheet(workbook, reviewSheet([...ALL_ROWS_HEADERS], ALL_ROWS_WIDTHS, allRowsRecords({
    reconciliation, reviewDetails: details, exceptionRows: exceptions, summaryRows: summary, classReconciliation: classLines,
  })), SMART_IMPORT_SHEETS.allRows);
  XLSX.utils.book_append_sheet(workbook, reviewSheet(DECISION_HEADERS, DECISION_WIDTHS, decisions.map(decisionCells)), SMART_IMPORT_SHEETS.decisions);
  workbook.SheetNames = [SMART_IMPORT_SHEETS.summary, ...workbook.SheetNames.filter((name) => name !== SMART_IMPORT_SHEETS.summary)];

  return {
    workbook,
    exportedRowCount: accepted.length,
    acceptedByNormalImport: accepted.length,
    blockedByNormalImport: blocked.size,
    financialDerivationNotes: notes,
    accumulatedDepreciationClampRecords: clamps,
    acceptedRowIds: accepted.map((w) => w.row.id),
    blockedRowIds: [...blocked.keys()],
    reconciliation,
    classReconciliation: classLines,
    readiness,
  };
}
