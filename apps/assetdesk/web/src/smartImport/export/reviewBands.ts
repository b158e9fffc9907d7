// The review divided into the "Must fix" band (rows that will not be written, and the
// items holding them) and the "Check" band (warnings that do not block), and the one
// sentence that tells the user how ready the clean template is.
import type { ImportSafety } from '../importSafety.ts';
import type { StagedRow } from '../stagedRow.ts';
import type { ReadinessSummary } from './readiness.ts';
import type { IssueGroupView } from './reviewInputs.ts';
import type { ReconciliationEntry } from './reconciliation.ts';

export interface MustFixRow {
  rowId: string;
  sourceSheet: string;
  sourceRow: number;
  description: string;
  reasonCode: string;
  reason: string;
  issueGroupIds: string[];
}

export interface ReasonGroup {
  key: string;
  sourceSheet: string;
  reasonCode: string;
  reason: string;
  rows: MustFixRow[];
}

export interface StructuralGroup {
  sourceSheet: string;
  rows: MustFixRow[];
}

export interface ReviewBands {
  individualRows: MustFixRow[];
  reasonGroups: ReasonGroup[];
  structuralGroups: StructuralGroup[];
  /** Rows of source class labels still awaiting a decision, counted apart. */
  pendingLabelRows: MustFixRow[];
  /** Must fix items, each keeping only its rows that are not written. */
  mustFixItems: IssueGroupView[];
  checkItems: IssueGroupView[];
}

export const BLANK_METADATA_SHEETS = 'Blank / metadata-only sheets';

const STRUCTURAL_TYPES = new Set(['blank', 'repeated_header', 'metadata', 'class_heading', 'subheading', 'zero_value_non_asset']);
const BLANK_OR_METADATA = new Set(['blank', 'metadata']);
const BLOCKING_TYPES = new Set(['depreciation_completion', 'unclassified_rows', 'disposal_evidence', 'duplicate_asset', 'transfer_movement', 'zero_value_rows']);
const CHECK_TYPES = new Set(['duplicate_asset', 'split_asset_candidate', 'description_quality', 'financial_reconciliation', 'financial_integrity', 'accdep_sign_convention']);

export interface BandsInput {
  rows: readonly StagedRow[];
  issueGroups: readonly IssueGroupView[];
  entries: readonly ReconciliationEntry[];
  acknowledgedIssueIds?: ReadonlySet<string>;
  /** Keys "{sheet}\u0000{label}" of source class labels without a decision. */
  pendingSourceLabels?: ReadonlySet<string>;
}

const labelKey = (row: StagedRow) => `${row.sourceSheet.trim().toLowerCase()}\u0000${(row.sourceClassLabel ?? '').trim().toLowerCase()}`;

export function reviewBands(input: BandsInput): ReviewBands {
  const rowsById = new Map(input.rows.map((row) => [row.id, row]));
  const acknowledged = (item: IssueGroupView) => item.acknowledged === true || (input.acknowledgedIssueIds?.has(item.id) ?? false);
  const itemsByRow = new Map<string, IssueGroupView[]>();
  for (const item of input.issueGroups) for (const id of item.affectedRowIds) itemsByRow.set(id, [...(itemsByRow.get(id) ?? []), item]);
  const written = new Set(input.entries.filter((e) => e.bucket === 'written').map((e) => e.rowId));
  const heldOnlyByDuplicates = (e: ReconciliationEntry) => {
    const holding = input.issueGroups.filter((item) => e.issueGroupIds.includes(item.id));
    return e.eligibilityGate === 'blocking_issue' && holding.length > 0 && holding.every((item) => item.issueType === 'duplicate_asset');
  };
  const mustFix = input.entries.filter((e) => e.bucket !== 'written' && !heldOnlyByDuplicates(e));
  const asRow = (e: ReconciliationEntry): MustFixRow => ({
    rowId: e.rowId, sourceSheet: e.sourceSheet, sourceRow: e.sourceRow, description: e.description, reasonCode: e.reasonCode,
    reason: e.eligibilityReason && e.eligibilityGate !== 'eligible' ? e.eligibilityReason : e.reason, issueGroupIds: e.issueGroupIds,
  });
  const pendingLabelRows: MustFixRow[] = [];
  const structuralBySheet = new Map<string, MustFixRow[]>();
  const grouped = new Map<string, ReasonGroup>();
  for (const e of mustFix) {
    const row = rowsById.get(e.rowId);
    const item = asRow(e);
    if (row?.sourceClassLabel && input.pendingSourceLabels?.has(labelKey(row))) {
      pendingLabelRows.push(item);
      continue;
    }
    if (row && STRUCTURAL_TYPES.has(row.rowType)) {
      structuralBySheet.set(e.sourceSheet, [...(structuralBySheet.get(e.sourceSheet) ?? []), item]);
      continue;
    }
    const key = `${e.sourceSheet}\u0000${item.reasonCode}\u0000${item.reason}`;
    const group = grouped.get(key) ?? { key, sourceSheet: e.sourceSheet, reasonCode: item.reasonCode, reason: item.reason, rows: [] };
    group.rows.push(item);
    grouped.set(key, group);
  }
  // Sheets holding nothing but blank and metadata rows merge into one group at the first one's place.
  const onlyBlank = [...structuralBySheet.keys()].filter((sheet) =>
    input.rows.filter((row) => row.sourceSheet === sheet).every((row) => BLANK_OR_METADATA.has(row.rowType)));
  const structuralGroups: StructuralGroup[] = [];
  for (const [sheet, rows] of structuralBySheet) {
    if (onlyBlank.length >= 2 && onlyBlank.includes(sheet)) {
      if (sheet === onlyBlank[0]) structuralGroups.push({ sourceSheet: BLANK_METADATA_SHEETS, rows: onlyBlank.flatMap((s) => structuralBySheet.get(s)!) });
      continue;
    }
    structuralGroups.push({ sourceSheet: sheet, rows });
  }
  const groups = [...grouped.values()];
  const mustFixItems: IssueGroupView[] = [];
  const checkItems: IssueGroupView[] = [];
  for (const item of input.issueGroups) {
    const check = CHECK_TYPES.has(item.issueType) || item.issueLevel === 'informational' || (acknowledged(item) && !BLOCKING_TYPES.has(item.issueType));
    const unwritten = item.affectedRowIds.filter((id) => !written.has(id));
    if (!check && unwritten.length > 0) mustFixItems.push({ ...item, affectedRowIds: unwritten, affectedRowCount: unwritten.length });
    else checkItems.push(item);
  }
  return {
    individualRows: groups.filter((g) => g.rows.length === 1).map((g) => g.rows[0]!),
    reasonGroups: groups.filter((g) => g.rows.length >= 2),
    structuralGroups,
    pendingLabelRows,
    mustFixItems,
    checkItems,
  };
}

/** The bands as the screen shows them: class decisions are taken in their own sections. */
export function screenBands(bands: ReviewBands, pendingLabelRowIds: ReadonlySet<string>): Pick<ReviewBands, 'mustFixItems' | 'checkItems'> {
  const inClassSections = (item: IssueGroupView) =>
    item.issueType === 'sheet_class_decision' || (item.issueType === 'unclassified_rows' && item.affectedRowIds.every((id) => pendingLabelRowIds.has(id)));
  return {
    mustFixItems: bands.mustFixItems.filter((item) => !inClassSections(item)),
    checkItems: bands.checkItems.filter((item) => item.issueType !== 'sheet_class_decision' && item.issueType !== 'unclassified_rows'),
  };
}

export function readinessSentence(summary: ReadinessSummary, safety: ImportSafety | null): string {
  if (safety && (safety.blockAutoImport || (safety.requireGuidedImport && safety.message))) return safety.message;
  if (summary.normalImportRejected > 0) return 'Some active assets would be rejected by the normal importer. Review the blocked rows before downloading.';
  if (summary.focusedItems > 0) return 'Review the focused items above before relying on the clean template.';
  if (summary.hiddenItems > 0) return 'Only optional/comprehensive review items remain hidden. They do not block the clean template.';
  return 'Focused Review is clear. You can download the clean template, but Comprehensive Review remains available for optional checks.';
}
