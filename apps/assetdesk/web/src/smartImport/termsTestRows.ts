// Staged rows and sheet mappings for the tests of the depreciation and balance
// checks, and a deep freeze that makes any mutation of an input throw.
import type { SheetMapping } from './sheetMapping.ts';
import type { StagedRow, StagedValues } from './stagedRow.ts';

export { deepFreeze } from './testRows.ts';

/** An active asset row of `sheet`, numbered `sourceRow`, carrying `values` and the raw cells given. */
export function assetRow(
  sheet: string,
  sourceRow: number,
  values: StagedValues,
  extra: Partial<StagedRow> = {},
): StagedRow {
  return {
    id: `${sheet}_${sourceRow}`,
    sourceWorkbook: 'register.xlsx',
    sourceSheet: sheet,
    sourceRow,
    rawRow: {},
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
    reviewedForExport: false,
    values,
    ...extra,
  };
}

/** A mapping of `sheet` over `headers`, each named column found by its header text. */
export function mappingOf(
  sheet: string,
  headers: readonly string[],
  columns: Partial<Record<keyof SheetMapping['columns'], string>>,
  extra: Partial<SheetMapping> = {},
): SheetMapping {
  const indices = Object.fromEntries(Object.entries(columns).map(([column, header]) => {
    const index = headers.indexOf(header as string);
    if (index < 0) throw new Error(`no header ${String(header)}`);
    return [column, index];
  }));
  return {
    sheetName: sheet,
    headerRow: 1,
    headerValues: [...headers],
    columns: indices,
    confidence: 'high',
    warnings: [],
    costAmbiguity: null,
    depreciationTermUnit: null,
    periodColumnMeta: { hasMultiYearPeriodHeaders: false, selectedPeriodYear: null, latestPeriodYear: null },
    ...extra,
  };
}
