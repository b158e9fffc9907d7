// Whether a staged row may be written to its class sheet of the clean workbook: the
// export gates, tried in order, the first that applies giving the row's code and
// reason. Also the disposal facts the gates and the reconciliation share.
import { classDefinition } from '../../model/assetClasses.ts';
import { isTotalRow } from '../../import/totalRows.ts';
import { hasUndeterminedDisposalTiming, isLaterDisposal } from '../disposalTiming.ts';
import type { StagedRow } from '../stagedRow.ts';
import type { DisposalPairStatus } from './decisionViews.ts';
import type { IssueGroupView } from './reviewInputs.ts';

export type GateCode =
  | 'non_asset_row' | 'row_status' | 'disposal_pair_unresolved' | 'negative_disposal_row' | 'disposal_evidence'
  | 'anomaly_listed' | 'asset_class_required' | 'total_control_row' | 'invalid_description' | 'post_take_on_purchase'
  | 'blocking_issue' | 'review_required' | 'eligible';

export interface Eligibility {
  eligible: boolean;
  gateCode: GateCode;
  reason: string;
  issueGroupIds: string[];
}

export interface GateContext {
  /** The review items covering each row, by row id. */
  issuesByRow: ReadonlyMap<string, readonly IssueGroupView[]>;
  anomalyRowIds: ReadonlySet<string>;
  /** The user's status of each disposal pair, by pair id. */
  pairStatus: ReadonlyMap<string, DisposalPairStatus>;
  acknowledgedIssueIds: ReadonlySet<string>;
  requireReviewedForExport: boolean;
  allowedCustomClasses: ReadonlySet<string>;
  confirmedTakeOnDate?: string;
  ignorePostTakeOnConflict?: boolean;
  /** Counts unacknowledged duplicate items as acknowledged. */
  ignoreDuplicateItems?: boolean;
}

const BLOCKING_TYPES = new Set([
  'depreciation_completion', 'unclassified_rows', 'disposal_evidence', 'duplicate_asset', 'transfer_movement', 'zero_value_rows',
]);
const DUPLICATE_TYPES = new Set(['duplicate_asset', 'split_asset_candidate']);
const FINANCIAL_TYPES = new Set(['financial_reconciliation', 'financial_integrity', 'accdep_sign_convention']);
const PLACEHOLDER_DESCRIPTION = /^(?:no useful asset name|no asset name|no description|missing description|unknown asset|placeholder)$/;

export function issuesByRow(issueGroups: readonly IssueGroupView[]): Map<string, IssueGroupView[]> {
  const byRow = new Map<string, IssueGroupView[]>();
  for (const group of issueGroups) {
    for (const rowId of group.affectedRowIds) {
      const list = byRow.get(rowId);
      if (list) list.push(group);
      else byRow.set(rowId, [group]);
    }
  }
  return byRow;
}

/** The class the row is written under: the user's or suggested class, else the detected one. */
export const exportClass = (row: StagedRow): string | null => row.suggestedClass ?? row.detectedClass ?? null;

export const isStandardClass = (name: string | null | undefined): boolean => !!name && classDefinition(name) !== undefined;

/** The row's description, else the label above it, else its asset id. */
export function rowDescription(row: StagedRow): string {
  return row.values.description?.trim() || row.assetDescription?.trim() || row.adjacentLabel?.trim() || row.assetId?.trim() || '';
}

/** The row's own take-on date, else the confirmed one. */
export const takeOnDateOf = (row: StagedRow, confirmed?: string): string | undefined => row.values.takeOnDate || confirmed || undefined;

const isIsoDate = (text: string | undefined): text is string => !!text && /^\d{4}-\d{2}-\d{2}$/.test(text);

export { isLaterDisposal };
export const hasUndeterminedTiming = hasUndeterminedDisposalTiming;

export function isPurchasedAfterTakeOn(row: StagedRow, confirmed?: string): boolean {
  const takeOn = takeOnDateOf(row, confirmed);
  return isIsoDate(row.values.purchaseDate) && isIsoDate(takeOn) && row.values.purchaseDate > takeOn;
}

const DISPOSAL_WORDS = /\b(?:sold|scrap|scrapped|disposed|disposal)\b/i;
const small = (value: number | undefined) => value === undefined || Math.abs(value) <= 1;

/** Sold or scrapped in full before take-on: nothing of the asset was held at the take-on date. */
export function isFullyDisposed(row: StagedRow): boolean {
  const text = [row.reviewReason, ...row.mappingWarnings].join(' ');
  if (/\bfully\s+(?:sold|disposed|scrapped)\b/i.test(text)) return true;
  const { cost, carryingAmount } = row.values;
  if (row.disposalEvidence?.band === 'high' && small(cost) && small(carryingAmount)) return true;
  const quiet = row.rowType === 'zero_value_non_asset' || row.status === 'excluded';
  return quiet && small(cost) && small(carryingAmount) && small(row.values.accDepreciationAtTakeOn)
    && DISPOSAL_WORDS.test([rowDescription(row), text].join(' '));
}

export const isTotal = (row: StagedRow): boolean =>
  isTotalRow({ description: rowDescription(row), referenceCode: row.values.referenceCode, purchaseDate: row.values.purchaseDate, cost: row.values.cost });

const gate = (gateCode: GateCode, reason: string, issueGroupIds: string[] = []): Eligibility => ({
  eligible: gateCode === 'eligible', gateCode, reason, issueGroupIds,
});

function blockingItems(items: readonly IssueGroupView[], context: GateContext): IssueGroupView[] {
  return items.filter((item) => {
    if (!BLOCKING_TYPES.has(item.issueType)) return false;
    if (item.issueType !== 'duplicate_asset') return true;
    return !(item.acknowledged || context.acknowledgedIssueIds.has(item.id) || context.ignoreDuplicateItems);
  });
}

function reviewWaived(items: readonly IssueGroupView[]): boolean {
  const kind = (item: IssueGroupView) =>
    item.issueType === 'description_quality' || FINANCIAL_TYPES.has(item.issueType) || DUPLICATE_TYPES.has(item.issueType);
  return items.some(kind) && items.every((item) => kind(item) || item.issueLevel === 'informational');
}

export function eligibility(row: StagedRow, context: GateContext): Eligibility {
  if (row.rowType !== 'asset') return gate('non_asset_row', `Non-asset row (${row.rowType.replace(/_/g, ' ')}).`);
  if (row.status !== 'ready' && row.status !== 'needs_review') {
    if (row.status === 'unclassified') return gate('row_status', 'Choose and confirm an asset class before this row can be imported.');
    return gate('row_status', row.excludedBy === 'scan' && row.reviewReason ? row.reviewReason : 'Excluded during review.');
  }
  const pairStatus = row.possibleDisposalPairId ? context.pairStatus.get(row.possibleDisposalPairId) ?? 'unreviewed' : undefined;
  if (pairStatus && pairStatus !== 'not_disposal') {
    return gate(
      'disposal_pair_unresolved',
      pairStatus === 'confirmed_disposal' ? 'Confirmed disposal — not part of the active take-on register.' : 'Review this possible disposal pair before import.',
    );
  }
  if (row.disposalPairRole === 'negative') return gate('negative_disposal_row', 'Negative disposal row — not an active asset at take-on.');
  if (row.disposalEvidence?.band === 'high' && !isLaterDisposal(row, context.confirmedTakeOnDate)) {
    return gate('disposal_evidence', 'Disposal evidence must be resolved before this row can reach the active take-on template.');
  }
  if (context.anomalyRowIds.has(row.id)) return gate('anomaly_listed', 'Moved to Smart Import Anomalies for separate review.');
  const className = exportClass(row);
  if (!className || !(isStandardClass(className) || context.allowedCustomClasses.has(className))) {
    return gate('asset_class_required', 'Choose and confirm an asset class before this row can be imported.');
  }
  if (isTotal(row)) return gate('total_control_row', 'Total / control row — not an asset.');
  const items = context.issuesByRow.get(row.id) ?? [];
  const description = rowDescription(row).toLowerCase().replace(/\s+/g, ' ');
  if ((description === '' || PLACEHOLDER_DESCRIPTION.test(description)) && !items.some((item) => item.issueType === 'description_quality')) {
    return gate('invalid_description', 'A usable asset description is required for import.');
  }
  if (!context.ignorePostTakeOnConflict && isPurchasedAfterTakeOn(row, context.confirmedTakeOnDate)) {
    return gate('post_take_on_purchase', 'Purchased after the take-on date — capture this asset as an addition after the take-on import.');
  }
  const blocking = blockingItems(items, context);
  if (blocking.length > 0) {
    const reason = blocking.every((item) => item.issueType === 'duplicate_asset')
      ? 'Acknowledge this duplicate group before these rows can be imported as separate assets.'
      : blocking.map((item) => `Resolve “${item.title}” before this row can be imported.`).join(' ');
    return gate('blocking_issue', reason, blocking.map((item) => item.id));
  }
  if (context.requireReviewedForExport && !row.reviewedForExport && !reviewWaived(items)) {
    return gate('review_required', 'Review this row before it can be written to the clean template.');
  }
  return gate('eligible', 'Will be written to its confirmed asset-class sheet.');
}
