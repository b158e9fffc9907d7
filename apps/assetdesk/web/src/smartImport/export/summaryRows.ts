// The Import Summary's metrics and the exception rows of "Detail — All Rows": the
// readiness counts as the workbook states them, and a disclosure of every review item
// and every row the normal import would refuse.
import type { ReadinessSummary } from '../gates/readinessSummary.ts';
import type { IssueGroup } from '../issueGroup.ts';
import { isReviewOnly, issueHelp } from '../issueTypes.ts';
import { focusedItems } from '../reviewModes.ts';
import { EXCLUDED_BEFORE_SCAN, type SheetReview } from '../sheetReview.ts';
import type { StagedRow } from '../stagedRow.ts';
import { displayDescription } from './displayDescription.ts';
import type { Reconciliation } from './reconciliation.ts';
import { moneyText } from './reviewSheetLayout.ts';

/** The fields of a sheet review that the summary reads. */
export type SheetReviewView = Pick<SheetReview, 'sheetName' | 'action' | 'defaultAction' | 'reason' | 'warnings' | 'rowCount'>;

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
    m('Active take-on assets', s.activeTakeOnAssets),
    m('Fully sold/scrapped assets excluded', s.fullyDisposedOrScrapped),
    m('Partial disposals retained', s.partialDisposalsRetained, 'Remaining current balances kept as active take-on assets'),
    m('Blank rows ignored', s.blankRows),
    m('Heading rows ignored', s.headingRows),
    m('Total/control/reconciliation rows ignored', s.totalControlRows),
    m('Zero-value non-asset rows ignored', s.zeroValueRows),
    m('Other metadata/note rows ignored', s.otherNonAssetRows),
    m('Genuine unresolved active assets', s.genuineUnresolved),
    m('Rows ready for normal import', s.normalImportAccepted),
    m('Rows blocked by normal-import validation', s.normalImportRejected),
    m('Ready for clean template', s.rowsReadyForTemplate),
    m('Needs review', s.rowsNeedingReview),
    m('Excluded', s.rowsExcluded),
    m('Disposal rows routed to Smart Import Disposals', s.disposalRows,
      `Confirmed: ${s.confirmedDisposalRows}, Unresolved: ${s.unresolvedDisposalRows}`),
    m('Rows routed to Smart Import Anomalies', s.anomalyRows,
      'Transfers, reclassifications, unresolved movements, and accountant-moved rows. Not imported as active assets; nothing deleted.'),
    m('Duplicate/split warnings', s.duplicateOrSplitWarnings),
    m('Financial integrity warnings', s.financialWarnings),
    m('Depreciation warnings', s.depreciationWarnings),
    m('Fully depreciated blank useful-life rows', s.fullyDepreciatedBlankLife, 'Treated as acceptable/informational, not a warning'),
    m('Focused Review items', s.focusedItems),
    m('Comprehensive Review items', s.comprehensiveItems),
    m('Hidden optional review items', s.hiddenItems, 'Visible only in Comprehensive Review'),
    m('High severity issues', s.itemsBySeverity.high),
    m('Medium severity issues', s.itemsBySeverity.medium),
    m('Low severity issues', s.itemsBySeverity.low),
    m('Info-only issues', s.itemsBySeverity.info),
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
  issueGroups: readonly IssueGroup[];
  acknowledgedIssueIds: ReadonlySet<string>;
  blocked: ReadonlyArray<{ row: StagedRow; errors: ReadonlyArray<{ message: string }> }>;
  postTakeOn: readonly StagedRow[];
  takeOnDate?: string;
  reconciliation: Reconciliation;
}): ExceptionRow[] {
  const focused = new Set(focusedItems(input.issueGroups, 'focused'));
  const out: ExceptionRow[] = input.issueGroups.map((item) => ({
    severity: item.severity,
    issueType: item.issueType,
    title: item.title,
    sheetName: item.sheetName ?? '',
    affectedRows: item.affectedRowCount,
    focusedReviewVisible: focused.has(item),
    message: item.description,
    suggestedAction: issueHelp(item).whatToDo,
    reviewOnly: isReviewOnly(item.issueType),
    userDecision: item.acknowledged || input.acknowledgedIssueIds.has(item.id) ? 'Accepted / reviewed' : '',
  }));
  for (const { row, errors } of input.blocked) {
    out.push({
      severity: 'high', issueType: 'normal_import_validation', title: 'Blocked by normal ADK import validation', sheetName: row.sourceSheet,
      affectedRows: 1, focusedReviewVisible: true, message: `Row ${row.sourceRow} "${displayDescription(row)}": ${errors.map((e) => e.message).join(' ')}`,
      suggestedAction: 'Fix the source values or mapping so the normal importer accepts this active asset.', reviewOnly: false, userDecision: '',
    });
  }
  if (input.postTakeOn.length > 0) {
    const sheets = new Set(input.postTakeOn.map((row) => row.sourceSheet));
    const listed = input.postTakeOn
      .map((row) => `${displayDescription(row)} (purchased ${row.values.purchaseDate}, ${moneyText(row.values.cost)})`)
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
