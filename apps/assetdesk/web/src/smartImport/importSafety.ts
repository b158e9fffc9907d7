// Whether a scanned register may be imported without a guided walk through its columns.

export interface ImportSafety {
  blockAutoImport: boolean;
  requireGuidedImport: boolean;
  title: string;
  message: string;
  reasons: string[];
}

/** One asset row of an included sheet, as far as safety cares. */
export interface SafetyRow {
  ready: boolean;
  unclassified: boolean;
}

export const BLOCKED_TITLE = 'Cannot safely auto-import';
export const BLOCKED_MESSAGE =
  'This register needs guided/manual import. Smart Import could not prepare any ready rows with confident current-year mappings. Select your take-on year and confirm cost, accumulated depreciation, and book value columns before continuing.';
export const GUIDED_TITLE = 'Guided import recommended';
export const GUIDED_MESSAGE =
  'This register contains multiple year-end column families. Confirm your take-on year and mapped balance columns before download.';

/**
 * `assetRows` are the asset rows of sheets whose action is "include";
 * `multiYearSheets` the included sheets whose headers carry several year-end families.
 */
export function importSafety(assetRows: readonly SafetyRow[], multiYearSheets: readonly string[]): ImportSafety {
  const total = assetRows.length;
  const ready = assetRows.filter((row) => row.ready).length;
  const unclassified = assetRows.filter((row) => row.unclassified).length;
  const noneReady = total > 0 && ready === 0;
  const mostlyUnclassified = total > 0 && unclassified * 2 >= total;
  const reasons: string[] = [];
  if (multiYearSheets.length > 0) reasons.push(`Multi-year movement-style headers detected on: ${multiYearSheets.join(', ')}.`);
  if (noneReady) reasons.push('No asset rows are ready for import.');
  if (mostlyUnclassified) reasons.push(`${unclassified} of ${total} asset rows are unclassified.`);
  const blockAutoImport = noneReady && (multiYearSheets.length > 0 || mostlyUnclassified);
  const requireGuidedImport = blockAutoImport || multiYearSheets.length > 0;
  if (blockAutoImport) return { blockAutoImport, requireGuidedImport, title: BLOCKED_TITLE, message: BLOCKED_MESSAGE, reasons };
  return { blockAutoImport, requireGuidedImport, title: GUIDED_TITLE, message: requireGuidedImport ? GUIDED_MESSAGE : '', reasons };
}
