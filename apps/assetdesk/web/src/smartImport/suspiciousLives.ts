// The review table of a class's questioned useful lives: each row's value, where it
// came from, what it may mean and the life each reading would give; and the
// conversion the user may choose. The source values stay as found until then.
import { isActiveAsset, numberText, yearsText } from './balanceAmounts.ts';
import { lifeReading } from './lifeReading.ts';
import { cellAt, columnLabel, mappingsBySheet } from './mappedCells.ts';
import type { SheetMapping } from './sheetMapping.ts';
import type { StagedRow } from './stagedRow.ts';

/** The rows an item covers; a review item carries more, but only these are read. */
export interface AffectedRows {
  affectedRowIds: readonly string[];
  issueType?: string;
}

export interface SuspiciousLifeRow {
  rowId: string;
  sheetName: string;
  sourceRow: number;
  description: string;
  className: string;
  currentValue: number;
  /** "Column {n} ({header})", empty when the sheet maps no term column. */
  sourceColumn: string;
  sourceHeader: string;
  sourceValue: string;
  note: string;
  proposedRateLife?: number;
  rateAction?: string;
  proposedMonthsLife?: number;
  monthsAction?: string;
}

export interface SuspiciousLifeTable {
  rows: SuspiciousLifeRow[];
  rateButtonLabel: string;
  monthsButtonLabel: string;
  keepButtonLabel: string;
}

/** The term column of a sheet: its useful-life column, else its rate column. */
export const termColumnIndex = (mapping: SheetMapping | undefined): number | undefined =>
  mapping?.columns.usefulLifeYears ?? mapping?.columns.depreciationRate;

function buttonLabel(actions: readonly string[], several: (count: number) => string, none: string): string {
  const distinct = new Set(actions);
  if (actions.length === 0) return none;
  if (actions.length === 1) return actions[0];
  return distinct.size === 1 ? `${actions[0]} (${actions.length})` : several(actions.length);
}

export function suspiciousLifeRows(rows: readonly StagedRow[], item: AffectedRows, mappings: readonly SheetMapping[]): SuspiciousLifeTable {
  const wanted = new Set(item.affectedRowIds);
  const bySheet = mappingsBySheet(mappings);
  const table: SuspiciousLifeRow[] = [];
  for (const row of rows) {
    const life = row.values.usefulLife;
    if (!wanted.has(row.id) || !row.detectedClass || typeof life !== 'number' || !Number.isFinite(life)) continue;
    const mapping = bySheet.get(row.sourceSheet);
    const cell = cellAt(row, mapping, termColumnIndex(mapping));
    const reading = lifeReading(row.detectedClass, life);
    const entry: SuspiciousLifeRow = {
      rowId: row.id,
      sheetName: row.sourceSheet,
      sourceRow: row.sourceRow,
      description: row.assetDescription ?? row.values.description ?? '',
      className: row.detectedClass,
      currentValue: life,
      sourceColumn: cell ? columnLabel(cell) : '',
      sourceHeader: cell?.header ?? '',
      sourceValue: cell && cell.text !== '' ? cell.text : numberText(life),
      note: reading.note,
    };
    const rate = reading.alternativeRateReading;
    if (rate) {
      entry.proposedRateLife = rate.impliedLifeYears;
      entry.rateAction = `Convert ${numberText(rate.ratePercent)}% rate to ${numberText(rate.impliedLifeYears)} years`;
    }
    const months = reading.alternativeMonthsReading;
    if (months) {
      entry.proposedMonthsLife = months.impliedLifeYears;
      entry.monthsAction = `Convert ${numberText(months.monthsValue)} months to ${yearsText(months.impliedLifeYears)}`;
    }
    table.push(entry);
  }
  const classes = new Set(table.map((entry) => entry.className));
  const className = classes.size === 1 ? [...classes][0] : null;
  const rateActions = table.flatMap((entry) => (entry.rateAction ? [entry.rateAction] : []));
  const monthsActions = table.flatMap((entry) => (entry.monthsAction ? [entry.monthsAction] : []));
  return {
    rows: table,
    rateButtonLabel: buttonLabel(rateActions, (n) => `Convert ${className ?? 'these'} rate-like values (${n})`,
      className ? `Convert ${className} rate-like values` : 'Convert rate to useful life'),
    monthsButtonLabel: buttonLabel(monthsActions, (n) => `Convert ${n} month-based values to years`, 'Convert months to useful life years'),
    keepButtonLabel: className ? `Keep ${className} values as-is` : 'Keep values as-is',
  };
}

export type LifeReadingChoice = 'rate' | 'months';

/** A useful life to replace a row's, with the source it was read from. */
export interface LifeChange {
  rowId: string;
  usefulLife: number;
  reading: LifeReadingChoice;
  sourceHeader: string;
  sourceValue: string;
}

/**
 * The changes one reading proposes for the table's rows; rows the user left out and
 * rows without a positive proposal are not changed.
 */
export function lifeChanges(
  table: readonly SuspiciousLifeRow[],
  reading: LifeReadingChoice,
  leftOut: ReadonlySet<string> = new Set(),
): LifeChange[] {
  return table.flatMap((entry) => {
    if (leftOut.has(entry.rowId)) return [];
    const usefulLife = reading === 'rate' ? entry.proposedRateLife : entry.proposedMonthsLife;
    if (usefulLife === undefined || !(usefulLife > 0)) return [];
    return [{ rowId: entry.rowId, usefulLife, reading, sourceHeader: entry.sourceHeader, sourceValue: entry.sourceValue }];
  });
}

/**
 * Replaces the useful life of each listed row that is not excluded. A rate reading
 * records where the life came from, so the converted value is not questioned again.
 */
export function convertLives(rows: readonly StagedRow[], changes: readonly LifeChange[]): StagedRow[] {
  const byRow = new Map(changes.filter((change) => change.usefulLife > 0).map((change) => [change.rowId, change]));
  return rows.map((row) => {
    const change = byRow.get(row.id);
    if (!change || !isActiveAsset(row)) return row;
    const values = { ...row.values, usefulLife: change.usefulLife };
    delete values.depreciationProvenance;
    if (change.reading === 'rate') {
      values.depreciationProvenance = {
        sourceHeader: change.sourceHeader,
        sourceValue: change.sourceValue,
        interpretation: 'annual_percentage_rate',
        convertedUsefulLife: change.usefulLife,
        decision: 'converted_to_useful_life',
        alreadyConverted: true,
      };
    }
    return { ...row, values };
  });
}
