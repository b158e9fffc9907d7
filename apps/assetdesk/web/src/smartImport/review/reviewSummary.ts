// The figures at the top of the review screen: row confidence and review tiles, the
// sheets, the assets bought after the take-on date and how the rows were classed.
import { EXCLUDED_BEFORE_SCAN, type SheetReview } from '../sheetReview.ts';
import type { DetectionSource, StagedRow } from '../stagedRow.ts';
import { rowClassOf } from './rowFilters.ts';

/** What the review needs of a sheet's review. */
export interface SheetLine {
  sheetName: string;
  rowCount: number;
  /** "fixed_asset_register", "movement_register", ... */
  sheetType: string;
  detectedClass: string | null;
  defaultAction: SheetReview['action'];
  action: SheetReview['action'];
  /** The sheet's mapping warnings, the pre-scan exclusion note left out. */
  warnings: string[];
  excludedBeforeScan: boolean;
}

/** The sheet reviews of the scan as the review screen lists them. */
export function sheetLines(reviews: readonly SheetReview[]): SheetLine[] {
  return reviews.map((review) => ({
    sheetName: review.sheetName,
    rowCount: review.rowCount,
    sheetType: review.sheetType,
    detectedClass: review.detectedClass,
    defaultAction: review.defaultAction,
    action: review.action,
    warnings: review.warnings.filter((warning) => warning !== EXCLUDED_BEFORE_SCAN),
    excludedBeforeScan: review.reason === EXCLUDED_BEFORE_SCAN || review.warnings.includes(EXCLUDED_BEFORE_SCAN),
  }));
}

export interface ReviewTiles {
  high: number;
  medium: number;
  low: number;
  needsReview: number;
  unclassified: number;
  excluded: number;
  possibleDisposals: number;
  sheetsDetected: number;
  sheetsIncluded: number;
  sheetsExcluded: number;
  rowsScanned: number;
}

const isAsset = (row: StagedRow) => row.rowType === 'asset';

export function reviewTiles(rows: readonly StagedRow[], sheets: readonly SheetLine[], excludedSheets: readonly string[]): ReviewTiles {
  const assets = rows.filter(isAsset);
  const active = assets.filter((row) => row.status !== 'excluded');
  const count = (test: (row: StagedRow) => boolean) => active.filter(test).length;
  const excludedSheet = (sheet: SheetLine) => sheet.action === 'exclude' || sheet.excludedBeforeScan || excludedSheets.includes(sheet.sheetName);
  return {
    high: count((row) => row.confidence === 'high'),
    medium: count((row) => row.confidence === 'medium'),
    low: count((row) => row.confidence === 'low'),
    needsReview: count((row) => row.needsReview),
    unclassified: count((row) => rowClassOf(row) === null),
    excluded: assets.length - active.length,
    possibleDisposals: new Set(active.flatMap((row) => (row.possibleDisposalPairId ? [row.possibleDisposalPairId] : []))).size,
    sheetsDetected: sheets.length,
    sheetsIncluded: sheets.filter((sheet) => !excludedSheet(sheet)).length,
    sheetsExcluded: sheets.filter(excludedSheet).length,
    rowsScanned: sheets.reduce((sum, sheet) => sum + sheet.rowCount, 0),
  };
}

/** Active asset rows bought after the confirmed take-on date, in row order. */
export function purchasedAfterTakeOn(rows: readonly StagedRow[], takeOnDate: string): StagedRow[] {
  return rows.filter((row) => isAsset(row) && row.status !== 'excluded'
    && /^\d{4}-\d{2}-\d{2}$/.test(row.values.purchaseDate ?? '') && row.values.purchaseDate! > takeOnDate);
}

export const DETECTION_SOURCE_LABELS: Readonly<Record<DetectionSource, string>> = {
  class_column: 'Class column', section_heading: 'Section heading', sheet_name: 'Sheet name',
  description_fallback: 'Description keywords', user_override: 'Your decision', unknown: 'Unknown',
};

export interface StructureNotes {
  /** The most frequent detection source of the asset rows, or null without rows. */
  primary: DetectionSource | null;
  /** Rows classed from description keywords. */
  fallbackRows: number;
  /** Every source seen, most frequent first. */
  sources: DetectionSource[];
}

export function structureNotes(rows: readonly StagedRow[]): StructureNotes {
  const counts = new Map<DetectionSource, number>();
  for (const row of rows) if (isAsset(row) && row.status !== 'excluded') counts.set(row.detectionSource, (counts.get(row.detectionSource) ?? 0) + 1);
  const sources = [...counts.entries()].sort((a, b) => b[1] - a[1]).map(([source]) => source);
  return { primary: sources[0] ?? null, fallbackRows: counts.get('description_fallback') ?? 0, sources };
}
