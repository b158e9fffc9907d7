// The clean import workbook: one sheet per asset class in the normal import template's
// layout holding only the rows the gates let through and the normal import accepts,
// the review-only sheets for everything held back, and a reconciliation that accounts
// for every staged row. The builder never throws on content: a row it cannot place
// stays in the reconciliation, and an unbalanced reconciliation is written as FAIL.
import * as XLSX from 'xlsx';
import { clampAccumulatedDepreciation } from '../../import/clampAccumulatedDepreciation.ts';
import { classSheetName, COMPLETE_HEADERS } from '../../import/importTemplates.ts';
import type { FieldMessage } from '../../import/stagedRow.ts';
import { ASSET_CLASS_ORDER } from '../../model/assetClasses.ts';
import { SMART_IMPORT_SHEETS } from '../../model/importColumns.ts';
import { anomalies as listAnomalies } from '../anomalies.ts';
import { addCompletionEvidence, applyCompletionDecisions } from '../completionEvidence.ts';
import type { DepreciationCompletionDecision, FinancialBasisDecision } from '../depreciationDecisions.ts';
import { applyDepreciationTreatment } from '../depreciationTreatment.ts';
import { deriveExportValues, normaliseNegativeCarrying } from '../deriveExportValues.ts';
import { pairViews as viewPairs } from '../disposalPairView.ts';
import { isLaterDisposal } from '../disposalTiming.ts';
import { type Eligibility, eligibilityGates, type EligibilityOptions } from '../gates/eligibility.ts';
import { itemsByRow } from '../gates/gateItem.ts';
import { readinessSummary, type ReadinessSummary } from '../gates/readinessSummary.ts';
import type { IssueGroup } from '../issueGroup.ts';
import { applyFinancialBases } from '../financialBasis.ts';
import { LONE_CONTRA_EXCLUDED_REASON } from '../loneContras.ts';
import { rowClass } from '../reviewStatus.ts';
import type { SheetMapping } from '../sheetMapping.ts';
import type { DisposalPair, StagedRow } from '../stagedRow.ts';
import { allRowsRecords, ALL_ROWS_HEADERS, ALL_ROWS_WIDTHS, reviewDetail, type ReviewDetail } from './allRowsSheet.ts';
import { classSpellings, customSheetNames, spelledClass } from './customClasses.ts';
import { decisionCells, decisionRows, DECISION_HEADERS, DECISION_WIDTHS, type ClampDecision } from './decisionRows.ts';
import type {
  AnomalyDecisionView, DepreciationTreatmentOverrideView, DisposalPairOverrideView, DisposalPairStatus, IssueAcknowledgementView,
  MappingOverrideView, RowClassDecisionView, SheetClassDecisionView, SourceClassDecisionView,
} from './decisionViews.ts';
import { anomaliesTable, disposalRowsTable, disposalsTable, laterDisposalsTable, type ReviewTable } from './disposalSheets.ts';
import { importSummaryRows, SUMMARY_HEADERS, SUMMARY_WIDTHS } from './importSummarySheet.ts';
import {
  classReconciliation, reconcile, reconciliationEntry, type ClassReconciliationLine, type Reconciliation, type RowFacts,
} from './reconciliation.ts';
import { reviewSheet } from './reviewSheetLayout.ts';
import { exceptionRows, type SheetReviewView, summaryRows } from './summaryRows.ts';
import { normalImportVerdict, templateCells, type TemplateCell } from './templateRows.ts';

export interface CleanWorkbookInputs {
  sourceWorkbook?: string;
  issueGroups: readonly IssueGroup[];
  disposalPairs: readonly DisposalPair[];
  disposalOverrides: readonly DisposalPairOverrideView[];
  depreciationTreatmentOverrides: readonly DepreciationTreatmentOverrideView[];
  depreciationCompletionDecisions: readonly DepreciationCompletionDecision[];
  financialBasisDecisions: readonly FinancialBasisDecision[];
  /** The sheets' column mappings with the user's overrides; completion evidence is read from them. */
  sheetMappings?: readonly SheetMapping[];
  sheetReviews?: readonly SheetReviewView[];
  mappingOverrides: readonly MappingOverrideView[];
  anomalyDecisions: readonly AnomalyDecisionView[];
  issueAcknowledgements: readonly IssueAcknowledgementView[];
  sheetClassDecisions: readonly SheetClassDecisionView[];
  sourceClassDecisions: readonly SourceClassDecisionView[];
  rowClassDecisions: readonly RowClassDecisionView[];
  scanDate?: string;
  confirmedTakeOnDate?: string;
  requireReviewedForExport: boolean;
}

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

const isIsoDate = (text: string | undefined): text is string => !!text && /^\d{4}-\d{2}-\d{2}$/.test(text) && !Number.isNaN(Date.parse(text));

function classSheet(rows: readonly TemplateCell[][]): XLSX.WorkSheet {
  const sheet = XLSX.utils.aoa_to_sheet([COMPLETE_HEADERS, ...rows]);
  sheet['!cols'] = CLASS_SHEET_WIDTHS.map((wch) => ({ wch }));
  sheet['!autofilter'] = { ref: XLSX.utils.encode_range({ s: { r: 0, c: 0 }, e: { r: rows.length, c: COMPLETE_HEADERS.length - 1 } }) };
  return sheet;
}

const tableSheet = (table: ReviewTable) => reviewSheet(table.headers, table.widths, table.rows);

interface Written {
  row: StagedRow;
  className: string;
  cells: TemplateCell[];
}

/**
 * The rows as they are written: depreciation treatments, the confirmed take-on date,
 * financial bases, negative carrying amounts and the derived balances, then completion
 * evidence worked out again with the decisions taken on it. Each balance note is kept
 * as "{row id}: {note}".
 */
function exportRows(sourceRows: readonly StagedRow[], inputs: CleanWorkbookInputs, confirmed: string | undefined): { rows: StagedRow[]; notes: string[] } {
  const mappings = inputs.sheetMappings ?? [];
  let rows = applyDepreciationTreatment(sourceRows, mappings, inputs.depreciationTreatmentOverrides);
  if (confirmed) rows = rows.map((row) => ({ ...row, values: { ...row.values, takeOnDate: confirmed } }));
  const notes: string[] = [];
  const based = applyFinancialBases(rows, inputs.financialBasisDecisions);
  const normalised = normaliseNegativeCarrying(based.rows);
  for (const note of [...based.notes, ...normalised.notes]) notes.push(`${note.rowId}: ${note.note}`);
  rows = normalised.rows.map((row) => {
    if (row.rowType !== 'asset' || row.status === 'excluded') return row;
    const derived = deriveExportValues(row.values);
    for (const note of derived.notes) notes.push(`${row.id}: ${note}`);
    return derived.values === row.values ? row : { ...row, values: derived.values };
  });
  if (inputs.sheetMappings) rows = addCompletionEvidence(rows, inputs.sheetMappings);
  return { rows: applyCompletionDecisions(rows, inputs.depreciationCompletionDecisions), notes };
}

export function buildCleanWorkbook(sourceRows: readonly StagedRow[], inputs: CleanWorkbookInputs): CleanWorkbookResult {
  const confirmed = isIsoDate(inputs.confirmedTakeOnDate) ? inputs.confirmedTakeOnDate : undefined;
  const spellings = classSpellings(inputs.sheetClassDecisions, inputs.sourceClassDecisions);
  const prepared = exportRows(sourceRows, inputs, confirmed);
  // Class names take the workbook's spelling.
  const rows = prepared.rows.map((row): StagedRow => {
    const spelled = spelledClass(rowClass(row), spellings);
    if (spelled === rowClass(row)) return row;
    return { ...row, suggestedClass: spelled, detectedClass: row.detectedClass === null ? null : spelled };
  });
  const pairs = viewPairs(rows, inputs.disposalPairs, inputs.disposalOverrides).pairs;
  const anomalyList = listAnomalies(rows, inputs.anomalyDecisions);
  const pairStatus = new Map<string, DisposalPairStatus>(pairs.map((p) => [p.pairId, p.status]));
  const acknowledged = new Set(inputs.issueAcknowledgements.map((a) => a.issueGroupId));
  const allowedCustom = new Set(spellings.customClasses);
  const issuesByRow = itemsByRow(inputs.issueGroups);
  const anomalyRowIds = new Set(anomalyList.map((a) => a.rowId));
  const disposalOverrides = pairs.flatMap((p) => (p.status === 'unreviewed' ? [] : [{ pairId: p.pairId, status: p.status }]));
  const gateOptions: EligibilityOptions = {
    issueGroups: inputs.issueGroups,
    anomalyRowIds,
    disposalOverrides,
    issueAcknowledgements: inputs.issueAcknowledgements,
    requireReviewedForExport: inputs.requireReviewedForExport,
    allowedCustomClasses: allowedCustom,
    confirmedTakeOnDate: confirmed ?? null,
  };
  const gatesOf = eligibilityGates(gateOptions);
  const gatesIgnoringPostTakeOn = eligibilityGates({ ...gateOptions, ignorePostTakeOnConflict: true });
  // As if every duplicate group were acknowledged and no review tick were required: the
  // rows the accountant could still bring in, checked against the normal import now.
  const duplicateIds = inputs.issueGroups.filter((item) => item.issueType === 'duplicate_asset').map((item) => ({ issueGroupId: item.id }));
  const gatesOnceReviewed = eligibilityGates({
    ...gateOptions, requireReviewedForExport: false, issueAcknowledgements: [...inputs.issueAcknowledgements, ...duplicateIds],
  });
  const customSheets = customSheetNames(spellings.customClasses);
  const sheetNameOf = (className: string) => customSheets.get(className) ?? classSheetName(className);

  const gates = new Map<string, Eligibility>();
  const postTakeOn = new Set<string>();
  const clamps: ClampDecision[] = [];
  const accepted: Written[] = [];
  const blocked = new Map<string, { row: StagedRow; errors: FieldMessage[] }>();
  const judge = (row: StagedRow): Written & { verdict: ReturnType<typeof normalImportVerdict> } => {
    const className = rowClass(row)!;
    const cells = templateCells(row);
    return { row, className, cells, verdict: normalImportVerdict(cells, sheetNameOf(className), customSheets.has(className) ? className : undefined, allowedCustom) };
  };
  const finalRows = rows.map((row) => {
    const gate = gatesOf.eligibility(row);
    gates.set(row.id, gate);
    if (gate.gateCode === 'post_take_on_purchase' && gatesIgnoringPostTakeOn.eligibility(row).eligible) postTakeOn.add(row.id);
    if (!gate.eligible || !rowClass(row)) {
      const disclosed = gate.gateCode === 'review_required' || (gate.gateCode === 'blocking_issue' && gate.reason.startsWith('Acknowledge this duplicate group'));
      if (disclosed && rowClass(row) && gatesOnceReviewed.eligibility(row).eligible) {
        const judged = judge(row);
        if (!judged.verdict.accepted) blocked.set(row.id, { row, errors: judged.verdict.errors });
      }
      return row;
    }
    const clamp = clampAccumulatedDepreciation(row.values.cost, row.values.accDepreciationAtTakeOn);
    let candidate = row;
    if (clamp.clampRecord) {
      candidate = { ...row, values: { ...row.values, accDepreciationAtTakeOn: clamp.clampRecord.adoptedValue, carryingAmount: 0 } };
      clamps.push({ rowId: row.id, sourceSheet: row.sourceSheet, sourceRow: row.sourceRow, ...clamp.clampRecord });
    }
    const judged = judge(candidate);
    if (judged.verdict.accepted) accepted.push(judged);
    else blocked.set(row.id, { row: candidate, errors: judged.verdict.errors });
    return candidate;
  });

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

  const contras = new Map(finalRows.filter((row) => row.status === 'excluded' && row.reviewReason === LONE_CONTRA_EXCLUDED_REASON)
    .map((row) => [row.id, row.reviewReason]));
  const entries = finalRows.map((row) => {
    const facts: RowFacts = {
      eligibility: gates.get(row.id)!,
      writtenClass: writtenClass.get(row.id),
      validationErrors: blocked.get(row.id)?.errors,
      postTakeOn: postTakeOn.has(row.id),
      anomaly: anomalyRowIds.has(row.id),
      contraReason: contras.get(row.id),
      pairStatus: row.possibleDisposalPairId ? pairStatus.get(row.possibleDisposalPairId) ?? 'unreviewed' : undefined,
      relatedIssueGroupIds: (issuesByRow.get(row.id) ?? []).map((item) => item.id),
    };
    return reconciliationEntry(row, facts, { confirmedTakeOnDate: confirmed });
  });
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
  const notes = prepared.notes.filter((note) => {
    const rowId = note.slice(0, note.indexOf(':'));
    return !(clampedIds.has(rowId) && /negative carrying/i.test(note));
  });
  const readiness = readinessSummary({
    rows: finalRows,
    issueGroups: inputs.issueGroups,
    sheetReviews: inputs.sheetReviews?.length ? inputs.sheetReviews : [{ rowCount: finalRows.length }],
    disposalOverrides,
    anomalyDecisions: inputs.anomalyDecisions,
    issueAcknowledgements: inputs.issueAcknowledgements,
    requireReviewedForExport: inputs.requireReviewedForExport,
    allowedCustomClasses: allowedCustom,
    rowsReadyForNormalImport: accepted.length,
    rowsBlockedByNormalImport: blocked.size,
    confirmedTakeOnDate: confirmed ?? null,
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
