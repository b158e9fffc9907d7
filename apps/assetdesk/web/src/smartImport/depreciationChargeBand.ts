// Registers that spread the year's depreciation over dated columns: dates on the
// header row, "Depreciation charge" on the row below each of them.
import { cellText } from '../import/cellText.ts';
import { parseImportDate } from '../import/parseImportDate.ts';

export interface DepreciationChargeBand {
  columnIndices: number[];
  sourceHeaders: string[];
  sourcePeriodStart: string;
  sourcePeriodEnd: string;
  /** 1-based number of the row holding the charge labels. */
  companionHeaderRow: number;
  sourceLabel: string;
}

const LABELS = new Set(['depreciation charge', 'dep charge', 'depr charge', 'dep. charge', 'depr. charge', 'waardevermindering charge']);

/** The band under header row `headerIndex` (0-based), or null without two dated charge columns in order. */
export function depreciationChargeBand(rows: readonly (readonly unknown[])[], headerIndex: number): DepreciationChargeBand | null {
  const header = rows[headerIndex] ?? [];
  const below = rows[headerIndex + 1] ?? [];
  const found: { index: number; date: string; label: string }[] = [];
  below.forEach((cell, index) => {
    const label = cellText(cell);
    if (!LABELS.has(label.toLowerCase().replace(/\s+/g, ' '))) return;
    const reading = parseImportDate(cellText(header[index]));
    if (reading.ok) found.push({ index, date: reading.iso, label });
  });
  if (found.length < 2 || found.some((entry, i) => i > 0 && entry.date <= found[i - 1].date)) return null;
  const labels = new Set(found.map((entry) => entry.label));
  return {
    columnIndices: found.map((entry) => entry.index),
    sourceHeaders: found.map((entry) => entry.date),
    sourcePeriodStart: found[0].date,
    sourcePeriodEnd: found[found.length - 1].date,
    companionHeaderRow: headerIndex + 2,
    sourceLabel: labels.size === 1 ? found[0].label : 'Depreciation Charge',
  };
}
