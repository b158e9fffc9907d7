// The review-only sheets for rows kept off the class sheets as disposals or anomalies,
// and for assets disposed after take-on that import as active assets.
import { anomalyReasonLabel, type AnomalyEntry } from '../anomalies.ts';
import type { DisposalPairView } from '../disposalPairView.ts';
import type { StagedRow } from '../stagedRow.ts';
import { rowClass } from '../reviewStatus.ts';
import { displayDescription } from './displayDescription.ts';
import { moneyText, type ReviewCell } from './reviewSheetLayout.ts';

export interface ReviewTable {
  headers: string[];
  widths: number[];
  rows: ReviewCell[][];
}

const PAIR_STATUS_LABELS: Record<DisposalPairView['status'], string> = {
  confirmed_disposal: 'Confirmed disposal',
  not_disposal: 'Not a disposal',
  unresolved: 'Unresolved - accountant review required',
  unreviewed: 'Unresolved - accountant review required',
};
const PAIR_ACTIONS: Record<DisposalPairView['status'], string> = {
  confirmed_disposal: 'Confirmed by user',
  not_disposal: 'Marked not a disposal',
  unresolved: 'Left unresolved by accountant - not imported as active assets',
  unreviewed: 'Review before import',
};

export function disposalsTable(pairs: readonly DisposalPairView[]): ReviewTable {
  return {
    headers: ['Disposal Status', 'Source Sheet', 'Positive Row', 'Negative Row', 'Asset Code', 'Positive Description', 'Negative Description', 'Positive Cost',
      'Negative Cost', 'Net Cost Effect', 'Positive Acc Dep', 'Negative Acc Dep', 'Net Acc Dep Effect', 'Match Confidence', 'Match Reason', 'User Action'],
    widths: [22, 24, 14, 14, 18, 38, 38, 16, 16, 18, 18, 18, 18, 18, 48, 24],
    rows: pairs.map((p) => [
      PAIR_STATUS_LABELS[p.status], p.sourceSheet, p.positiveRow.sourceRow, p.negativeRow.sourceRow, p.assetCode || null, p.positiveDescription || null, p.negativeDescription || null,
      moneyText(p.positiveCost), moneyText(p.negativeCost), moneyText(p.netCostEffect), moneyText(p.positiveAccDep), moneyText(p.negativeAccDep),
      moneyText(p.netAccDepEffect), p.confidence, p.matchReasons.join('; '), PAIR_ACTIONS[p.status],
    ]),
  };
}

export function disposalRowsTable(rows: readonly StagedRow[]): ReviewTable {
  return {
    headers: ['Disposal Status', 'Source Sheet', 'Source Row', 'Asset Code', 'Description', 'Cost', 'Acc Dep at Take-on', 'Disposal Date', 'Evidence', 'Why Flagged', 'Suggested Action'],
    widths: [22, 18, 10, 16, 34, 16, 18, 14, 12, 46, 30],
    rows: rows.map((row) => [
      'Unresolved - accountant review required', row.sourceSheet, row.sourceRow, row.values.referenceCode ?? null, displayDescription(row),
      moneyText(row.values.cost), moneyText(row.values.accDepreciationAtTakeOn), row.values.disposalDate ?? null, row.disposalEvidence?.band ?? null,
      row.disposalEvidence?.reasons.join('; ') ?? null,
      row.values.disposalDate ? 'Review before import' : 'Disposal evidence with no date — confirm whether this asset was held at the take-on date',
    ]),
  };
}

export function laterDisposalsTable(rows: readonly StagedRow[]): ReviewTable {
  return {
    headers: ['Source Sheet', 'Source Row', 'Asset Code', 'Description', 'Asset Class', 'Disposal Date', 'Cost', 'Disposal Proceeds', 'Status'],
    widths: [18, 10, 16, 36, 26, 14, 16, 18, 44],
    rows: rows.map((row) => [
      row.sourceSheet, row.sourceRow, row.values.referenceCode ?? null, displayDescription(row), rowClass(row), row.values.disposalDate ?? null,
      moneyText(row.values.cost), moneyText(row.values.disposalProceeds), 'Imported as an active asset — capture this disposal in Tolvar after import',
    ]),
  };
}

export function anomaliesTable(anomalies: readonly AnomalyEntry[]): ReviewTable {
  return {
    headers: ['Import Status', 'Reason', 'Source Sheet', 'Source Row', 'Detected Class', 'Description', 'Asset Code', 'Purchase Date', 'Cost', 'Acc Dep',
      'Carrying Amount / NBV', 'Confidence', 'Suggested Action', 'Moved By', 'Note'],
    widths: [34, 32, 24, 12, 24, 45, 16, 14, 16, 16, 18, 12, 55, 20, 55],
    rows: anomalies.map((a) => [
      'Not for import - accountant review required', anomalyReasonLabel(a.reason), a.sourceSheet, a.sourceRow, a.detectedClass ?? null, a.description || null,
      a.assetCode || null, a.purchaseDate ?? null, moneyText(a.cost), moneyText(a.accumulatedDepreciation), moneyText(a.carryingAmount), a.confidence,
      a.suggestedAction, a.decision, a.note || null,
    ]),
  };
}
