// One sheet's rows to its mapping: header row, merged headers, detection, the
// user's guides, then the mapping with its warnings.
import { depreciationChargeBand } from './depreciationChargeBand.ts';
import { detectColumns } from './detectColumns.ts';
import { findHeaderRow, mergedHeaders } from './headerRow.ts';
import type { Detection } from './headerKeywords.ts';
import { applyColumnGuides, buildSheetMapping, refineDetection, type SheetMapping } from './sheetMapping.ts';
import type { ColumnGuide } from './sheetGuide.ts';

export interface MappedSheet {
  headerIndex: number;
  headers: string[];
  detection: Detection;
  mapping: SheetMapping;
}

export function mapSheet(sheetName: string, rows: readonly (readonly unknown[])[], columnGuides: readonly ColumnGuide[] = []): MappedSheet {
  const headerIndex = findHeaderRow(rows);
  if (headerIndex < 0) {
    const detection = detectColumns([]);
    return { headerIndex, headers: [], detection, mapping: buildSheetMapping(sheetName, null, [], detection, [], { columnGuides }) };
  }
  const headers = mergedHeaders(rows, headerIndex);
  const refined = refineDetection(headers, rows, headerIndex, detectColumns(headers));
  const detection = applyColumnGuides(sheetName, headers, refined, columnGuides);
  const userAssignedCost = columnGuides.some((guide) => guide.sheetName === sheetName && guide.userAssigned && guide.field === 'cost');
  const mapping = buildSheetMapping(sheetName, headerIndex + 1, headers, detection, rows.slice(headerIndex + 1), { userAssignedCost, columnGuides });
  const band = depreciationChargeBand(rows, headerIndex);
  if (band) mapping.periodicDepreciationChargeBand = band;
  return { headerIndex, headers, detection, mapping };
}
