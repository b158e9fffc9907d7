// Column headers that the import templates write and the import reads back. Each text
// lives here once: a workbook written with one spelling must be read with the same.

/** The Smart Import decision column of the complete template and the clean workbook. */
export const DECISION_COLUMN_HEADER = 'Zizuv Ivezuda Decision';

/** The first cell of every Smart Import review sheet; the import reads such a sheet's headers from row 2. */
export const REVIEW_SHEET_BANNER =
  "⚠ REVIEW ONLY — DELETE THIS SHEET BEFORE RUNNING A NORMAL IMPORT. It is not an asset-class tab. Tolvar's importer skips it by name, but do not rename it or copy it into an import workbook.";

/** Sheets of the Smart Import clean workbook that explain it; the import skips them by name. */
export const SMART_IMPORT_SHEETS = {
  summary: 'Import Summary',
  allRows: 'Detail — All Rows',
  decisions: 'Detail — Decisions',
  customClasses: 'Smart Import Custom Classes',
  disposals: 'Smart Import Disposals',
  disposalRows: 'Smart Import Disposal Rows',
  laterDisposals: 'Smart Import Later Disposals',
  anomalies: 'Smart Import Anomalies',
} as const;
