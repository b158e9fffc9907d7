// Where a workbook stops being ordinary. Byte counts are the inflated sizes of package parts.
export const LARGE_WORKBOOK_ROWS = 500;
export const LARGE_WORKBOOK_SHEETS = 15;
// A sheet is "bloated" far above any real register: 50,000 assets of forty columns write
// about 30 MB of sheet XML and 2,000,000 cells. The row and cell counts catch a sheet
// whose dimension claims a grid no register fills (a bomb), whatever its bytes.
export const BLOATED_SHEET_BYTES = 64_000_000;
export const BLOATED_SHEET_ROWS = 200_000;
export const BLOATED_SHEET_CELLS = 8_000_000;
export const SHARED_STRINGS_WARN_BYTES = 5_000_000;
export const SHARED_STRINGS_BLOCK_BYTES = 10_000_000;
export const PAYLOAD_WARN_BYTES = 40_000_000;
export const PAYLOAD_BLOCK_BYTES = 80_000_000;
export const PREVIEW_ROWS = 25;
export const UNKNOWN_UNSAFE_ROWS = 10_000;

export const XLSX_ONLY = 'Smart Import accepts .xlsx workbooks only.';
export const UNREADABLE_ZIP = 'Could not read Excel workbook zip structure.';
export const NO_WORKBOOK_XML = 'Workbook XML structure could not be read for preflight.';
export const PAYLOAD_BLOCKED =
  'Workbook XML payload is too large for safe automatic scanning. Exclude noisy sheets or split the register before continuing.';

/** Megabytes as the messages show them: bytes / 1024 / 1024, rounded. */
export const megabytes = (bytes: number): number => Math.round(bytes / 1024 / 1024);
