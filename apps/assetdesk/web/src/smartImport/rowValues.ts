// Reading an asset's values from a register line through the columns the mapping chose.
import { cellText } from '../import/cellText.ts';
import { usefulLifeYearsFromCell } from '../import/depreciationTerms.ts';
import { parseImportDate } from '../import/parseImportDate.ts';
import { parseMoney } from '../import/parseMoney.ts';
import type { DetectedField, Detection } from './headerKeywords.ts';
import type { StagedValues } from './stagedRow.ts';

export const SLASH_DATE = /^\d{1,2}\/\d{1,2}\/\d{4}$/;

/**
 * "YYYY-MM-DD" where the date reads; a slash date as written (its order is settled
 * over the whole column later); a year-first text that does not read, as written.
 */
export function readRowDate(value: unknown): string | undefined {
  const text = cellText(value);
  if (text === '') return undefined;
  if (SLASH_DATE.test(text)) return text;
  const reading = parseImportDate(text);
  if (reading.ok) return reading.iso;
  return /^\d{4}[-/]\d{1,2}[-/]\d{1,2}$/.test(text) ? text : undefined;
}

export function readMoney(value: unknown): number | undefined {
  if (typeof value === 'number') return Number.isFinite(value) ? value : undefined;
  const text = cellText(value);
  return text === '' ? undefined : parseMoney(text) ?? undefined;
}

/** The columns of the current header, by detected field. */
export interface RowColumns {
  headers: readonly string[];
  detection: Detection;
  termUnit: string | null;
}

export const columnOf = (columns: RowColumns, field: DetectedField): number => {
  const header = columns.detection[field];
  return header === null ? -1 : columns.headers.indexOf(header);
};

export function readRowValues(cells: readonly unknown[], columns: RowColumns): StagedValues {
  const values: StagedValues = {};
  const cell = (field: DetectedField) => {
    const index = columnOf(columns, field);
    return index < 0 ? undefined : cells[index];
  };
  const text = (field: DetectedField) => {
    const found = cellText(cell(field));
    return found === '' ? undefined : found;
  };
  const set = <K extends keyof StagedValues>(key: K, value: StagedValues[K] | undefined) => {
    if (value !== undefined) values[key] = value;
  };
  set('referenceCode', text('assetId'));
  set('description', text('description'));
  set('location', text('location'));
  set('supplier', text('supplier'));
  set('serialOrRegistration', text('serial'));
  set('purchaseDate', readRowDate(cell('purchaseDate')));
  set('takeOnDate', readRowDate(cell('takeOnDate')));
  set('disposalDate', readRowDate(cell('disposalDate')));
  set('disposalProceeds', readMoney(cell('disposals')));
  set('cost', readMoney(cell('cost')));
  set('residualValue', readMoney(cell('residualValue')));
  set('carryingAmount', readMoney(cell('carryingAmount')));
  set('leaseTermYears', readMoney(cell('leaseTermYears')));
  set('accDepreciationAtTakeOn', readMoney(cell('accumulatedDepreciation')));
  const life = cell('usefulLife');
  if (cellText(life) !== '') {
    set('usefulLife', usefulLifeYearsFromCell(columns.detection.usefulLife ?? undefined, life, { unitOverride: columns.termUnit ?? undefined }));
  }
  return values;
}
