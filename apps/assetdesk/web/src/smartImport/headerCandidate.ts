// Whether the first rows of a sheet hold a header an asset register would have.
import { detectColumns } from './detectColumns.ts';
import { findHeaderRow, mergedHeaders } from './headerRow.ts';
import { refineDetection } from './sheetMapping.ts';

/** A header row with a cost, a description or reference, and a purchase date or balance column. */
export function hasHeaderCandidate(rows: readonly (readonly unknown[])[]): boolean {
  const index = findHeaderRow(rows);
  if (index < 0) return false;
  const headers = mergedHeaders(rows, index);
  const found = refineDetection(headers, rows, index, detectColumns(headers));
  return found.cost !== null && (found.description !== null || found.assetId !== null)
    && (found.purchaseDate !== null || found.accumulatedDepreciation !== null || found.carryingAmount !== null);
}
