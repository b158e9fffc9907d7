// "Detail — All Rows": every staged row with its fate, every control total, every
// summary metric and every review item, in one column set with a record type.
import { cellText } from '../../import/cellText.ts';
import type { StagedRow } from '../stagedRow.ts';
import type { IssueGroup } from '../issueGroup.ts';
import type { ExceptionRow, SummaryRow } from './summaryRows.ts';
import type { ClassReconciliationLine, Reconciliation } from './reconciliation.ts';
import type { ReviewCell } from './reviewSheetLayout.ts';

export const ALL_ROWS_HEADERS = [
  'Record type', 'Source sheet', 'Source row', 'Category', 'Fate', 'Reason', 'Code', 'Description', 'Cost', 'Acc dep', 'Purchase date',
  'Eligibility gate', 'Issue IDs', 'Issue type', 'Issue title', 'Issue message', 'Suggested action', 'Severity', 'Visible in Focused Review',
  'User decision', 'Suggested class', 'Status', 'Confidence', 'Review problem', 'Review suggested fix', 'Current mapping', 'Raw values / notes',
  'Assets', 'Total cost', 'Total acc dep', 'Total carrying amount', 'Metric', 'Value', 'Note', 'Asset Class', 'Total Cost',
  'Total Acc Depreciation at Take-on', 'Total Take-on Carrying Amount', 'Issue Type', 'Title', 'Sheet', 'Affected Rows', 'Message',
  'Suggested Action', 'Review Only', 'User Decision', 'Source Sheet', 'Source Row', 'Asset Description', 'Suggested Class', 'Problem',
  'Suggested Fix', 'Current Mapping', 'Raw Values / Notes',
] as const;

type Header = (typeof ALL_ROWS_HEADERS)[number];

export const ALL_ROWS_WIDTHS = ALL_ROWS_HEADERS.map((header) => (/Reason|Message|Fix|Notes|Note|Problem|Description/.test(header) ? 55 : 20));

export interface ReviewDetail {
  rowId: string;
  issueTitle: string;
  suggestedClass: string;
  status: string;
  confidence: string;
  problem: string;
  suggestedFix: string;
  currentMapping: string;
  rawNotes: string;
}

/** The first eight non-empty raw cells as "{header}: {value}", dates as YYYY-MM-DD. */
export function rawNotes(row: StagedRow): string {
  return Object.entries(row.rawRow)
    .map(([header, value]) => [header, cellText(value)] as const)
    .filter(([, value]) => value !== '')
    .slice(0, 8)
    .map(([header, value]) => `${header}: ${value}`)
    .join('; ');
}

export function reviewDetail(row: StagedRow, covering: readonly IssueGroup[], pairRole: string | undefined): ReviewDetail {
  const first = covering[0];
  let problem: string;
  if (pairRole !== undefined) problem = `Row is part of a possible disposal pair (${pairRole}).`;
  else if (row.status === 'unclassified') problem = 'Row is not classified.';
  else if (row.status === 'excluded') problem = 'Row was excluded from class sheets.';
  else problem = row.reviewReason || row.mappingWarnings.join(' ') || 'Row needs review before export.';
  const fallbackFix = row.status === 'unclassified'
    ? 'Choose a Tolvar asset class or leave this row out.'
    : pairRole !== undefined ? 'Confirm whether this is a disposal duplicate before importing.' : 'Review the row and fix the source workbook or Smart Import mapping.';
  return {
    rowId: row.id,
    issueTitle: first?.title ?? 'Needs review',
    suggestedClass: row.suggestedClass ?? '',
    status: row.status,
    confidence: row.confidence,
    problem,
    suggestedFix: first?.suggestedFixes[0]?.label ?? fallbackFix,
    currentMapping: first?.currentMapping?.label ?? '',
    rawNotes: rawNotes(row),
  };
}

function record(cells: Partial<Record<Header, ReviewCell>>): ReviewCell[] {
  return ALL_ROWS_HEADERS.map((header) => cells[header] ?? null);
}

export interface AllRowsInput {
  reconciliation: Reconciliation;
  reviewDetails: ReadonlyMap<string, ReviewDetail>;
  exceptionRows: readonly ExceptionRow[];
  summaryRows: readonly SummaryRow[];
  classReconciliation: readonly ClassReconciliationLine[];
}

export function allRowsRecords(input: AllRowsInput): ReviewCell[][] {
  const out: ReviewCell[][] = [];
  for (const e of input.reconciliation.entries) {
    const d = input.reviewDetails.get(e.rowId);
    out.push(record({
      'Record type': 'Source row', 'Source sheet': e.sourceSheet, 'Source row': e.sourceRow, Category: e.reasonCode, Fate: e.bucket,
      Reason: e.eligibilityReason || e.reason,
      Code: e.referenceCode ?? null, Description: e.description, Cost: e.cost ?? null, 'Acc dep': e.accumulatedDepreciation ?? null,
      'Purchase date': e.purchaseDate ?? null, 'Eligibility gate': e.eligibilityGate,
      'Issue IDs': [...new Set([...e.issueGroupIds, ...e.relatedIssueGroupIds])].join(', ') || null,
      ...(d ? {
        'Issue title': d.issueTitle, 'Issue Type': d.issueTitle, 'Suggested class': d.suggestedClass, 'Suggested Class': d.suggestedClass,
        Status: d.status, Confidence: d.confidence, 'Review problem': d.problem, Problem: d.problem, 'Review suggested fix': d.suggestedFix,
        'Suggested Fix': d.suggestedFix, 'Current mapping': d.currentMapping, 'Current Mapping': d.currentMapping,
        'Raw values / notes': d.rawNotes, 'Raw Values / Notes': d.rawNotes,
      } : {}),
      'Source Sheet': e.sourceSheet, 'Source Row': e.sourceRow, 'Asset Description': e.description,
    }));
  }
  for (const line of input.classReconciliation) {
    out.push(record({
      'Record type': 'Reconciliation total', Category: line.label, 'Asset Class': line.label, Fate: 'Output control', Reason: line.note || null,
      Assets: line.assets, 'Total cost': line.totalCost, 'Total acc dep': line.totalAccumulatedDepreciation, 'Total carrying amount': line.totalCarryingAmount,
      'Total Cost': line.totalCost, 'Total Acc Depreciation at Take-on': line.totalAccumulatedDepreciation, 'Total Take-on Carrying Amount': line.totalCarryingAmount,
    }));
  }
  for (const row of input.summaryRows) {
    out.push(record({ 'Record type': 'Summary metric', Category: row.metric, Metric: row.metric, Fate: 'Summary', Reason: row.note || null, Note: row.note || null, Value: row.value }));
  }
  for (const x of input.exceptionRows) {
    out.push(record({
      'Record type': 'Issue disclosure', 'Source sheet': x.sheetName, Sheet: x.sheetName, Category: x.issueType, 'Issue type': x.issueType, 'Issue Type': x.issueType,
      Fate: x.reviewOnly ? 'Review only' : 'Affects import', Reason: x.message, 'Issue message': x.message, Message: x.message, 'Issue title': x.title, Title: x.title,
      'Suggested action': x.suggestedAction, 'Suggested Action': x.suggestedAction, Severity: x.severity, 'Visible in Focused Review': x.focusedReviewVisible ? 'Yes' : 'No',
      'User decision': x.userDecision, 'User Decision': x.userDecision, Assets: x.affectedRows, 'Affected Rows': x.affectedRows, 'Review Only': x.reviewOnly ? 'Yes' : 'No',
    }));
  }
  return out;
}
