// One take-on date given for the whole file: every row that brings opening balances
// without a date of its own takes it, and is validated again.
import { flagBlockedAndDuplicates } from './flagBlockedAndDuplicates.ts';
import type { ImportMode, StagedRow, ValidationContext } from './stagedRow.ts';
import { revalidateRow } from './validateImportRow.ts';

/** The rows with `date` ("YYYY-MM-DD") as the take-on date of each of `rowIds` that has none. */
export function withFileTakeOnDate(
  rows: readonly StagedRow[],
  rowIds: readonly string[],
  date: string,
  context: ValidationContext | null,
  mode: ImportMode,
  allowedCustomClasses: ReadonlySet<string>,
): StagedRow[] {
  const chosen = new Set(rowIds);
  const next = rows.map((row) =>
    chosen.has(row.id) && !row.parsed.takeOnDate
      ? revalidateRow({ ...row, parsed: { ...row.parsed, takeOnDate: date } }, context, mode, allowedCustomClasses)
      : row,
  );
  return flagBlockedAndDuplicates(next, mode);
}
