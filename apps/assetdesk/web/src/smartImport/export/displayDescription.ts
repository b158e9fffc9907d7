// The text the workbook's review sheets and class sheets show for a row: its description,
// else the label above it, else its asset id.
import type { StagedRow } from '../stagedRow.ts';

export function displayDescription(row: StagedRow): string {
  return row.values.description?.trim() || row.assetDescription?.trim() || row.adjacentLabel?.trim() || row.assetId?.trim() || '';
}
