// What the issue review dialog shows of one item: its heading, the sheet it concerns,
// the classes its rows were given, the rows listed and, for items about a column, the
// field whose column the user may change.
import type { IssueGroup, IssueType } from '../issueGroup.ts';
import { rowClass } from '../reviewStatus.ts';
import type { StagedRow } from '../stagedRow.ts';
import { fieldLabel } from '../wizard/columnMapping.ts';
import type { PickerField } from './ColumnPicker.tsx';

/** The most affected rows listed; depreciation completion lists them all, each to be ticked. */
export const SHOWN_ROW_LIMIT = 100;

const COST_TYPES: ReadonlySet<IssueType> = new Set(['missing_cost', 'ambiguous_cost_column']);

/** The field whose column each column-related type may correct. */
const COLUMN_FIELDS: Partial<Record<IssueType, string>> = {
  missing_cost: 'cost',
  ambiguous_cost_column: 'cost',
  missing_description: 'description',
  description_quality: 'description',
  depreciation_terms: 'usefulLife',
  missing_purchase_dates: 'purchaseDate',
};

/** The fields a column can be chosen for, in the order of the mapping review. */
export const PICKER_FIELDS: readonly PickerField[] = [
  'assetId', 'description', 'purchaseDate', 'cost', 'accumulatedDepreciation', 'carryingAmount', 'residualValue', 'usefulLife', 'location',
].map((field) => ({ field, label: fieldLabel(field) }));

export function issueHeading(item: Pick<IssueGroup, 'issueType' | 'title' | 'sheetName'>): string {
  return COST_TYPES.has(item.issueType) && item.sheetName ? `Fix cost mapping for ${item.sheetName}` : item.title;
}

/** The item's sheet, or "Multiple sheets" when its rows span several or it names none. */
export function issueSheetLabel(item: Pick<IssueGroup, 'sheetName' | 'sourceSheetNames'>, rows: readonly StagedRow[]): string {
  const sheets = new Set([...(item.sourceSheetNames ?? []), ...rows.map((row) => row.sourceSheet)]);
  if (sheets.size > 1) return 'Multiple sheets';
  return item.sheetName || ([...sheets][0] ?? 'Multiple sheets');
}

/** The item's rows in scan order. */
export function affectedRows(item: Pick<IssueGroup, 'affectedRowIds'>, rows: readonly StagedRow[]): StagedRow[] {
  const ids = new Set(item.affectedRowIds);
  return rows.filter((row) => ids.has(row.id));
}

/** The distinct classes of the rows in order, or "-" when none has one. */
export function detectedClasses(rows: readonly StagedRow[]): string {
  const classes = [...new Set(rows.flatMap((row) => { const name = rowClass(row); return name ? [name] : []; }))];
  return classes.length === 0 ? '-' : classes.join(', ');
}

/** The rows listed: at most `SHOWN_ROW_LIMIT`, every one for depreciation completion. */
export const shownRows = (item: Pick<IssueGroup, 'issueType'>, rows: readonly StagedRow[]): StagedRow[] =>
  (item.issueType === 'depreciation_completion' ? [...rows] : rows.slice(0, SHOWN_ROW_LIMIT));

/** The field "Change mapping" opens on, for an item about one sheet's column; null otherwise. */
export function columnField(item: Pick<IssueGroup, 'issueType' | 'currentMapping'>): string | null {
  const field = COLUMN_FIELDS[item.issueType];
  if (!field) return null;
  const mapped = item.currentMapping?.field;
  return mapped && PICKER_FIELDS.some((option) => option.field === mapped) ? mapped : field;
}

/** Other PPE rows without a residual value: a class applied to them needs the R0 confirmation first. */
export const needsResidualConfirmation = (rows: readonly StagedRow[]): boolean =>
  rows.some((row) => row.values.residualValue === undefined);
