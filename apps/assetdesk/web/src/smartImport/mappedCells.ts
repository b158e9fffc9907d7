// A staged row's source cells by column: the raw row is keyed by header text, so a
// column of the sheet's mapping is found through the mapping's header values.
import { cellText } from '../import/cellText.ts';
import type { MappedColumn, SheetMapping } from './sheetMapping.ts';
import type { StagedRow } from './stagedRow.ts';

export interface SourceCell {
  columnIndex: number;
  header: string;
  value: unknown;
  text: string;
}

/** The cell under 0-based `columnIndex`, or null when the sheet has no such column. */
export function cellAt(row: StagedRow, mapping: SheetMapping | undefined, columnIndex: number | undefined): SourceCell | null {
  if (!mapping || columnIndex === undefined) return null;
  const header = mapping.headerValues[columnIndex];
  if (header === undefined) return null;
  const value = Object.prototype.hasOwnProperty.call(row.rawRow, header) ? row.rawRow[header] : undefined;
  return { columnIndex, header, value, text: cellText(value) };
}

export const mappedCell = (row: StagedRow, mapping: SheetMapping | undefined, column: MappedColumn): SourceCell | null =>
  cellAt(row, mapping, mapping?.columns[column]);

export const mappedHeader = (mapping: SheetMapping | undefined, column: MappedColumn): string | undefined => {
  const index = mapping?.columns[column];
  return index === undefined ? undefined : mapping?.headerValues[index];
};

/** Mappings by sheet name. */
export function mappingsBySheet(mappings: readonly SheetMapping[]): Map<string, SheetMapping> {
  return new Map(mappings.map((mapping) => [mapping.sheetName, mapping]));
}

/** "Column {n} ({header})", n counted from 1. */
export const columnLabel = (cell: { columnIndex: number; header: string }): string => `Column ${cell.columnIndex + 1} (${cell.header})`;
