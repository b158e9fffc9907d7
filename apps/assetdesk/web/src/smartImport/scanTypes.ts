// What the scan hands back, and the workbook-wide passes it runs over the staged rows.
import type { ImportSafety } from './importSafety.ts';
import type { SheetMapping } from './sheetMapping.ts';
import type { SheetReview } from './sheetReview.ts';
import type { ClassRowMode, DisposalPair, StagedRow } from './stagedRow.ts';
import type { ColumnGuide } from './sheetGuide.ts';

export interface ScanOptions {
  columnGuides?: readonly ColumnGuide[];
  excludedSheets?: readonly string[];
  /** Sheet name to class-row mode; "auto" where absent. */
  classRowModes?: Readonly<Record<string, ClassRowMode>>;
}

export interface ScanResult {
  /** Staged rows of the included sheets. */
  rows: StagedRow[];
  /** Every parsed sheet's rows, with the workbook-wide passes applied. */
  rowsBySheet: Record<string, StagedRow[]>;
  parseErrors: string[];
  sourceWorkbook: string;
  disposalPairs: DisposalPair[];
  sheetMappings: SheetMapping[];
  sheetReviews: SheetReview[];
  /** Only sheets with warnings. */
  warningsBySheet: Record<string, string[]>;
  importSafety: ImportSafety;
  headerValuesBySheet: Record<string, string[]>;
  unsupportedTaxInformationDetected: boolean;
}

/** What a workbook-wide pass sees besides the rows. */
export interface PassContext {
  /** The mappings of the sheets whose rows were staged. */
  sheetMappings: readonly SheetMapping[];
}

/** A pass over all staged rows; it returns new rows (and the pairs it found, when it finds pairs). */
export type WorkbookPass = (rows: readonly StagedRow[], context: PassContext) => { rows: StagedRow[]; disposalPairs?: DisposalPair[] };
