// Every staged row accounted for once: written to its class sheet, blocked by the normal
// import, or held back with a named reason. The class reconciliation totals what each
// class sheet holds and lists the rows held back by reason.
import type { FieldMessage } from '../../import/stagedRow.ts';
import type { StagedRow } from '../stagedRow.ts';
import type { DisposalPairStatus } from './decisionViews.ts';
import { hasUndeterminedDisposalTiming, isLaterDisposal } from '../disposalTiming.ts';
import { isTotalControlRow, type Eligibility } from '../gates/eligibility.ts';
import { isFullyDisposed } from '../gates/readinessSummary.ts';
import { displayDescription } from './displayDescription.ts';
import { roundToCents } from '@tolvar/web/money.ts';

export type Bucket = 'written' | 'blocked' | 'undetermined' | 'excluded_named' | 'excluded_non_asset';

export type ReasonCode =
  | 'written_to_class_sheet' | 'import_validation_blocked' | 'disposal_timing_undetermined' | 'post_take_on_purchase'
  | 'disposal' | 'non_asset_row' | 'total_control_row' | 'anomaly_listed' | 'contra_reconciling' | 'scan_excluded'
  | 'user_excluded' | 'needs_review';

export interface ReconciliationEntry {
  rowId: string;
  sourceSheet: string;
  sourceRow: number;
  referenceCode?: string;
  description: string;
  cost?: number;
  accumulatedDepreciation?: number;
  purchaseDate?: string;
  reviewReason: string;
  eligibilityGate: string;
  eligibilityReason: string;
  issueGroupIds: string[];
  relatedIssueGroupIds: string[];
  bucket: Bucket;
  reasonCode: ReasonCode;
  reason: string;
  validationErrors: FieldMessage[];
}

export interface Reconciliation {
  sourceRowsStaged: number;
  sourceAssetRows: number;
  sourceAssetCost: number;
  writtenRows: number;
  writtenCost: number;
  balanced: boolean;
  unaccountedRowIds: string[];
  entries: ReconciliationEntry[];
}

export interface RowFacts {
  eligibility: Eligibility;
  /** The class the row was written under, when written. */
  writtenClass?: string;
  validationErrors?: FieldMessage[];
  postTakeOn: boolean;
  anomaly: boolean;
  /** The reason of a lone contra held back as a reconciling item. */
  contraReason?: string;
  pairStatus?: DisposalPairStatus;
  relatedIssueGroupIds: string[];
}

export interface EntryContext {
  confirmedTakeOnDate?: string;
}

const isNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);

function fate(row: StagedRow, facts: RowFacts, context: EntryContext): [Bucket, ReasonCode, string] {
  const confirmed = context.confirmedTakeOnDate;
  if (facts.writtenClass !== undefined) return ['written', 'written_to_class_sheet', `Written to the ${facts.writtenClass} sheet.`];
  if (facts.validationErrors) return ['blocked', 'import_validation_blocked', facts.validationErrors.map((e) => e.message).join(' ')];
  if (hasUndeterminedDisposalTiming(row, confirmed)) {
    return ['undetermined', 'disposal_timing_undetermined', 'Disposal timing undetermined — no take-on date is confirmed yet, so Tolvar cannot tell whether this asset was still held at the take-on date. Confirm the take-on date and it will resolve either way. Nothing is excluded or blocked by this.'];
  }
  if (facts.postTakeOn) {
    const takeOn = row.values.takeOnDate || confirmed || '';
    return ['excluded_named', 'post_take_on_purchase', `Purchased ${row.values.purchaseDate}, after the take-on date ${takeOn}. The import is a snapshot at the take-on date; capture this asset as an addition in the register.`];
  }
  const later = isLaterDisposal(row, confirmed);
  if (isFullyDisposed(row) && !later) return ['excluded_named', 'disposal', 'Fully disposed / scrapped before the take-on date — see the Smart Import Disposals sheet.'];
  if (row.rowType !== 'asset') return ['excluded_non_asset', 'non_asset_row', `Non-asset row (${row.rowType.replace(/_/g, ' ')}).`];
  if (isTotalControlRow(row)) return ['excluded_non_asset', 'total_control_row', 'Total / control row — not an asset.'];
  if (facts.anomaly) return ['excluded_named', 'anomaly_listed', 'Listed on the Smart Import Anomalies sheet — accountant review required.'];
  if (facts.contraReason !== undefined) return ['excluded_named', 'contra_reconciling', facts.contraReason];
  const inPair = !!row.possibleDisposalPairId && facts.pairStatus !== 'not_disposal';
  if (inPair || row.disposalPairRole === 'negative' || (row.disposalEvidence?.band === 'high' && !later)) {
    return ['excluded_named', 'disposal', row.values.disposalDate
      ? 'Disposed on or before the take-on date — recorded on the Smart Import Disposals sheet.'
      : 'Disposal evidence with no date — confirm whether the asset was held at the take-on date. Recorded on the Smart Import Disposal Rows sheet.'];
  }
  if (row.status === 'excluded') {
    return row.excludedBy === 'scan' && row.reviewReason
      ? ['excluded_named', 'scan_excluded', row.reviewReason]
      : ['excluded_named', 'user_excluded', 'Excluded during review.'];
  }
  return ['excluded_named', 'needs_review', 'In the Needs Review table — not exported until resolved.'];
}

export function reconciliationEntry(row: StagedRow, facts: RowFacts, context: EntryContext): ReconciliationEntry {
  const [bucket, reasonCode, reason] = fate(row, facts, context);
  const structural = bucket === 'excluded_non_asset';
  return {
    rowId: row.id,
    sourceSheet: row.sourceSheet,
    sourceRow: row.sourceRow,
    ...(row.values.referenceCode ? { referenceCode: row.values.referenceCode } : {}),
    description: displayDescription(row),
    ...(!structural && isNumber(row.values.cost) ? { cost: row.values.cost } : {}),
    ...(!structural && isNumber(row.values.accDepreciationAtTakeOn) ? { accumulatedDepreciation: row.values.accDepreciationAtTakeOn } : {}),
    ...(row.values.purchaseDate ? { purchaseDate: row.values.purchaseDate } : {}),
    reviewReason: row.reviewReason || row.mappingWarnings.join(' '),
    eligibilityGate: facts.validationErrors && bucket === 'blocked' ? 'normal_import_validation' : facts.eligibility.gateCode,
    eligibilityReason: facts.eligibility.reason,
    issueGroupIds: facts.eligibility.issueGroupIds,
    relatedIssueGroupIds: facts.relatedIssueGroupIds,
    bucket,
    reasonCode,
    reason,
    validationErrors: facts.validationErrors ?? [],
  };
}

const costOf = (entries: readonly ReconciliationEntry[]) => roundToCents(entries.reduce((sum, e) => sum + (e.cost ?? 0), 0));

/** Balanced when every row has exactly one entry and the written entries are the rows on class sheets. */
export function reconcile(rows: readonly StagedRow[], entries: ReconciliationEntry[], rowIdsOnClassSheets: readonly string[]): Reconciliation {
  const seen = new Map<string, number>();
  for (const entry of entries) seen.set(entry.rowId, (seen.get(entry.rowId) ?? 0) + 1);
  const unaccounted = [...new Set(rows.filter((row) => seen.get(row.id) !== 1).map((row) => row.id))];
  const written = entries.filter((e) => e.bucket === 'written');
  const placed = new Set(rowIdsOnClassSheets);
  const writtenMatches = written.length === placed.size && written.every((e) => placed.has(e.rowId));
  const assets = entries.filter((e) => e.bucket !== 'excluded_non_asset');
  return {
    sourceRowsStaged: rows.length,
    sourceAssetRows: assets.length,
    sourceAssetCost: costOf(assets),
    writtenRows: written.length,
    writtenCost: costOf(written),
    balanced: unaccounted.length === 0 && entries.length === rows.length && writtenMatches,
    unaccountedRowIds: unaccounted,
    entries,
  };
}

export interface ClassReconciliationLine {
  label: string;
  assets: number;
  totalCost: number | null;
  totalAccumulatedDepreciation: number | null;
  totalCarryingAmount: number | null;
  note: string;
}

export interface ClassSheetRows {
  className: string;
  rows: ReadonlyArray<{ cost: unknown; accumulatedDepreciation: unknown; carryingAmount: unknown }>;
}

const REASON_LABELS: Record<Exclude<ReasonCode, 'written_to_class_sheet'>, string> = {
  import_validation_blocked: 'Blocked by normal ADK import validation',
  disposal_timing_undetermined: 'Undetermined — disposal timing awaits the confirmed take-on date',
  post_take_on_purchase: 'Excluded — purchased after the take-on date ({date})',
  disposal: 'Disposals — see the Smart Import disposal review sheets',
  non_asset_row: 'Excluded structural non-asset rows',
  total_control_row: 'Excluded total/control rows',
  anomaly_listed: 'Anomalies — see Smart Import Anomalies',
  user_excluded: 'Excluded during review',
  scan_excluded: 'Held back by the scan — reason shown per row',
  contra_reconciling: 'Reconciling items — contra lines the source totals include',
  needs_review: 'Unresolved review rows',
};

const line = (label: string, assets: number, cost: number | null, acc: number | null, carrying: number | null, note = ''): ClassReconciliationLine => ({
  label, assets, totalCost: cost, totalAccumulatedDepreciation: acc, totalCarryingAmount: carrying, note,
});

export function classReconciliation(sheets: readonly ClassSheetRows[], reconciliation: Reconciliation, takeOnDate?: string): ClassReconciliationLine[] {
  const lines: ClassReconciliationLine[] = [];
  let cost = 0;
  let acc = 0;
  let carrying = 0;
  let assets = 0;
  let incomplete = 0;
  let incompleteCost = 0;
  for (const sheet of sheets) {
    let c = 0;
    let a = 0;
    let v = 0;
    for (const row of sheet.rows) {
      if (isNumber(row.cost) && isNumber(row.accumulatedDepreciation) && isNumber(row.carryingAmount)) {
        c += row.cost;
        a += row.accumulatedDepreciation;
        v += row.carryingAmount;
      } else {
        incomplete++;
        incompleteCost += isNumber(row.cost) ? row.cost : 0;
      }
    }
    lines.push(line(sheet.className, sheet.rows.length, roundToCents(c), roundToCents(a), roundToCents(v)));
    cost += c;
    acc += a;
    carrying += v;
    assets += sheet.rows.length;
  }
  lines.push(line('TOTAL (all classes)', assets, roundToCents(cost), roundToCents(acc), roundToCents(carrying)));
  if (incomplete > 0) {
    lines.push(line('Rows with incomplete take-on balances', incomplete, roundToCents(incompleteCost), null, null,
      'Excluded from the money totals so Cost − Acc Dep = Carrying remains a valid check; missing balances are not treated as nil.'));
  }
  lines.push(line('Source asset rows (captured before writing)', reconciliation.sourceAssetRows, reconciliation.sourceAssetCost, null, null));
  lines.push(line('Written to class sheets', reconciliation.writtenRows, reconciliation.writtenCost, null, null));
  for (const code of Object.keys(REASON_LABELS) as Array<keyof typeof REASON_LABELS>) {
    const held = reconciliation.entries.filter((e) => e.reasonCode === code);
    if (held.length === 0) continue;
    lines.push(line(REASON_LABELS[code].replace('{date}', takeOnDate ?? 'not confirmed'), held.length, costOf(held), null, null));
  }
  lines.push(reconciliation.balanced
    ? line('Unaccounted source rows', reconciliation.unaccountedRowIds.length, null, null, null)
    : line('Unaccounted source rows', reconciliation.unaccountedRowIds.length, null, null, null, 'RECONCILIATION FAILURE — source rows are not accounted for. Do not import this template.'));
  return lines;
}
