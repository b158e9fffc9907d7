// The two review bands: "Must fix" holds what keeps rows out of the clean template,
// "Check" holds warnings the template can carry. Rows held back are listed once each,
// grouped where many share a reason, with structural lines folded per sheet.
import { rowClass } from '../reviewStatus.ts';
import type { SheetMapping } from '../sheetMapping.ts';
import type { RowType, StagedRow } from '../stagedRow.ts';
import {
  BLOCKING_ITEM_TYPES, type GateItem, isDuplicateItem, isInformational, isWarningItem,
} from './gateItem.ts';
import { type Narrative, narrative, type NarrativeItem } from './narrative.ts';

/** What the bands read of a reconciliation entry of the clean workbook. */
export interface BandEntry {
  rowId: string;
  sourceSheet: string;
  sourceRow: number;
  description: string;
  eligibilityGate: string;
  eligibilityReason: string;
  issueGroupIds: readonly string[];
  bucket: 'written' | 'blocked' | 'undetermined' | 'excluded_named' | 'excluded_non_asset';
  reasonCode: string;
  reason: string;
}

export interface MustFixRow {
  rowId: string;
  sourceSheet: string;
  sourceRow: number;
  description: string;
  reasonCode: string;
  /** The gate reason, or the entry reason where the gate let the row through. */
  reason: string;
  issueGroupIds: string[];
}

export interface ReasonGroup {
  /** "{sheet}|{reason code}|{reason}". */
  key: string;
  sourceSheet: string;
  reasonCode: string;
  reason: string;
  rows: MustFixRow[];
}

export interface StructuralGroup {
  /** The sheet, or "Blank / metadata-only sheets" for several sheets holding nothing else. */
  sourceSheet: string;
  rows: MustFixRow[];
}

export interface Bands<T extends NarrativeItem> {
  individualRows: MustFixRow[];
  reasonGroups: ReasonGroup[];
  structuralGroups: StructuralGroup[];
  /** Every row held back, including structural rows and rows waiting on a source label decision. */
  mustFixRowIds: string[];
  /** Rows waiting on a source class label decision, listed with their label rather than here. */
  pendingSourceLabelRowCount: number;
  /** Items with at least one row held back, narrowed to those rows. */
  mustFixItems: T[];
  checkItems: T[];
  /** The bands as the screen shows them: class decisions are taken in the class sections instead. */
  shownMustFixItems: T[];
  shownCheckItems: T[];
  /** "Details & what to do" of each item in either band, by item id. */
  narratives: Record<string, Narrative>;
}

export interface BandsInput<T extends NarrativeItem> {
  rows: readonly StagedRow[];
  issueGroups: readonly T[];
  reconciliationEntries: readonly BandEntry[];
  sheetMappings?: readonly SheetMapping[];
  /** Whether "Ignore all" is offered for an item; none is unless told. */
  isIgnorable?: (item: T) => boolean;
}

export const BLANK_METADATA_SHEETS = 'Blank / metadata-only sheets';

const STRUCTURAL_TYPES: ReadonlySet<RowType> = new Set([
  'blank', 'repeated_header', 'metadata', 'class_heading', 'subheading', 'zero_value_non_asset',
]);
const BLANK_OR_METADATA: ReadonlySet<RowType> = new Set(['blank', 'metadata']);

/** An active asset row with no class yet whose source class label still waits for a decision. */
const isPendingSourceLabelRow = (row: StagedRow) => row.rowType === 'asset' && row.status !== 'excluded'
  && (rowClass(row) ?? '') === '' && (row.sourceClassLabel ?? '').trim() !== '';

function mustFixRow(entry: BandEntry): MustFixRow {
  const gateHeld = entry.reasonCode === 'needs_review' && entry.eligibilityGate !== 'eligible' && entry.eligibilityGate !== '';
  return {
    rowId: entry.rowId, sourceSheet: entry.sourceSheet, sourceRow: entry.sourceRow, description: entry.description,
    reasonCode: gateHeld ? entry.eligibilityGate : entry.reasonCode,
    reason: gateHeld ? entry.eligibilityReason : entry.reason,
    issueGroupIds: [...entry.issueGroupIds],
  };
}

/** Items that belong to Check whatever their rows: warnings, information and accepted items. */
export function isCheckItem(item: GateItem): boolean {
  return isWarningItem(item) || isInformational(item) || (item.acknowledged && !BLOCKING_ITEM_TYPES.has(item.issueType));
}

export function bands<T extends NarrativeItem>(input: BandsInput<T>): Bands<T> {
  const rowById = new Map(input.rows.map((row) => [row.id, row]));
  const itemById = new Map(input.issueGroups.map((item) => [item.id, item]));
  const written = new Set(input.reconciliationEntries.filter((entry) => entry.bucket === 'written').map((entry) => entry.rowId));

  const heldOnlyByDuplicates = (entry: BandEntry) => entry.eligibilityGate === 'blocking_issue'
    && entry.issueGroupIds.length > 0
    && entry.issueGroupIds.every((id) => { const item = itemById.get(id); return item !== undefined && isDuplicateItem(item); });

  const held = input.reconciliationEntries.filter((entry) => entry.bucket !== 'written' && !heldOnlyByDuplicates(entry));
  const pending = held.filter((entry) => { const row = rowById.get(entry.rowId); return row !== undefined && isPendingSourceLabelRow(row); });
  const pendingIds = new Set(pending.map((entry) => entry.rowId));

  const structuralBySheet = new Map<string, MustFixRow[]>();
  const byReason = new Map<string, ReasonGroup>();
  for (const entry of held) {
    if (pendingIds.has(entry.rowId)) continue;
    const rowType = rowById.get(entry.rowId)?.rowType;
    const line = mustFixRow(entry);
    if (rowType !== undefined && STRUCTURAL_TYPES.has(rowType)) {
      const list = structuralBySheet.get(entry.sourceSheet) ?? [];
      list.push(line);
      structuralBySheet.set(entry.sourceSheet, list);
      continue;
    }
    const key = `${line.sourceSheet}|${line.reasonCode}|${line.reason}`;
    const group = byReason.get(key) ?? { key, sourceSheet: line.sourceSheet, reasonCode: line.reasonCode, reason: line.reason, rows: [] };
    group.rows.push(line);
    byReason.set(key, group);
  }

  // Sheets whose every row is blank or metadata: two or more fold into one line.
  const typesBySheet = new Map<string, RowType[]>();
  for (const row of input.rows) {
    const types = typesBySheet.get(row.sourceSheet);
    if (types) types.push(row.rowType);
    else typesBySheet.set(row.sourceSheet, [row.rowType]);
  }
  const blankSheets = [...structuralBySheet.keys()]
    .filter((sheet) => (typesBySheet.get(sheet) ?? []).every((type) => BLANK_OR_METADATA.has(type)));
  const structuralGroups: StructuralGroup[] = [];
  for (const [sheet, rows] of structuralBySheet) {
    if (blankSheets.length < 2 || !blankSheets.includes(sheet)) structuralGroups.push({ sourceSheet: sheet, rows });
    else if (sheet === blankSheets[0]) {
      structuralGroups.push({ sourceSheet: BLANK_METADATA_SHEETS, rows: blankSheets.flatMap((name) => structuralBySheet.get(name)!) });
    }
  }

  const groups = [...byReason.values()];
  const mustFixItems: T[] = [];
  const checkItems: T[] = [];
  for (const item of input.issueGroups) {
    const unwritten = item.affectedRowIds.filter((id) => !written.has(id));
    if (isCheckItem(item) || unwritten.length === 0) checkItems.push(item);
    else mustFixItems.push({ ...item, affectedRowIds: unwritten, ...('affectedRowCount' in item ? { affectedRowCount: unwritten.length } : {}) });
  }
  const decidedInClassSections = (item: T) => item.issueType === 'sheet_class_decision'
    || (item.issueType === 'unclassified_rows' && item.affectedRowIds.every((id) => {
      const row = rowById.get(id); return row !== undefined && isPendingSourceLabelRow(row);
    }));

  const unwrittenRowIds = new Set(input.rows.map((row) => row.id).filter((id) => !written.has(id)));
  const told = (item: T, band: 'must_fix' | 'check') => narrative(item, {
    rows: rowById, sheetMappings: input.sheetMappings ?? [], unwrittenRowIds, band, ignorable: input.isIgnorable?.(item) ?? false,
  });
  const narratives: Record<string, Narrative> = {};
  for (const item of mustFixItems) narratives[item.id] = told(item, 'must_fix');
  for (const item of checkItems) narratives[item.id] = told(item, 'check');

  return {
    individualRows: groups.filter((group) => group.rows.length === 1).map((group) => group.rows[0]),
    reasonGroups: groups.filter((group) => group.rows.length > 1),
    structuralGroups,
    mustFixRowIds: held.map((entry) => entry.rowId),
    pendingSourceLabelRowCount: pending.length,
    mustFixItems,
    checkItems,
    shownMustFixItems: mustFixItems.filter((item) => !decidedInClassSections(item)),
    shownCheckItems: checkItems.filter((item) => item.issueType !== 'sheet_class_decision' && item.issueType !== 'unclassified_rows'),
    narratives,
  };
}
