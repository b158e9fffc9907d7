// Difference rows as the screens handle them: a new row, the suggested rows a new
// workbook starts with, a list's total, and which rows share a deferred tax row.
import { indexTemporaryRows } from '../engine/differences.ts';
import type { AdjustmentRow, DeferredTaxScheduleRow } from '../engine/workbook.ts';
import { createAdjustmentRow } from '../model/rows.ts';

export type DifferenceList = 'permanentDifferences' | 'temporaryDifferences';

export function newDifferenceRow(list: DifferenceList): AdjustmentRow {
  return { ...createAdjustmentRow('', 0, list === 'permanentDifferences' ? 'Permanent differences' : 'Other'), isCustom: true };
}

/** An item row a new workbook starts with, still without an amount. */
export function isSuggestedRow(row: AdjustmentRow): boolean {
  return (
    row.isCustom !== true &&
    typeof row.description === 'string' &&
    row.description.trim() !== '' &&
    Math.abs(row.amount) <= 0.005 &&
    !row.warning
  );
}

export function sumRowAmounts(rows: readonly AdjustmentRow[] | undefined): number {
  let total = 0;
  for (const row of rows ?? []) {
    if (typeof row.amount === 'number' && Number.isFinite(row.amount)) total += row.amount;
  }
  return total;
}

export interface LinkGroupNote {
  deferredRowDescription: string;
  groupSize: number;
}

/** For each temporary row in a linked group of two or more: the schedule row it feeds and the group's size. */
export function differenceLinkGroups(schedule: readonly DeferredTaxScheduleRow[], temporary: readonly AdjustmentRow[]): Map<string, LinkGroupNote> {
  const notes = new Map<string, LinkGroupNote>();
  const index = indexTemporaryRows(temporary);
  for (const row of schedule) {
    if (typeof row.deferredLinkKey !== 'string' || row.deferredLinkKey === '') continue;
    const { members } = index.groupOf(row.deferredLinkKey);
    if (members.length < 2) continue;
    const description = typeof row.description === 'string' && row.description.trim() !== '' ? row.description : 'the linked deferred tax row';
    for (const member of members) {
      if (typeof member.id === 'string' && !notes.has(member.id)) notes.set(member.id, { deferredRowDescription: description, groupSize: members.length });
    }
  }
  return notes;
}
