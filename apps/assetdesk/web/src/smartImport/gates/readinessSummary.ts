// Where every staged row stands before download, counted for the review screen and the
// workbook's summary: active at take-on, disposed, structural, unresolved or waiting on
// the take-on date.
import { cellText, normaliseLabel } from '../../import/cellText.ts';
import { anomalyRowIds } from '../anomalies.ts';
import type { AnomalyDecision, DisposalPairOverride } from '../disposalDecisions.ts';
import { disposalTiming, hasUndeterminedDisposalTiming } from '../disposalTiming.ts';
import type { IssueGroup } from '../issueGroup.ts';
import { focusedItems, hiddenCount } from '../reviewModes.ts';
import { rowClass } from '../reviewStatus.ts';
import { rowDescription } from '../rowFacts.ts';
import type { RowType, StagedRow } from '../stagedRow.ts';
import { eligibilityGates, isTotalControlRow } from './eligibility.ts';
import {
  DUPLICATE_ITEM_TYPES, FINANCIAL_ITEM_TYPES, type GateAcknowledgement, type GateSeverity,
} from './gateItem.ts';

export type ReadinessCategory =
  | 'active_take_on' | 'fully_disposed' | 'heading_blank_total_control' | 'genuine_unresolved'
  | 'disposal_timing_undetermined';

export interface ReadinessOptions {
  rows: readonly StagedRow[];
  issueGroups: readonly IssueGroup[];
  sheetReviews: readonly { rowCount: number }[];
  disposalOverrides?: readonly DisposalPairOverride[];
  anomalyDecisions?: readonly AnomalyDecision[];
  issueAcknowledgements?: readonly GateAcknowledgement[];
  requireReviewedForExport?: boolean;
  allowedCustomClasses?: Iterable<string>;
  /** The rows the normal import would accept and reject, once the workbook is built. */
  rowsReadyForNormalImport?: number;
  rowsBlockedByNormalImport?: number;
  confirmedTakeOnDate?: string | null;
}

export interface ReadinessSummary {
  rowsScanned: number;
  assetRowsFound: number;
  activeTakeOnAssets: number;
  fullyDisposedOrScrapped: number;
  partialDisposalsRetained: number;
  blankRows: number;
  headingRows: number;
  totalControlRows: number;
  zeroValueRows: number;
  otherNonAssetRows: number;
  genuineUnresolved: number;
  timingUndetermined: number;
  rowsReadyForTemplate: number;
  rowsNeedingReview: number;
  rowsExcluded: number;
  disposalRows: number;
  /** The disposal rows split: rows of confirmed pairs, and the rest still open. */
  confirmedDisposalRows: number;
  unresolvedDisposalRows: number;
  anomalyRows: number;
  duplicateOrSplitWarnings: number;
  financialWarnings: number;
  depreciationWarnings: number;
  fullyDepreciatedBlankLife: number;
  /** Items Focused Review shows, items Comprehensive Review shows, and those only the latter shows. */
  focusedItems: number;
  comprehensiveItems: number;
  hiddenItems: number;
  itemsBySeverity: Record<GateSeverity, number>;
  normalImportAccepted: number;
  normalImportRejected: number;
  /** Each row's category, by row id. */
  categories: Record<string, ReadinessCategory>;
}

const HEADING_TYPES: ReadonlySet<RowType> = new Set(['class_heading', 'subheading', 'repeated_header']);
const OTHER_NON_ASSET_TYPES: ReadonlySet<RowType> = new Set(['note', 'summary', 'metadata']);
const DEPRECIATION_ITEM_TYPES: ReadonlySet<string> = new Set([
  'depreciation_terms', 'depreciation_interpretation', 'suspicious_useful_life', 'land_has_depreciation_terms',
]);

const FULLY_GONE_REASON = /\bfully (?:sold|disposed|scrapped)\b/i;
const DISPOSAL_WORDS = ['sold', 'scrap', 'scrapped', 'disposed', 'disposal'];

const small = (value: number | undefined) => value === undefined || Math.abs(value) <= 1;
const hasSmallBalances = (row: StagedRow) => small(row.values.cost) && small(row.values.carryingAmount);

function mentionsDisposal(row: StagedRow): boolean {
  const texts = [rowDescription(row), row.reviewReason, ...Object.values(row.rawRow).map(cellText)];
  return texts.some((text) => normaliseLabel(text).split(' ').some((word) => DISPOSAL_WORDS.includes(word)));
}

/** Sold or scrapped in full: nothing of the asset is left to carry. */
export function isFullyDisposed(row: StagedRow): boolean {
  if (row.disposalEvidence?.signals.includes('status_flag_full_disposal')) return true;
  if (FULLY_GONE_REASON.test(row.reviewReason)) return true;
  if (row.disposalEvidence?.band === 'high' && hasSmallBalances(row)) return true;
  // Excluded asset rows only: a heading such as "Disposals" is structural, not a disposed asset.
  const excludedAsset = row.rowType === 'asset' && row.status === 'excluded';
  return (row.rowType === 'zero_value_non_asset' || excludedAsset) && hasSmallBalances(row) && mentionsDisposal(row);
}

const isEngineTotal = isTotalControlRow;

const hasClass = (row: StagedRow) => (rowClass(row) ?? '').trim() !== '';

export function readinessSummary(options: ReadinessOptions): ReadinessSummary {
  const { rows, issueGroups } = options;
  const takeOn = options.confirmedTakeOnDate ?? null;
  const pairStatus = new Map((options.disposalOverrides ?? []).map((override) => [override.pairId, override.status]));
  const statusOfPair = (row: StagedRow) => pairStatus.get(row.possibleDisposalPairId ?? '') ?? 'unreviewed';
  const anomalies = anomalyRowIds(rows, options.anomalyDecisions ?? []);
  const gateOptions = {
    issueGroups, anomalyRowIds: anomalies, disposalOverrides: options.disposalOverrides,
    issueAcknowledgements: options.issueAcknowledgements, allowedCustomClasses: options.allowedCustomClasses,
    confirmedTakeOnDate: takeOn,
  };
  const gates = eligibilityGates({ ...gateOptions, requireReviewedForExport: options.requireReviewedForExport });
  const gatesWithoutReview = eligibilityGates({ ...gateOptions, requireReviewedForExport: false });

  function category(row: StagedRow): ReadinessCategory {
    if (isFullyDisposed(row)) return 'fully_disposed';
    if (row.rowType !== 'asset' || isEngineTotal(row)) return 'heading_blank_total_control';
    const inPair = row.possibleDisposalPairId !== undefined;
    if (inPair && statusOfPair(row) === 'confirmed_disposal') return 'fully_disposed';
    if (inPair && row.disposalPairRole === 'negative' && statusOfPair(row) !== 'not_disposal') return 'fully_disposed';
    if (anomalies.has(row.id)) return 'genuine_unresolved';
    if (hasUndeterminedDisposalTiming(row, takeOn)) return 'disposal_timing_undetermined';
    if (cellText(row.values.disposalDate) !== '' && disposalTiming(row, takeOn) === 'on_or_before') return 'fully_disposed';
    const ready = row.status === 'ready' && hasClass(row);
    const heldInPair = inPair && statusOfPair(row) !== 'not_disposal';
    if (gatesWithoutReview.eligibility(row).eligible
      || (ready && row.disposalEvidence?.band !== 'high' && row.disposalPairRole !== 'negative' && !heldInPair)
      || (ready && !row.needsReview)
      || (ready && row.disposalEvidence?.signals.includes('status_flag_partial_disposal'))) return 'active_take_on';
    return 'genuine_unresolved';
  }

  const categories: Record<string, ReadinessCategory> = {};
  for (const row of rows) categories[row.id] = category(row);
  const countRows = (test: (row: StagedRow) => boolean) => rows.reduce((n, row) => n + (test(row) ? 1 : 0), 0);
  const inCategory = (wanted: ReadinessCategory) => countRows((row) => categories[row.id] === wanted);
  const countItems = (types: ReadonlySet<string>) => issueGroups.filter((item) => types.has(item.issueType)).length;
  const itemsBySeverity: Record<GateSeverity, number> = { high: 0, medium: 0, low: 0, info: 0 };
  for (const item of issueGroups) itemsBySeverity[item.severity] += 1;
  const blankLifeRows = new Set(issueGroups.filter((item) => item.issueType === 'fully_depreciated_blank_life')
    .flatMap((item) => item.affectedRowIds));
  const eligibleRows = countRows((row) => gates.eligibility(row).eligible);
  const confirmedDisposalRows = countRows((row) => row.rowType === 'asset' && row.possibleDisposalPairId !== undefined
    && statusOfPair(row) === 'confirmed_disposal');
  const unresolvedDisposalRows = countRows((row) => row.rowType === 'asset' && (row.possibleDisposalPairId !== undefined
    ? statusOfPair(row) !== 'not_disposal' && statusOfPair(row) !== 'confirmed_disposal'
    : row.disposalEvidence?.band === 'high'));

  return {
    rowsScanned: options.sheetReviews.reduce((n, review) => n + review.rowCount, 0),
    assetRowsFound: countRows((row) => row.rowType === 'asset' || categories[row.id] === 'fully_disposed'),
    activeTakeOnAssets: inCategory('active_take_on'),
    fullyDisposedOrScrapped: inCategory('fully_disposed'),
    partialDisposalsRetained: countRows((row) => categories[row.id] === 'active_take_on'
      && row.disposalEvidence?.signals.includes('status_flag_partial_disposal') === true),
    blankRows: countRows((row) => row.rowType === 'blank'),
    headingRows: countRows((row) => HEADING_TYPES.has(row.rowType)),
    totalControlRows: countRows((row) => row.rowType === 'total' || (row.rowType === 'asset' && isEngineTotal(row))),
    zeroValueRows: countRows((row) => row.rowType === 'zero_value_non_asset'),
    otherNonAssetRows: countRows((row) => OTHER_NON_ASSET_TYPES.has(row.rowType)),
    genuineUnresolved: inCategory('genuine_unresolved'),
    timingUndetermined: inCategory('disposal_timing_undetermined'),
    rowsReadyForTemplate: options.rowsReadyForNormalImport ?? eligibleRows,
    rowsNeedingReview: countRows((row) => row.rowType === 'asset' && (row.status === 'needs_review' || row.status === 'unclassified')),
    rowsExcluded: countRows((row) => row.rowType === 'asset' && row.status === 'excluded'),
    disposalRows: confirmedDisposalRows + unresolvedDisposalRows,
    confirmedDisposalRows,
    unresolvedDisposalRows,
    anomalyRows: countRows((row) => anomalies.has(row.id)),
    duplicateOrSplitWarnings: countItems(DUPLICATE_ITEM_TYPES),
    financialWarnings: countItems(FINANCIAL_ITEM_TYPES),
    depreciationWarnings: countItems(DEPRECIATION_ITEM_TYPES),
    fullyDepreciatedBlankLife: blankLifeRows.size,
    focusedItems: focusedItems(issueGroups, 'focused').length,
    comprehensiveItems: issueGroups.length,
    hiddenItems: hiddenCount(issueGroups),
    itemsBySeverity,
    normalImportAccepted: options.rowsReadyForNormalImport ?? 0,
    normalImportRejected: options.rowsBlockedByNormalImport ?? 0,
    categories,
  };
}
