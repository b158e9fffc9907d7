// The export gates: whether a staged row may be written to its class sheet of the clean
// workbook, and if not, the first reason that holds it back.
import { cellText, normaliseLabel } from '../../import/cellText.ts';
import { isTotalRow } from '../../import/totalRows.ts';
import { isStandardClass } from '../classHeadings.ts';
import type { DisposalPairOverride } from '../disposalDecisions.ts';
import { isLaterDisposal } from '../disposalTiming.ts';
import { rowClass } from '../reviewStatus.ts';
import { rowDescription } from '../rowFacts.ts';
import type { StagedRow } from '../stagedRow.ts';
import {
  BLOCKING_ITEM_TYPES, type GateAcknowledgement, type GateItem, isAcknowledged, isDescriptionQualityItem,
  isInformational, isWarningItem, itemsByRow,
} from './gateItem.ts';

export type GateCode =
  | 'non_asset_row' | 'row_status' | 'disposal_pair_unresolved' | 'negative_disposal_row' | 'disposal_evidence'
  | 'anomaly_listed' | 'asset_class_required' | 'total_control_row' | 'invalid_description'
  | 'post_take_on_purchase' | 'blocking_issue' | 'review_required' | 'eligible';

/** The gate codes in the order they are tried. */
export const GATE_ORDER: readonly GateCode[] = [
  'non_asset_row', 'row_status', 'disposal_pair_unresolved', 'negative_disposal_row', 'disposal_evidence',
  'anomaly_listed', 'asset_class_required', 'total_control_row', 'invalid_description', 'post_take_on_purchase',
  'blocking_issue', 'review_required', 'eligible',
];

export interface Eligibility {
  eligible: boolean;
  gateCode: GateCode;
  reason: string;
  issueGroupIds: string[];
}

export interface EligibilityOptions {
  issueGroups: readonly GateItem[];
  anomalyRowIds?: Iterable<string>;
  disposalOverrides?: readonly DisposalPairOverride[];
  issueAcknowledgements?: readonly GateAcknowledgement[];
  requireReviewedForExport?: boolean;
  /** Custom class names the accountant created; any spelling that normalises the same is allowed. */
  allowedCustomClasses?: Iterable<string>;
  confirmedTakeOnDate?: string | null;
  /** Work out eligibility as if no row were purchased after its take-on date. */
  ignorePostTakeOnConflict?: boolean;
}

export const CLASS_REQUIRED_REASON = 'Choose and confirm an asset class before this row can be imported.';
export const ELIGIBLE_REASON = 'Will be written to its confirmed asset-class sheet.';

/** Descriptions that stand in for a missing asset name. */
const PLACEHOLDER_DESCRIPTIONS: ReadonlySet<string> = new Set([
  'no useful asset name', 'no asset name', 'no description', 'missing description', 'unknown asset', 'placeholder',
]);

const ISO_DATE = /^\d{4}-\d{2}-\d{2}$/;

/** The rule set worked out once for many rows. */
export interface EligibilityGates {
  eligibility(row: StagedRow): Eligibility;
}

const held = (gateCode: GateCode, reason: string, issueGroupIds: string[] = []): Eligibility =>
  ({ eligible: false, gateCode, reason, issueGroupIds });

export function isUsableDescription(description: string): boolean {
  const normalised = normaliseLabel(description);
  return normalised !== '' && !PLACEHOLDER_DESCRIPTIONS.has(normalised);
}

/** The row's own take-on date, else the confirmed one, when it is a "YYYY-MM-DD" date. */
export function takeOnDateOf(row: StagedRow, confirmedTakeOnDate: string | null | undefined): string | null {
  const date = cellText(row.values.takeOnDate) || cellText(confirmedTakeOnDate);
  return ISO_DATE.test(date) ? date : null;
}

/** A purchase date after the row's take-on date. */
export function isPurchasedAfterTakeOn(row: StagedRow, confirmedTakeOnDate: string | null | undefined): boolean {
  const takeOn = takeOnDateOf(row, confirmedTakeOnDate);
  const purchased = cellText(row.values.purchaseDate);
  return takeOn !== null && ISO_DATE.test(purchased) && purchased > takeOn;
}

/** The import engine's test for a total or control line, on the row's own values. */
export const isTotalControlRow = (row: StagedRow): boolean => isTotalRow({
  description: rowDescription(row), referenceCode: row.values.referenceCode ?? row.assetId ?? '',
  purchaseDate: row.values.purchaseDate ?? '', cost: row.values.cost ?? '',
});

export function eligibilityGates(options: EligibilityOptions): EligibilityGates {
  const coverage = itemsByRow(options.issueGroups);
  const anomalies = new Set(options.anomalyRowIds ?? []);
  const pairStatus = new Map((options.disposalOverrides ?? []).map((override) => [override.pairId, override.status]));
  const acknowledgements = options.issueAcknowledgements ?? [];
  const customClasses = new Set([...(options.allowedCustomClasses ?? [])].map(normaliseLabel));
  const takeOn = options.confirmedTakeOnDate ?? null;

  const hasAllowedClass = (className: string | null): boolean =>
    className !== null && className.trim() !== ''
    && (isStandardClass(className) || customClasses.has(normaliseLabel(className)));

  function eligibility(row: StagedRow): Eligibility {
    if (row.rowType !== 'asset') return held('non_asset_row', `Non-asset row (${row.rowType.replaceAll('_', ' ')}).`);
    if (row.status !== 'ready' && row.status !== 'needs_review') {
      if (row.status === 'unclassified') return held('row_status', CLASS_REQUIRED_REASON);
      const scanReason = row.excludedBy === 'scan' ? row.reviewReason.trim() : '';
      return held('row_status', scanReason || 'Excluded during review.');
    }
    if (row.possibleDisposalPairId !== undefined) {
      const status = pairStatus.get(row.possibleDisposalPairId) ?? 'unreviewed';
      if (status === 'confirmed_disposal') {
        return held('disposal_pair_unresolved', 'Confirmed disposal — not part of the active take-on register.');
      }
      if (status !== 'not_disposal') return held('disposal_pair_unresolved', 'Review this possible disposal pair before import.');
    }
    if (row.disposalPairRole === 'negative') {
      return held('negative_disposal_row', 'Negative disposal row — not an active asset at take-on.');
    }
    if (row.disposalEvidence?.band === 'high' && !isLaterDisposal(row, takeOn)) {
      return held('disposal_evidence', 'Disposal evidence must be resolved before this row can reach the active take-on template.');
    }
    if (anomalies.has(row.id)) return held('anomaly_listed', 'Moved to Smart Import Anomalies for separate review.');
    if (!hasAllowedClass(rowClass(row))) return held('asset_class_required', CLASS_REQUIRED_REASON);
    const description = rowDescription(row);
    if (isTotalControlRow(row)) return held('total_control_row', 'Total / control row — not an asset.');
    const covering = coverage.get(row.id) ?? [];
    if (!isUsableDescription(description) && !covering.some(isDescriptionQualityItem)) {
      return held('invalid_description', 'A usable asset description is required for import.');
    }
    if (!options.ignorePostTakeOnConflict && isPurchasedAfterTakeOn(row, takeOn)) {
      return held('post_take_on_purchase',
        'Purchased after the take-on date — capture this asset as an addition after the take-on import.');
    }
    const blocking = covering.filter((item) => BLOCKING_ITEM_TYPES.has(item.issueType)
      && !(item.issueType === 'duplicate_asset' && isAcknowledged(item, acknowledgements)));
    if (blocking.length > 0) {
      const ids = blocking.map((item) => item.id);
      if (blocking.every((item) => item.issueType === 'duplicate_asset')) {
        return held('blocking_issue', 'Acknowledge this duplicate group before these rows can be imported as separate assets.', ids);
      }
      return held('blocking_issue', blocking.map((item) => `Resolve “${item.title}” before this row can be imported.`).join(' '), ids);
    }
    if (options.requireReviewedForExport && !row.reviewedForExport) {
      const warningsOnly = covering.some(isWarningItem)
        && covering.every((item) => isWarningItem(item) || isInformational(item));
      if (!warningsOnly) {
        return held('review_required', 'Review this row before it can be written to the clean template.',
          covering.map((item) => item.id));
      }
    }
    return { eligible: true, gateCode: 'eligible', reason: ELIGIBLE_REASON, issueGroupIds: [] };
  }

  return { eligibility };
}

/** One row's eligibility; for many rows make the gates once with `eligibilityGates`. */
export function eligibility(row: StagedRow, options: EligibilityOptions): Eligibility {
  return eligibilityGates(options).eligibility(row);
}
