// The user's corrected column for a field of a sheet: the sheet mapping takes the
// column, and every active row of the sheet reads that field again from its own
// cells. A column that can never be a useful life is refused, with its reason.
import { cellText } from '../import/cellText.ts';
import { usefulLifeYearsFromCell } from '../import/depreciationTerms.ts';
import { parseImportDate } from '../import/parseImportDate.ts';
import { usefulLifeRefusal } from './rankColumns.ts';
import { reviewStatus } from './reviewStatus.ts';
import { readMoney } from './rowValues.ts';
import type { MappedColumn, SheetMapping } from './sheetMapping.ts';
import type { StagedRow, StagedValues } from './stagedRow.ts';

export type OverrideField =
  | 'assetId' | 'description' | 'location' | 'purchaseDate' | 'cost' | 'residualValue' | 'accumulatedDepreciation'
  | 'carryingAmount' | 'usefulLife';

export interface MappingOverride {
  sheetName: string;
  field: OverrideField;
  /** 0-based column of the sheet's header; null (or negative) clears the field. */
  columnIndex: number | null;
}

const MAPPED: Record<OverrideField, MappedColumn> = {
  assetId: 'assetId', description: 'description', location: 'location', purchaseDate: 'purchaseDate', cost: 'cost',
  residualValue: 'residualValue', accumulatedDepreciation: 'accumulatedDepreciation', carryingAmount: 'carryingAmount',
  usefulLife: 'usefulLifeYears',
};

const VALUE_KEY: Record<OverrideField, keyof StagedValues> = {
  assetId: 'referenceCode', description: 'description', location: 'location', purchaseDate: 'purchaseDate', cost: 'cost',
  residualValue: 'residualValue', accumulatedDepreciation: 'accDepreciationAtTakeOn', carryingAmount: 'carryingAmount',
  usefulLife: 'usefulLife',
};

/** Words that mark a mapping warning as being about the field. */
const WARNING_WORDS: Partial<Record<OverrideField, readonly string[]>> = {
  cost: ['cost'],
  description: ['description'],
  purchaseDate: ['purchase', 'date'],
  accumulatedDepreciation: ['depreciation', 'acc dep'],
  residualValue: ['residual', 'reswaarde'],
  assetId: ['reference', 'code', 'asset id'],
};

const isCleared = (override: MappingOverride) => override.columnIndex === null || override.columnIndex < 0;

/** The last override for each sheet and field, in the order given. */
function latest(overrides: readonly MappingOverride[]): MappingOverride[] {
  const byKey = new Map<string, MappingOverride>();
  for (const override of overrides) byKey.set(`${override.sheetName}\u0000${override.field}`, override);
  return [...byKey.values()];
}

const cellAt = (row: StagedRow, column: number): { header: string; value: unknown } | null => {
  const entries = Object.entries(row.rawRow);
  return column < entries.length ? { header: entries[column][0], value: entries[column][1] } : null;
};

function refusalOf(rows: readonly StagedRow[], override: MappingOverride): string | null {
  if (override.field !== 'usefulLife' || isCleared(override)) return null;
  const sheetRows = rows.filter((row) => row.sourceSheet === override.sheetName && row.rowType === 'asset');
  const header = sheetRows.map((row) => cellAt(row, override.columnIndex!)?.header).find((found) => found !== undefined) ?? '';
  const samples = sheetRows.map((row) => cellText(cellAt(row, override.columnIndex!)?.value)).filter((text) => text !== '');
  return usefulLifeRefusal(header, samples);
}

function readField(field: OverrideField, header: string, value: unknown): StagedValues[keyof StagedValues] | undefined {
  const text = cellText(value);
  switch (field) {
    case 'assetId': case 'description': case 'location': return text === '' ? undefined : text;
    case 'purchaseDate': {
      if (text === '') return undefined;
      const reading = parseImportDate(text);
      return reading.ok ? reading.iso : text;
    }
    case 'usefulLife': return text === '' ? undefined : usefulLifeYearsFromCell(header, value);
    default: return readMoney(value);
  }
}

/** The sheet mappings with each override's column; a refused useful-life column is left as it was. */
export function applyMappingOverridesToMappings(
  mappings: readonly SheetMapping[], overrides: readonly MappingOverride[], rows: readonly StagedRow[] = [],
): SheetMapping[] {
  const kept = latest(overrides);
  return mappings.map((mapping) => {
    const mine = kept.filter((override) => override.sheetName === mapping.sheetName && refusalOf(rows, override) === null);
    if (mine.length === 0) return mapping;
    const columns = { ...mapping.columns };
    for (const override of mine) {
      if (isCleared(override)) delete columns[MAPPED[override.field]];
      else columns[MAPPED[override.field]] = override.columnIndex!;
    }
    return { ...mapping, columns };
  });
}

/** Active rows of an overridden sheet read the field again, lose the warnings about it, and are reviewed again. */
export function applyMappingOverrides(rows: readonly StagedRow[], overrides: readonly MappingOverride[]): StagedRow[] {
  const kept = latest(overrides).map((override) => ({ override, refusal: refusalOf(rows, override) }));
  if (kept.length === 0) return [...rows];
  return rows.map((row) => {
    if (row.status === 'excluded' || row.rowType !== 'asset') return row;
    const mine = kept.filter(({ override }) => override.sheetName === row.sourceSheet);
    if (mine.length === 0) return row;
    const values: StagedValues = { ...row.values };
    let warnings = [...row.mappingWarnings];
    let { assetId, assetDescription } = row;
    for (const { override, refusal } of mine) {
      if (refusal !== null) {
        if (!warnings.includes(refusal)) warnings.push(refusal);
        continue;
      }
      const key = VALUE_KEY[override.field];
      const cell = isCleared(override) ? null : cellAt(row, override.columnIndex!);
      const value = cell === null ? undefined : readField(override.field, cell.header, cell.value);
      if (value === undefined) delete values[key];
      else (values as Record<string, unknown>)[key] = value;
      if (override.field === 'assetId') assetId = value as string | undefined;
      if (override.field === 'description') assetDescription = value as string | undefined;
      const words = WARNING_WORDS[override.field] ?? [];
      warnings = warnings.filter((warning) => !words.some((word) => warning.toLowerCase().includes(word)));
    }
    const updated: StagedRow = { ...row, values, mappingWarnings: warnings };
    if (assetId === undefined) delete updated.assetId;
    else updated.assetId = assetId;
    if (assetDescription === undefined) delete updated.assetDescription;
    else updated.assetDescription = assetDescription;
    return reviewStatus(updated);
  });
}
