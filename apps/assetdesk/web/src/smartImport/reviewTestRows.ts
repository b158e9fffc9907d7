// Staged rows and sheet mappings for the review item tests, and a deep freeze so a
// test fails the moment a function writes to its input.
import type { SheetMapping } from './sheetMapping.ts';
import type { StagedRow } from './stagedRow.ts';

export { deepFreeze } from './testRows.ts';

type RowPatch = Partial<Omit<StagedRow, 'values'>> & { values?: StagedRow['values'] };

/** An active, ready asset row of sheet `sheet` at row `n`, classed Computer unless patched. */
export function assetRow(sheet: string, n: number, patch: RowPatch = {}): StagedRow {
  const values = patch.values ?? { description: `Asset ${n}`, cost: 1000, accDepreciationAtTakeOn: 200, purchaseDate: '2022-03-01' };
  const rawRow: Record<string, unknown> = patch.rawRow ?? {
    Description: values.description ?? '', Cost: values.cost ?? '', 'Acc dep': values.accDepreciationAtTakeOn ?? '',
  };
  return {
    id: `${sheet}_${n}`,
    sourceWorkbook: 'register.xlsx',
    sourceSheet: sheet,
    sourceRow: n,
    rowType: 'asset',
    status: 'ready',
    assetDescription: values.description,
    detectedClass: 'Computer',
    suggestedClass: 'Computer',
    detectionSource: 'sheet_name',
    confidence: 'medium',
    needsReview: false,
    reviewReason: '',
    mappingWarnings: [],
    reviewedForExport: true,
    ...patch,
    rawRow,
    values,
  };
}

/** A mapping over `headers`, each field given by its column index. */
export function sheetMapping(sheetName: string, headers: string[], columns: SheetMapping['columns'], patch: Partial<SheetMapping> = {}): SheetMapping {
  return {
    sheetName,
    headerRow: 1,
    headerValues: headers,
    columns,
    confidence: 'high',
    warnings: [],
    costAmbiguity: null,
    depreciationTermUnit: null,
    periodColumnMeta: { hasMultiYearPeriodHeaders: false, selectedPeriodYear: null, latestPeriodYear: null },
    ...patch,
  };
}
