// A note written under a register's own totals ("Audit fee adjustment  4 500")
// reads like an asset. The last asset line of a sheet is set aside when everything
// about it says note: a gap above it, only structure in the gap, and nothing but a
// description and an amount.
import { cellText } from '../import/cellText.ts';
import type { StagedRow, StagedValues } from './stagedRow.ts';

export const TRAILING_NOTE_REASON =
  'Looks like a note written under the register\'s own totals rather than an asset — it is the last row on the sheet, sits below the listing after a gap, and carries only a description and an amount. Restore it if it is a real asset.';

const onlyDescriptionAndCost = (values: StagedValues) => {
  const present = Object.entries(values).filter(([, value]) => value !== undefined).map(([key]) => key).sort();
  return present.length === 2 && present[0] === 'cost' && present[1] === 'description';
};

const isQuietGapRow = (row: StagedRow) =>
  row.rowType === 'blank' || row.rowType === 'total' ||
  (row.rowType === 'metadata' && Object.values(row.rawRow).every((cell) => typeof cell === 'number' || /^[+-]?[\d\s,.]*$/.test(cellText(cell))));

function trailingNoteId(sheetRows: readonly StagedRow[]): string | null {
  const assets = sheetRows.filter((row) => row.rowType === 'asset').sort((a, b) => a.sourceRow - b.sourceRow);
  if (assets.length < 2) return null;
  const last = assets[assets.length - 1];
  const previous = assets[assets.length - 2];
  if (last.status === 'excluded' || last.possibleDisposalPairId !== undefined || last.disposalEvidence !== undefined) return null;
  if (!onlyDescriptionAndCost(last.values) || last.sourceRow - previous.sourceRow <= 1) return null;
  const between = sheetRows.filter((row) => row.sourceRow > previous.sourceRow && row.sourceRow < last.sourceRow);
  return between.every(isQuietGapRow) ? last.id : null;
}

/** The rows with each sheet's trailing note excluded by the scan. */
export function excludeTrailingNotes(rows: readonly StagedRow[]): StagedRow[] {
  const bySheet = new Map<string, StagedRow[]>();
  for (const row of rows) {
    const sheet = bySheet.get(row.sourceSheet);
    if (sheet) sheet.push(row);
    else bySheet.set(row.sourceSheet, [row]);
  }
  const notes = new Set([...bySheet.values()].map(trailingNoteId).filter((id): id is string => id !== null));
  if (notes.size === 0) return [...rows];
  return rows.map((row) => {
    if (!notes.has(row.id)) return row;
    return {
      ...row,
      status: 'excluded',
      excludedBy: 'scan',
      needsReview: false,
      reviewedForExport: false,
      reviewReason: row.reviewReason ? `${TRAILING_NOTE_REASON} Held earlier as: ${row.reviewReason}` : TRAILING_NOTE_REASON,
    };
  });
}
