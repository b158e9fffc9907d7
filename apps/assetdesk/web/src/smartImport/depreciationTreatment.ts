// A sheet's depreciation treatment: leave useful life blank, convert the rate
// column to a useful life, or read a chosen column as the life. Every row of the
// sheet that is not excluded starts again from a blank life, so taking another
// treatment later never leaves the first one's values behind.
import { readTermValue } from '../import/depreciationTerms.ts';
import { parseMoney } from '../import/parseMoney.ts';
import { latestByKey, type DepreciationTreatmentOverride } from './depreciationDecisions.ts';
import { cellAt, mappingsBySheet } from './mappedCells.ts';
import type { SheetMapping } from './sheetMapping.ts';
import type { StagedRow, StagedValues } from './stagedRow.ts';

export const RATE_NOT_CONVERTED = 'Depreciation rate could not be converted to useful life.';
export const LIFE_NOT_PARSED = 'Useful life value could not be parsed.';
const RATE_HEADER = 'Depreciation rate';

/** The column a treatment reads: its own, else the mapping's rate column, else its useful-life column. */
export const treatmentColumn = (override: DepreciationTreatmentOverride, mapping: SheetMapping | undefined): number | undefined =>
  override.columnIndex ?? mapping?.columns.depreciationRate ?? mapping?.columns.usefulLifeYears;

function treated(row: StagedRow, override: DepreciationTreatmentOverride, mapping: SheetMapping | undefined): StagedRow {
  const values: StagedValues = { ...row.values };
  delete values.usefulLife;
  delete values.depreciationProvenance;
  const warnings = row.mappingWarnings.filter((warning) => warning !== RATE_NOT_CONVERTED && warning !== LIFE_NOT_PARSED);
  const cell = cellAt(row, mapping, treatmentColumn(override, mapping));
  if (override.treatment === 'convert_rate_to_life') {
    const reading = cell ? readTermValue(RATE_HEADER, cell.value) : null;
    if (!cell || !reading) {
      warnings.push(RATE_NOT_CONVERTED);
    } else {
      values.usefulLife = reading.usefulLifeYears;
      values.depreciationProvenance = {
        sourceHeader: cell.header,
        sourceValue: cell.text,
        interpretation: 'annual_percentage_rate',
        convertedUsefulLife: reading.usefulLifeYears,
        decision: 'converted_to_useful_life',
        alreadyConverted: true,
      };
    }
  } else if (override.treatment === 'use_column') {
    const life = cell ? readTermValue(cell.header, cell.value)?.usefulLifeYears ?? parseMoney(cell.text) : null;
    if (life === null || !Number.isFinite(life) || life <= 0) warnings.push(LIFE_NOT_PARSED);
    else values.usefulLife = life;
  }
  return { ...row, values, mappingWarnings: warnings };
}

/** The rows with each sheet's latest treatment applied; rows of other sheets and excluded rows are returned as they are. */
export function applyDepreciationTreatment(
  rows: readonly StagedRow[],
  mappings: readonly SheetMapping[],
  overrides: readonly DepreciationTreatmentOverride[],
): StagedRow[] {
  const bySheet = latestByKey(overrides, (override) => override.sheetName);
  const mappingOf = mappingsBySheet(mappings);
  return rows.map((row) => {
    const override = bySheet.get(row.sourceSheet);
    if (!override || row.status === 'excluded') return row;
    return treated(row, override, mappingOf.get(row.sourceSheet));
  });
}
