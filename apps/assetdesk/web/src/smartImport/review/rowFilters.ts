// The row table's filters: which staged asset rows each shows, with its count, and the
// issue focus that narrows any filter to the rows the last decision touched.
import type { StagedRow } from '../stagedRow.ts';
import type { RowFilter } from './reviewState.ts';

export const ROW_FILTERS: readonly { filter: RowFilter; label: string }[] = [
  { filter: 'needs_review', label: 'Needs Review' },
  { filter: 'ready', label: 'Ready' },
  { filter: 'disposals', label: 'Possible Disposals' },
  { filter: 'unclassified', label: 'Unclassified' },
  { filter: 'excluded', label: 'Excluded' },
  { filter: 'all', label: 'All Rows' },
];

const isAsset = (row: StagedRow) => row.rowType === 'asset';
export const rowClassOf = (row: StagedRow): string | null => row.detectedClass ?? row.suggestedClass;

export function matchesFilter(row: StagedRow, filter: RowFilter): boolean {
  if (!isAsset(row)) return false;
  switch (filter) {
    case 'needs_review': return row.status !== 'excluded' && (row.needsReview || row.status !== 'ready');
    case 'ready': return row.status === 'ready';
    case 'disposals': return row.possibleDisposalPairId !== undefined;
    case 'unclassified': return row.status !== 'excluded' && rowClassOf(row) === null;
    case 'excluded': return row.status === 'excluded';
    case 'all': return true;
  }
}

export function filterCounts(rows: readonly StagedRow[]): Record<RowFilter, number> {
  const counts = { needs_review: 0, ready: 0, disposals: 0, unclassified: 0, excluded: 0, all: 0 };
  for (const row of rows) for (const { filter } of ROW_FILTERS) if (matchesFilter(row, filter)) counts[filter] += 1;
  return counts;
}

/** The rows the table shows: those of the filter, and of the focus while one is set. */
export function visibleRows(rows: readonly StagedRow[], filter: RowFilter, focus: readonly string[] | null): StagedRow[] {
  const focused = focus ? new Set(focus) : null;
  return rows.filter((row) => matchesFilter(row, filter) && (!focused || focused.has(row.id)));
}
