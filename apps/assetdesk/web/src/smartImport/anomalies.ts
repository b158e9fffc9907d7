// Rows that are neither assets owned at take-on nor disposals: transfers,
// reclassifications, journals and corrections, negative lines that reverse nothing,
// and rows the accountant moved off the active import. They are listed, never imported.
import { normaliseLabel } from '../import/cellText.ts';
import { ANOMALY_REASON_LABELS, type AnomalyDecision, type AnomalyReason } from './disposalDecisions.ts';
import {
  costTolerance, hasHighDisposalEvidence, inDisposalPair, isActiveAsset, rowDescription, rowReference, wordSimilarity, wordsOf,
} from './rowFacts.ts';
import type { StagedRow } from './stagedRow.ts';

export interface AnomalyEntry {
  rowId: string;
  sourceWorkbook: string;
  sourceSheet: string;
  sourceRow: number;
  detectedClass: string | null;
  description: string;
  assetCode: string;
  purchaseDate?: string;
  cost?: number;
  accumulatedDepreciation?: number;
  carryingAmount?: number;
  reason: AnomalyReason;
  confidence: 'high' | 'medium' | 'low';
  suggestedAction: string;
  decision: 'Detected by Tolvar' | 'Moved by accountant';
  note: string;
}

export { ANOMALY_REASON_LABELS };

export function anomalyReasonLabel(reason: AnomalyReason): string {
  return ANOMALY_REASON_LABELS[reason];
}

/** Movement wording, tried in order on the normalised description; the first that matches names it. */
const MOVEMENT_WORDING: readonly (readonly [RegExp, string])[] = [
  [/\btransferred\b/, 'transferred'],
  [/\btransfers?\b(?: of\b)?.*\b(?:to|from)\b/, 'transfer to/from'],
  [/\breclass/, 'reclassification'],
  [/\bmoved (?:to|from)\b/, 'moved to/from'],
  [/\b(?:journal|journals|journaled)\b/, 'journal'],
  [/\bcorrections?\b/, 'correction'],
  [/\b(?:allocated|allocation) to\b/, 'allocated to'],
  [/\b(?:written|write) back\b/, 'written back'],
];

/** The label of the movement wording in a description ("transfer to/from", "journal", ...), or null. */
export function movementWording(description: string): string | null {
  const text = normaliseLabel(description);
  for (const [pattern, label] of MOVEMENT_WORDING) if (pattern.test(text)) return label;
  return null;
}

const MATCHED_ACTION = 'Both sides of this movement were matched and kept out of the clean class sheets. Confirm the movement in the register.';
const UNMATCHED_ACTION = 'Confirm what this movement represents and process it manually. It was not imported as an active asset.';
const NEGATIVE_ACTION = 'A negative cost cannot import as an active asset. Confirm whether this is a disposal, transfer, or correction.';
const NEGATIVE_NOTE = 'Negative cost with no matching positive row and no confirmed disposal evidence.';

const MOVED_ACTIONS: Partial<Record<AnomalyReason, string>> = {
  zero_value_blank_row: 'Confirm this row carries no asset, or complete it in the source register and re-scan.',
  missing_purchase_date_moved: 'Add the purchase date in the source register and re-scan, or take the asset on manually.',
  financial_values_unresolved: 'Resolve the inconsistent financial values in the source register before importing.',
};
const MOVED_ACTION = 'Review this row and process it manually if required.';

/** Same size, opposite sign, within the duplicate cost tolerance. */
function opposite(a: number, b: number): boolean {
  return a !== 0 && b !== 0 && Math.sign(a) !== Math.sign(b) && Math.abs(Math.abs(a) - Math.abs(b)) <= costTolerance(a, b);
}

function entry(
  row: StagedRow, reason: AnomalyReason, confidence: AnomalyEntry['confidence'], suggestedAction: string,
  decision: AnomalyEntry['decision'], note: string,
): AnomalyEntry {
  const anomaly: AnomalyEntry = {
    rowId: row.id,
    sourceWorkbook: row.sourceWorkbook,
    sourceSheet: row.sourceSheet,
    sourceRow: row.sourceRow,
    detectedClass: row.detectedClass,
    description: rowDescription(row),
    assetCode: rowReference(row),
    reason,
    confidence,
    suggestedAction,
    decision,
    note,
  };
  if (row.values.purchaseDate !== undefined) anomaly.purchaseDate = row.values.purchaseDate;
  if (row.values.cost !== undefined) anomaly.cost = row.values.cost;
  if (row.values.accDepreciationAtTakeOn !== undefined) anomaly.accumulatedDepreciation = row.values.accDepreciationAtTakeOn;
  if (row.values.carryingAmount !== undefined) anomaly.carryingAmount = row.values.carryingAmount;
  return anomaly;
}

function detectedAnomalies(rows: readonly StagedRow[]): AnomalyEntry[] {
  const candidates = rows.filter((row) => isActiveAsset(row) && !inDisposalPair(row) && !hasHighDisposalEvidence(row));
  const worded = candidates
    .map((row) => ({ row, label: movementWording(rowDescription(row)), words: wordsOf(rowDescription(row)), reference: normaliseLabel(rowReference(row)) }))
    .filter((item) => item.label !== null);
  const wordedIds = new Set(worded.map((item) => item.row.id));
  const found: AnomalyEntry[] = [];
  for (const item of worded) {
    const cost = item.row.values.cost ?? 0;
    const other = worded.find((side) => side !== item && opposite(cost, side.row.values.cost ?? 0)
      && ((item.reference !== '' && item.reference === side.reference) || wordSimilarity(item.words, side.words) >= 0.45));
    found.push(other
      ? entry(item.row, 'transfer_or_reclassification', 'high', MATCHED_ACTION, 'Detected by Tolvar',
        `Wording: "${item.label}". Matched opposite-sign row ${other.row.sourceRow} on ${other.row.sourceSheet}.`)
      : entry(item.row, 'transfer_or_reclassification', cost < 0 ? 'medium' : 'low', UNMATCHED_ACTION, 'Detected by Tolvar',
        `Wording: "${item.label}". No confident matching other side was found.`));
  }
  for (const row of candidates) {
    if (!wordedIds.has(row.id) && (row.values.cost ?? 0) < 0) {
      found.push(entry(row, 'unmatched_negative_movement', 'medium', NEGATIVE_ACTION, 'Detected by Tolvar', NEGATIVE_NOTE));
    }
  }
  return found;
}

const bySheetThenRow = (a: AnomalyEntry, b: AnomalyEntry) =>
  (a.sourceSheet < b.sourceSheet ? -1 : a.sourceSheet > b.sourceSheet ? 1 : 0) || a.sourceRow - b.sourceRow;

/**
 * The anomaly list: the movements and unmatched negative lines found among the active
 * asset rows, then each row the accountant moved there (the first decision on a row
 * counts), sorted by sheet and row.
 */
export function anomalies(rows: readonly StagedRow[], decisions: readonly AnomalyDecision[]): AnomalyEntry[] {
  const list = detectedAnomalies(rows);
  const listed = new Set(list.map((item) => item.rowId));
  const byId = new Map(rows.map((row) => [row.id, row]));
  for (const decision of decisions) {
    const row = byId.get(decision.rowId);
    if (!row || listed.has(row.id)) continue;
    listed.add(row.id);
    list.push(entry(row, decision.reason, 'high', MOVED_ACTIONS[decision.reason] ?? MOVED_ACTION, 'Moved by accountant', decision.note));
  }
  return list.sort(bySheetThenRow);
}

/** The ids of the rows on the anomaly list; none of them may reach a class sheet. */
export function anomalyRowIds(rows: readonly StagedRow[], decisions: readonly AnomalyDecision[]): Set<string> {
  return new Set(anomalies(rows, decisions).map((item) => item.rowId));
}

/** Active asset rows with no cost and no accumulated depreciation (nor a carrying amount, when the row has one). */
export function zeroValueRows(rows: readonly StagedRow[]): StagedRow[] {
  const nil = (value: number | undefined) => value === undefined || value === 0;
  return rows.filter((row) => isActiveAsset(row)
    && nil(row.values.cost) && nil(row.values.accDepreciationAtTakeOn) && nil(row.values.carryingAmount));
}
