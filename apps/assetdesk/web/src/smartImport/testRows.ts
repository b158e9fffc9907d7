// Test helpers: frozen inputs (so a function that mutates its input throws) and
// staged rows made by hand.
import type { StagedRow } from './stagedRow.ts';

export function deepFreeze<T>(value: T): T {
  if (value !== null && typeof value === 'object' && !Object.isFrozen(value)) {
    Object.freeze(value);
    for (const inner of Object.values(value as object)) deepFreeze(inner);
  }
  return value;
}

let counter = 0;
export function stagedRow(overrides: Partial<StagedRow> = {}): StagedRow {
  counter += 1;
  const sourceSheet = overrides.sourceSheet ?? 'Register';
  const sourceRow = overrides.sourceRow ?? counter + 1;
  return {
    id: `${sourceSheet}_${sourceRow}`,
    sourceWorkbook: 'client.xlsx',
    sourceSheet,
    sourceRow,
    rawRow: {},
    rowType: 'asset',
    status: 'ready',
    detectedClass: 'Computer',
    suggestedClass: 'Computer',
    detectionSource: 'sheet_name',
    confidence: 'medium',
    needsReview: false,
    reviewReason: '',
    mappingWarnings: [],
    reviewedForExport: false,
    values: { description: 'Laptop', cost: 1000 },
    ...overrides,
  };
}
