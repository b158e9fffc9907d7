// The user's class decisions and how they reshape the staged rows: per sheet tab,
// per source class label of the register, and per row. Every operation returns
// new rows; the scan's rows are never changed.
import { normaliseLabel } from '../import/cellText.ts';
import { sheetNamedClass } from './detectClass.ts';
import { rowClass } from './reviewStatus.ts';
import type { SheetReview } from './sheetReview.ts';
import type { StagedRow } from './stagedRow.ts';

export type SheetClassAction = 'pending' | 'map_to_existing' | 'create_custom' | 'exclude_sheet' | 'keep_mapping';

export interface SheetClassDecision {
  sheetName: string;
  action: SheetClassAction;
  /** The standard class chosen ("map_to_existing"). */
  targetClass?: string;
  /** The custom class name ("create_custom"). */
  customClassName?: string;
  /** The class the sheet's name gave ("keep_mapping"). */
  matchedClass?: string;
  /** The sheet name without a leading "number - " prefix. */
  suggestedName: string;
}

export type SourceClassAction = 'map_to_existing' | 'create_custom' | 'exclude_rows';

export interface SourceClassDecision {
  sheetName: string;
  sourceLabel: string;
  action: SourceClassAction;
  targetClass?: string;
  /** Without one, "create_custom" keeps the label itself as the class name. */
  customClassName?: string;
}

export interface RowClassDecision {
  rowId: string;
  assetClass: string;
  /** "row" for a single confirmation, "bulk" when several rows were confirmed at once. */
  scope: 'row' | 'bulk';
  /** The bulk Other PPE confirmation also sets the residual value to 0. */
  residualValueZero?: boolean;
}

export const isActiveAsset = (row: StagedRow): boolean => row.rowType === 'asset' && row.status !== 'excluded';
export const suggestedSheetClassName = (sheetName: string): string => sheetName.replace(/^\s*\d+\s*-\s*/, '').trim();

const rowsOf = (rows: readonly StagedRow[], sheetName: string) => rows.filter((row) => row.sourceSheet === sheetName);

function looksLikeAssetListing(review: SheetReview): boolean {
  const { columns } = review.mapping;
  return review.rowCount > 0 && (columns.description !== undefined || columns.assetId !== undefined)
    && (columns.cost !== undefined || columns.purchaseDate !== undefined || columns.accumulatedDepreciation !== undefined || columns.carryingAmount !== undefined);
}

export function needsSheetClassDecision(review: SheetReview, rows: readonly StagedRow[]): boolean {
  if (review.action === 'exclude' || review.defaultAction === 'exclude') return false;
  if (review.sheetType === 'movement_register' || review.sheetType === 'notes_metadata') return false;
  if (review.detectedClass !== null || review.classRowMode === 'section_heading') return false;
  const assets = rowsOf(rows, review.sheetName).filter((row) => row.rowType === 'asset');
  if (assets.some((row) => row.sourceClassLabel !== undefined)) return false;
  if (!assets.some((row) => isActiveAsset(row) && rowClass(row) === null)) return false;
  return looksLikeAssetListing(review);
}

export function isRecognisedSheet(review: SheetReview, rows: readonly StagedRow[]): boolean {
  if (review.action === 'exclude' || review.defaultAction === 'exclude') return false;
  if (review.detectedClass === null || review.classRowMode === 'section_heading') return false;
  return rowsOf(rows, review.sheetName).some((row) => row.rowType === 'asset' && row.detectionSource === 'sheet_name');
}

/** Right after the scan: pending where a tab needs a class, kept where its name gave one. */
export function initialSheetClassDecisions(reviews: readonly SheetReview[], rows: readonly StagedRow[]): SheetClassDecision[] {
  const decisions: SheetClassDecision[] = [];
  for (const review of reviews) {
    const suggestedName = suggestedSheetClassName(review.sheetName);
    if (needsSheetClassDecision(review, rows)) decisions.push({ sheetName: review.sheetName, action: 'pending', suggestedName });
    else if (isRecognisedSheet(review, rows)) {
      decisions.push({ sheetName: review.sheetName, action: 'keep_mapping', matchedClass: review.detectedClass!, suggestedName });
    }
  }
  return decisions;
}

const decidedClassOf = (decision: SheetClassDecision): string | null =>
  decision.action === 'map_to_existing' ? decision.targetClass ?? null
    : decision.action === 'create_custom' ? decision.customClassName ?? decision.suggestedName : null;

function applySheetDecision(row: StagedRow, decision: SheetClassDecision): StagedRow {
  if (decision.action === 'pending') return row;
  if (decision.action === 'exclude_sheet') {
    return { ...row, status: 'excluded', needsReview: false, reviewedForExport: false, reviewReason: row.reviewReason || 'Sheet excluded by class decision.' };
  }
  if (row.rowType !== 'asset' || row.sourceClassLabel !== undefined) return row;
  const byName = row.detectionSource === 'sheet_name' || row.classDecisionScope === 'sheet';
  if (byName) {
    if (decision.action === 'keep_mapping') {
      if (row.classDecisionScope !== 'sheet') return row;
      const matched = decision.matchedClass ?? sheetNamedClass(row.sourceSheet);
      const { classDecisionScope: _, ...rest } = row;
      return { ...rest, detectedClass: matched, suggestedClass: matched, detectionSource: 'sheet_name', confidence: 'medium' };
    }
    const assetClass = decidedClassOf(decision);
    if (assetClass === null) return row;
    return { ...row, detectedClass: assetClass, suggestedClass: assetClass, detectionSource: 'user_override', confidence: 'high', classDecisionScope: 'sheet' };
  }
  const unclassified = isActiveAsset(row) && rowClass(row) === null;
  const fallback = row.detectionSource === 'description_fallback';
  if (!unclassified && !fallback) return row;
  const assetClass = decidedClassOf(decision);
  if (assetClass === null) return row;
  return {
    ...row, detectedClass: assetClass, suggestedClass: assetClass, detectionSource: 'user_override', confidence: 'high', classDecisionScope: 'sheet',
    ...(row.status === 'excluded' ? {} : { status: 'ready' as const, needsReview: false, reviewReason: '' }),
  };
}

/** The rows with each sheet's class decision applied. */
export function applySheetClassDecisions(rows: readonly StagedRow[], decisions: readonly SheetClassDecision[]): StagedRow[] {
  const bySheet = new Map(decisions.map((decision) => [decision.sheetName, decision]));
  return rows.map((row) => {
    const decision = bySheet.get(row.sourceSheet);
    return decision ? applySheetDecision(row, decision) : row;
  });
}

export function sheetClassDecisionText(decision: SheetClassDecision): string {
  switch (decision.action) {
    case 'map_to_existing': return `Mapped sheet to existing Tolvar class (${decision.targetClass ?? ''})`;
    case 'create_custom': return `Created custom asset class (${decision.customClassName ?? decision.suggestedName})`;
    case 'exclude_sheet': return 'Excluded sheet from Smart Import';
    case 'keep_mapping': return decision.matchedClass ? `Kept Tolvar's sheet-name mapping (${decision.matchedClass})` : "Kept Tolvar's sheet-name mapping";
    default: return 'Pending class decision';
  }
}

export interface SourceClassGroup {
  sheetName: string;
  sourceLabel: string;
  rowIds: string[];
}

const sourceKey = (sheetName: string, label: string) => `${normaliseLabel(sheetName)}\u0000${normaliseLabel(label)}`;

/** Unclassified active rows that carry the register's own class label, grouped by sheet and label. */
export function sourceClassLabels(rows: readonly StagedRow[]): SourceClassGroup[] {
  const groups = new Map<string, SourceClassGroup>();
  for (const row of rows) {
    if (!isActiveAsset(row) || rowClass(row) !== null || row.sourceClassLabel === undefined) continue;
    const key = sourceKey(row.sourceSheet, row.sourceClassLabel);
    const group = groups.get(key);
    if (group) group.rowIds.push(row.id);
    else groups.set(key, { sheetName: row.sourceSheet, sourceLabel: row.sourceClassLabel, rowIds: [row.id] });
  }
  const compare = (a: string, b: string) => (a < b ? -1 : a > b ? 1 : 0);
  return [...groups.values()].sort((a, b) => compare(a.sourceLabel, b.sourceLabel) || compare(a.sheetName, b.sheetName));
}

export function applySourceClassDecisions(rows: readonly StagedRow[], decisions: readonly SourceClassDecision[]): StagedRow[] {
  const byKey = new Map(decisions.map((decision) => [sourceKey(decision.sheetName, decision.sourceLabel), decision]));
  return rows.map((row) => {
    if (row.rowType !== 'asset' || row.sourceClassLabel === undefined || rowClass(row) !== null) return row;
    const decision = byKey.get(sourceKey(row.sourceSheet, row.sourceClassLabel));
    if (!decision) return row;
    if (decision.action === 'exclude_rows') {
      return {
        ...row, status: 'excluded', needsReview: false, reviewedForExport: false,
        reviewReason: `Source class "${row.sourceClassLabel}" excluded by class decision.`,
      };
    }
    const assetClass = decision.action === 'map_to_existing' ? decision.targetClass : decision.customClassName || decision.sourceLabel;
    if (!assetClass) return row;
    return {
      ...row, detectedClass: assetClass, suggestedClass: assetClass, detectionSource: 'user_override', confidence: 'high',
      needsReview: false, reviewReason: '', status: row.status === 'excluded' ? 'excluded' : 'ready',
    };
  });
}

export function sourceClassDecisionText(decision: SourceClassDecision): string {
  if (decision.action === 'exclude_rows') return `Excluded source class (${decision.sourceLabel})`;
  if (decision.action === 'create_custom') return `Created custom asset class (${decision.customClassName || decision.sourceLabel})`;
  return `Mapped source class to existing Tolvar class (${decision.targetClass ?? ''})`;
}

/** Confirmed classes: the rows are included, reviewed and ready with the class given. */
export function applyRowClasses(rows: readonly StagedRow[], changes: readonly RowClassDecision[]): StagedRow[] {
  const byRow = new Map(changes.map((change) => [change.rowId, change]));
  return rows.map((row) => {
    const change = byRow.get(row.id);
    if (!change) return row;
    const { excludedBy: _, ...rest } = row;
    return {
      ...rest,
      detectedClass: change.assetClass, suggestedClass: change.assetClass, detectionSource: 'user_override', confidence: 'high',
      status: 'ready', needsReview: false, reviewReason: '', reviewedForExport: true,
      values: change.residualValueZero ? { ...row.values, residualValue: 0 } : row.values,
    };
  });
}
