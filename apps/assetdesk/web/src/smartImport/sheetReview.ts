// The scan's verdict on each sheet: what kind of sheet it is, whether its rows join
// the import, and why.
import { MOVEMENT_SHEET_NOTICE } from '../import/decisionCodes.ts';
import { cellText } from '../import/cellText.ts';
import type { SheetAction } from './preflightTypes.ts';
import { sheetNamedClass } from './detectClass.ts';
import type { SheetMapping } from './sheetMapping.ts';
import {
  hasDepreciationWords, hasMovementWords, hasNoteWords, hasSummaryWords, hasTaxWords, isGenericName, isNotesName,
} from './sheetNameRules.ts';
import type { ClassRowMode } from './stagedRow.ts';

export type SheetType =
  | 'movement_register' | 'notes_metadata' | 'asset_listing' | 'depreciation_summary' | 'tax_reconciliation' | 'summary' | 'unknown';

export interface SheetReview {
  sheetName: string;
  /** Rows read. */
  rowCount: number;
  /** The class the sheet's name gives, or null. */
  detectedClass: string | null;
  sheetType: SheetType;
  defaultAction: SheetAction;
  action: SheetAction;
  reason: string;
  mapping: SheetMapping;
  warnings: string[];
  classRowMode: ClassRowMode;
}

export const EXCLUDED_BEFORE_SCAN = 'Sheet excluded before scan by preflight/manual selection.';

const MOVEMENT_COLUMNS = /\b(?:addition|additions|disposal|disposals|transfer|transfers|reclassification|movement)\b/;

/** Opening and closing balances beside additions, disposals or transfers: a roll-forward. */
function looksLikeMovement(sheetName: string, rows: readonly (readonly unknown[])[]): boolean {
  if (hasMovementWords(sheetName)) return true;
  const text = [sheetName, ...rows.slice(0, 30).flatMap((row) => row.map(cellText))].join(' ').toLowerCase();
  return text.includes('opening balance') && text.includes('closing balance') && MOVEMENT_COLUMNS.test(text);
}

const hasAssetHeaders = (mapping: SheetMapping) => {
  const { columns } = mapping;
  return (columns.description !== undefined || columns.assetId !== undefined) && columns.cost !== undefined
    && (columns.purchaseDate !== undefined || columns.accumulatedDepreciation !== undefined || columns.carryingAmount !== undefined);
};

export function reviewSheet(
  sheetName: string, rows: readonly (readonly unknown[])[], mapping: SheetMapping, rowCount: number, classRowMode: ClassRowMode,
): SheetReview {
  const detectedClass = sheetNamedClass(sheetName);
  const verdict = (sheetType: SheetType, action: SheetAction, reason: string): SheetReview => ({
    sheetName, rowCount, detectedClass, sheetType, defaultAction: action, action, reason, mapping,
    warnings: action === 'include' ? [...mapping.warnings] : [reason, ...mapping.warnings], classRowMode,
  });
  if (looksLikeMovement(sheetName, rows)) return verdict('movement_register', 'exclude', MOVEMENT_SHEET_NOTICE);
  if (isNotesName(sheetName) || hasNoteWords(sheetName)) {
    return verdict('notes_metadata', 'exclude', 'Sheet appears to contain notes, instructions, expected results, or test metadata and was excluded by default.');
  }
  if (hasAssetHeaders(mapping)) {
    if (detectedClass !== null) return verdict('asset_listing', 'include', 'Sheet contains asset-master headers and the sheet name matches a Tolvar asset class.');
    if (isGenericName(sheetName)) {
      return verdict('asset_listing', 'review', 'Sheet contains asset-like headers but has a generic/noisy sheet name, so Tolvar asks before including it.');
    }
    return verdict('asset_listing', 'include', 'Sheet contains credible asset-master headers and was included for review/import.');
  }
  if (hasDepreciationWords(sheetName)) return verdict('depreciation_summary', 'exclude', 'Sheet appears to be a depreciation summary and was excluded by default.');
  if (hasTaxWords(sheetName)) return verdict('tax_reconciliation', 'exclude', 'Sheet appears to be a tax or reconciliation sheet and was excluded by default.');
  if (hasSummaryWords(sheetName)) return verdict('summary', 'exclude', 'Sheet appears to be a summary/reporting sheet and was excluded by default.');
  if (detectedClass !== null) return verdict('asset_listing', 'include', 'Sheet name matches a Tolvar asset class.');
  return verdict('unknown', 'review', 'Sheet needs review before rows are included.');
}

/** The review of a sheet left out before the scan. */
export function excludedSheetReview(sheetName: string, mapping: SheetMapping, classRowMode: ClassRowMode = 'auto'): SheetReview {
  return {
    sheetName, rowCount: 0, detectedClass: null, sheetType: 'notes_metadata', defaultAction: 'exclude', action: 'exclude',
    reason: EXCLUDED_BEFORE_SCAN, mapping, warnings: [EXCLUDED_BEFORE_SCAN], classRowMode,
  };
}
