// Records the preflight gives: what the package holds, sheet by sheet, before any full read.

export type SheetClassification =
  | 'bloated' | 'notes_metadata' | 'movement_register' | 'depreciation_summary'
  | 'tax_reconciliation' | 'summary' | 'asset_register' | 'unknown';
export type Confidence = 'high' | 'medium' | 'low';
export type SheetAction = 'include' | 'exclude' | 'review';

export interface SheetProfile {
  sheetName: string;
  sheetPath: string;
  rowCount: number;
  estimatedDataRows: number;
  xmlUncompressedBytes: number;
  hasHeaderCandidate: boolean;
  isGenericName: boolean;
  isBloated: boolean;
  isHidden: boolean;
  classification: SheetClassification;
  classificationConfidence: Confidence;
  defaultAction: SheetAction;
  isUnsafe: boolean;
  unsafeReason: string | null;
  suggestedExclude: boolean;
}

export interface WorkbookPreflight {
  sourceWorkbook: string;
  sheetCount: number;
  estimatedRowCount: number;
  fileSizeBytes: number;
  totalXmlUncompressedBytes: number;
  sheetProfiles: SheetProfile[];
  warnings: string[];
  parseErrors: string[];
  requiresLargeWorkbookMode: boolean;
  requiresManualSelection: boolean;
  blockedBeforeScan: boolean;
  suggestedExcludedSheets: string[];
  blockReason: string | null;
}
