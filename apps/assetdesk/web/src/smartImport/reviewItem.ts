// Making one review item and the fixes many items share.
import type { CurrentMapping, IssueGroup, IssueLevel, SuggestedFix } from './issueGroup.ts';
import { defaultLevel } from './issueTypes.ts';
import type { SheetMapping } from './sheetMapping.ts';

export type ItemDraft = Omit<IssueGroup, 'issueLevel' | 'affectedRowCount' | 'acknowledged'> & { issueLevel?: IssueLevel };

/** The item with its row count, its level (the type's default unless given) and not yet acknowledged. */
export function reviewItem(draft: ItemDraft): IssueGroup {
  return {
    ...draft,
    issueLevel: draft.issueLevel ?? defaultLevel(draft.issueType),
    affectedRowIds: [...draft.affectedRowIds],
    affectedRowCount: draft.affectedRowIds.length,
    acknowledged: false,
  };
}

/** "Column {n}", n counted from 1. */
export const columnLabel = (columnIndex: number): string => `Column ${columnIndex + 1}`;

/** The column a mapping gives a field, as an item shows it. */
export function currentMapping(mapping: SheetMapping, column: keyof SheetMapping['columns'], field: string, missingLabel: string): CurrentMapping {
  const index = mapping.columns[column];
  return index === undefined ? { field, columnIndex: null, label: missingLabel } : { field, columnIndex: index, label: columnLabel(index) };
}

export const reviewIndividualRows = (itemId: string): SuggestedFix => ({
  id: `${itemId}-review-rows`, label: 'Review individual rows', description: 'Show the affected rows in the table below.', action: 'review_rows',
});

export const reviewTheseRows = (itemId: string): SuggestedFix => ({
  id: `${itemId}-review-rows`, label: 'Review these rows', description: '', action: 'review_rows',
});

export const excludeRows = (itemId: string, description = 'Remove these rows from the clean class sheets.'): SuggestedFix => ({
  id: `${itemId}-exclude-rows`,
  label: 'Exclude these rows from active import',
  description,
  action: 'exclude_rows',
  resultHint: 'Excluded from active import.',
});
