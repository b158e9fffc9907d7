// The readiness summary: each staged row in one category, the counts the workbook's
// summary metrics show, and the exception rows that disclose every review item and
// every row the normal import would refuse.
import type { StagedRow } from '../stagedRow.ts';
import type { DisposalPairStatus } from './decisionViews.ts';
import { eligibility, exportClass, hasUndeterminedTiming, isFullyDisposed, isLaterDisposal, isTotal, rowDescription, takeOnDateOf, type GateContext } from './exportGates.ts';
import { EXCLUDED_BEFORE_SCAN } from '../sheetReview.ts';
import type { IssueGroupView, SheetReviewView } from './reviewInputs.ts';
import type { Reconciliation } from './reconciliation.ts';
import { moneyText } from './reviewSheetLayout.ts';

export type ReadinessCategory = 'fully_disposed' | 'heading_blank_total_control' | 'genuine_unresolved' | 'disposal_timing_undetermined' | 'active_take_on';

const STRUCTURAL = new Set(['blank', 'class_heading', 'subheading', 'repeated_header', 'metadata', 'note', 'summary', 'zero_value_non_asset', 'total']);

export function readinessCategory(row: StagedRow, context: GateContext, pairStatus: DisposalPairStatus | undefined): ReadinessCategory {
  if (isFullyDisposed(row)) return 'fully_disposed';
  if (STRUCTURAL.has(row.rowType) || (row.rowType !== 'asset' && row.status === 'excluded') || isTotal(row)) return 'heading_blank_total_control';
  if (pairStatus === 'confirmed_disposal' || (row.disposalPairRole === 'negative' && pairStatus !== 'not_disposal')) return 'fully_disposed';
  if (context.anomalyRowIds.has(row.id)) return 'genuine_unresolved';
  if (hasUndeterminedTiming(row, context.confirmedTakeOnDate)) return 'disposal_timing_undetermined';
  const takeOn = takeOnDateOf(row, context.confirmedTakeOnDate);
  if (row.values.disposalDate && takeOn && row.values.disposalDate <= takeOn) return 'fully_disposed';
  if (eligibility(row, { ...context, requireReviewedForExport: false }).eligible) return 'active_take_on';
  const classed = row.status === 'ready' && !!exportClass(row);
  const inOpenPair = !!row.possibleDisposalPairId && pairStatus !== 'not_disposal';
  if (classed && row.disposalEvidence?.band !== 'high' && row.disposalPairRole !== 'negative' && !inOpenPair) return 'active_take_on';
  if (classed && !row.needsReview) return 'active_take_on';
  return 'genuine_unresolved';
}

export interface ReadinessSummary {
  rowsScanned: number;
  assetRowsFound: number;
  activeTakeOn: number;
  fullyDisposed: number;
  partialDisposalsRetained: number;
  blankRows: number;
  headingRows: number;
  totalControlRows: number;
  zeroValueRows: number;
  otherNonAssetRows: number;
  genuineUnresolved: number;
  timingUndetermined: number;
  readyForTemplate: number;
  needsReview: number;
  excluded: number;
  disposalRowsConfirmed: number;
  disposalRowsUnresolved: number;
  anomalyRows: number;
  duplicateWarnings: number;
  financialWarnings: number;
  depreciationWarnings: number;
  fullyDepreciatedBlankLife: number;
  focusedItems: number;
  comprehensiveItems: number;
  hiddenItems: number;
  highIssues: number;
  mediumIssues: number;
  lowIssues: number;
  infoIssues: number;
  normalImportAccepted: number;
  normalImportRejected: number;
}

export interface ReadinessInput {
  rows: readonly StagedRow[];
  issueGroups: readonly IssueGroupView[];
  sheetReviews?: readonly SheetReviewView[];
  context: GateContext;
  rowsReadyForNormalImport: number;
  rowsBlockedByNormalImport: number;
}

const FINANCIAL = new Set(['financial_reconciliation', 'financial_integrity', 'accdep_sign_convention']);
const DEPRECIATION = new Set(['depreciation_terms', 'depreciation_interpretation', 'suspicious_useful_life', 'land_has_depreciation_terms']);

export function readinessSummary(input: ReadinessInput): ReadinessSummary {
  const { rows, context, issueGroups } = input;
  const counts = new Map<ReadinessCategory, number>();
  let partial = 0;
  let confirmedPairRows = 0;
  let openPairRows = 0;
  for (const row of rows) {
    const status = row.possibleDisposalPairId ? context.pairStatus.get(row.possibleDisposalPairId) ?? 'unreviewed' : undefined;
    const category = readinessCategory(row, context, status);
    counts.set(category, (counts.get(category) ?? 0) + 1);
    if (category === 'active_take_on' && isLaterDisposal(row, context.confirmedTakeOnDate)) partial++;
    if (status === 'confirmed_disposal') confirmedPairRows++;
    else if (status && status !== 'not_disposal') openPairRows++;
    else if (!row.possibleDisposalPairId && row.rowType === 'asset' && row.disposalEvidence?.band === 'high') openPairRows++;
  }
  const type = (t: string) => rows.filter((row) => row.rowType === t).length;
  const items = (test: (item: IssueGroupView) => boolean) => issueGroups.filter(test).length;
  const focused = items((item) => item.focusedReviewVisible !== false);
  return {
    rowsScanned: input.sheetReviews?.length ? input.sheetReviews.reduce((sum, review) => sum + review.rowCount, 0) : rows.length,
    assetRowsFound: rows.filter((row) => row.rowType === 'asset').length,
    activeTakeOn: counts.get('active_take_on') ?? 0,
    fullyDisposed: counts.get('fully_disposed') ?? 0,
    partialDisposalsRetained: partial,
    blankRows: type('blank'),
    headingRows: type('class_heading') + type('subheading') + type('repeated_header'),
    totalControlRows: type('total') + rows.filter((row) => row.rowType === 'asset' && isTotal(row)).length,
    zeroValueRows: type('zero_value_non_asset'),
    otherNonAssetRows: type('note') + type('summary') + type('metadata'),
    genuineUnresolved: counts.get('genuine_unresolved') ?? 0,
    timingUndetermined: counts.get('disposal_timing_undetermined') ?? 0,
    readyForTemplate: input.rowsReadyForNormalImport,
    needsReview: rows.filter((row) => row.rowType === 'asset' && (row.status === 'needs_review' || row.status === 'unclassified')).length,
    excluded: rows.filter((row) => row.status === 'excluded').length,
    disposalRowsConfirmed: confirmedPairRows,
    disposalRowsUnresolved: openPairRows,
    anomalyRows: context.anomalyRowIds.size,
    duplicateWarnings: items((item) => item.issueType === 'duplicate_asset' || item.issueType === 'split_asset_candidate'),
    financialWarnings: items((item) => FINANCIAL.has(item.issueType)),
    depreciationWarnings: items((item) => DEPRECIATION.has(item.issueType)),
    fullyDepreciatedBlankLife: issueGroups.filter((item) => item.issueType === 'fully_depreciated_blank_life').reduce((sum, item) => sum + item.affectedRowCount, 0),
    focusedItems: focused,
    comprehensiveItems: issueGroups.length,
    hiddenItems: issueGroups.length - focused,
    highIssues: items((item) => item.severity === 'high'),
    mediumIssues: items((item) => item.severity === 'medium'),
    lowIssues: items((item) => item.severity === 'low'),
    infoIssues: items((item) => item.severity === 'info'),
    normalImportAccepted: input.rowsReadyForNormalImport,
    normalImportRejected: input.rowsBlockedByNormalImport,
  };
}

export interface SummaryRow {
  metric: string;
  value: string | number;
  note: string;
}


function sheetLines(reviews: readonly SheetReviewView[] | undefined, rows: readonly StagedRow[]): SummaryRow[] {
  if (!reviews?.length) {
    const names = [...new Set(rows.map((row) => row.sourceSheet))];
    return [{ metric: 'Sheets included in this import', value: names.length, note: names.join(', ') }];
  }
  const names = (list: readonly SheetReviewView[]) => list.map((r) => r.sheetName).join(', ');
  const included = reviews.filter((r) => r.action === 'include');
  const excluded = reviews.filter((r) => r.action === 'exclude');
  const beforeScan = excluded.filter((r) => [r.reason ?? '', ...(r.warnings ?? [])].some((t) => t.includes(EXCLUDED_BEFORE_SCAN)));
  const afterScan = excluded.filter((r) => !beforeScan.includes(r) && r.defaultAction === 'include');
  const byTolvar = excluded.filter((r) => !beforeScan.includes(r) && !afterScan.includes(r));
  const awaiting = reviews.filter((r) => r.action !== 'include' && r.action !== 'exclude');
  const out: SummaryRow[] = [
    { metric: 'Sheets detected in workbook', value: reviews.length, note: names(reviews) },
    { metric: 'Sheets included in this import', value: included.length, note: names(included) },
    { metric: 'Sheets excluded', value: excluded.length, note: names(excluded) },
  ];
  if (beforeScan.length) out.push({ metric: '— excluded before scan', value: beforeScan.length, note: `${names(beforeScan)} — present in the source workbook, left out of this import and never scanned.` });
  if (afterScan.length) out.push({ metric: '— excluded after scan', value: afterScan.length, note: `${names(afterScan)} — scanned, then set to Exclude in the sheet review table.` });
  if (byTolvar.length) out.push({ metric: '— excluded by Tolvar', value: byTolvar.length, note: `${names(byTolvar)} — held back by Tolvar as notes, summary, movement or reconciliation sheets.` });
  if (awaiting.length) out.push({ metric: '— awaiting an include/exclude decision', value: awaiting.length, note: `${names(awaiting)} — scanned but not yet included or excluded, so they contributed no rows.` });
  return out;
}

export function summaryRows(
  summary: ReadinessSummary,
  input: { sourceWorkbook?: string; sheetReviews?: readonly SheetReviewView[]; rows: readonly StagedRow[]; reconciliation: Reconciliation; postTakeOnCount: number },
): SummaryRow[] {
  const s = summary;
  const m = (metric: string, value: string | number, note = ''): SummaryRow => ({ metric, value, note });
  const out: SummaryRow[] = [
    m('Source workbook', input.sourceWorkbook || 'Unknown'),
    ...sheetLines(input.sheetReviews, input.rows),
    m('Total source rows scanned', s.rowsScanned),
    m('Detailed asset rows found', s.assetRowsFound),
    m('Active take-on assets', s.activeTakeOn),
    m('Fully sold/scrapped assets excluded', s.fullyDisposed),
    m('Partial disposals retained', s.partialDisposalsRetained, 'Remaining current balances kept as active take-on assets'),
    m('Blank rows ignored', s.blankRows),
    m('Heading rows ignored', s.headingRows),
    m('Total/control/reconciliation rows ignored', s.totalControlRows),
    m('Zero-value non-asset rows ignored', s.zeroValueRows),
    m('Other metadata/note rows ignored', s.otherNonAssetRows),
    m('Genuine unresolved active assets', s.genuineUnresolved),
    m('Rows ready for normal import', s.normalImportAccepted),
    m('Rows blocked by normal-import validation', s.normalImportRejected),
    m('Ready for clean template', s.readyForTemplate),
    m('Needs review', s.needsReview),
    m('Excluded', s.excluded),
    m('Disposal rows routed to Smart Import Disposals', s.disposalRowsConfirmed + s.disposalRowsUnresolved,
      `Confirmed: ${s.disposalRowsConfirmed}, Unresolved: ${s.disposalRowsUnresolved}`),
    m('Rows routed to Smart Import Anomalies', s.anomalyRows,
      'Transfers, reclassifications, unresolved movements, and accountant-moved rows. Not imported as active assets; nothing deleted.'),
    m('Duplicate/split warnings', s.duplicateWarnings),
    m('Financial integrity warnings', s.financialWarnings),
    m('Depreciation warnings', s.depreciationWarnings),
    m('Fully depreciated blank useful-life rows', s.fullyDepreciatedBlankLife, 'Treated as acceptable/informational, not a warning'),
    m('Focused Review items', s.focusedItems),
    m('Comprehensive Review items', s.comprehensiveItems),
    m('Hidden optional review items', s.hiddenItems, 'Visible only in Comprehensive Review'),
    m('High severity issues', s.highIssues),
    m('Medium severity issues', s.mediumIssues),
    m('Low severity issues', s.lowIssues),
    m('Info-only issues', s.infoIssues),
    m('Note', '', 'This summary is informational. Smart Import prepares a clean template only. It does not update the live ADK register automatically.'),
  ];
  if (input.postTakeOnCount > 0) {
    out.push(m('Post-take-on purchases excluded (not in the snapshot)', input.postTakeOnCount,
      'Named on Import Summary and Detail — All Rows — capture as additions in the register after import.'));
  }
  if (!input.reconciliation.balanced) {
    out.push(m('RECONCILIATION FAILURE — unaccounted source rows', input.reconciliation.unaccountedRowIds.length,
      'The output does not account for every source row. Do not import this template; report this to support.'));
  }
  return out;
}

export interface ExceptionRow {
  severity: string;
  issueType: string;
  title: string;
  sheetName: string;
  affectedRows: number;
  focusedReviewVisible: boolean;
  message: string;
  suggestedAction: string;
  reviewOnly: boolean;
  userDecision: string;
}

export function exceptionRows(input: {
  issueGroups: readonly IssueGroupView[];
  acknowledgedIssueIds: ReadonlySet<string>;
  blocked: ReadonlyArray<{ row: StagedRow; errors: ReadonlyArray<{ message: string }> }>;
  postTakeOn: readonly StagedRow[];
  takeOnDate?: string;
  reconciliation: Reconciliation;
}): ExceptionRow[] {
  const out: ExceptionRow[] = input.issueGroups.map((item) => ({
    severity: item.severity,
    issueType: item.issueType,
    title: item.title,
    sheetName: item.sheetName ?? '',
    affectedRows: item.affectedRowCount,
    focusedReviewVisible: item.focusedReviewVisible !== false,
    message: item.description,
    suggestedAction: item.whatToDo ?? '',
    reviewOnly: item.reviewOnly ?? false,
    userDecision: item.acknowledged || input.acknowledgedIssueIds.has(item.id) ? 'Accepted / reviewed' : '',
  }));
  for (const { row, errors } of input.blocked) {
    out.push({
      severity: 'high', issueType: 'normal_import_validation', title: 'Blocked by normal ADK import validation', sheetName: row.sourceSheet,
      affectedRows: 1, focusedReviewVisible: true, message: `Row ${row.sourceRow} "${rowDescription(row)}": ${errors.map((e) => e.message).join(' ')}`,
      suggestedAction: 'Fix the source values or mapping so the normal importer accepts this active asset.', reviewOnly: false, userDecision: '',
    });
  }
  if (input.postTakeOn.length > 0) {
    const sheets = new Set(input.postTakeOn.map((row) => row.sourceSheet));
    const listed = input.postTakeOn
      .map((row) => `${rowDescription(row)} (purchased ${row.values.purchaseDate}, ${moneyText(row.values.cost)})`)
      .join('; ');
    out.push({
      severity: 'medium', issueType: 'post_take_on_purchase', title: 'Excluded: purchased after the take-on date',
      sheetName: sheets.size === 1 ? [...sheets][0]! : 'Multiple sheets', affectedRows: input.postTakeOn.length, focusedReviewVisible: true,
      message: `The import is a snapshot as at ${input.takeOnDate ?? ''}; these assets did not exist at that date and were not imported: ${listed}.`,
      suggestedAction: 'Capture each of these as a normal addition in the register after the take-on import — movements after the take-on date are recorded in Tolvar, never imported.',
      reviewOnly: true, userDecision: '',
    });
  }
  if (!input.reconciliation.balanced) {
    out.push({
      severity: 'high', issueType: 'reconciliation_failure', title: 'RECONCILIATION FAILURE — source rows unaccounted for', sheetName: '',
      affectedRows: input.reconciliation.unaccountedRowIds.length, focusedReviewVisible: true,
      message: 'The generated template does not account for every source row. This is a defect in the generator, not in your file. Do not import this template.',
      suggestedAction: 'Re-run the export; if the failure repeats, report it.', reviewOnly: false, userDecision: '',
    });
  }
  return out;
}
