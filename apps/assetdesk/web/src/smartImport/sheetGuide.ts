// What the pre-scan learns from each sheet before the full read.

export interface ColumnGuide {
  sheetName: string;
  columnIndex: number;
  field: string;
  userAssigned: boolean;
}

export interface SheetGuide {
  sheetName: string;
  /** 1-based; null when no header row was found. */
  headerRow: number | null;
  headerValues: string[];
  columnGuides: ColumnGuide[];
  /** Up to five rows of texts, one per header column. */
  sampleRows: string[][];
}
