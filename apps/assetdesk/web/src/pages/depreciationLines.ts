// The Depreciation page's table as one list of lines, in the order they are read: each
// class group's asset rows followed by its subtotal, then the grand total. A long
// schedule draws only the lines near the view, so the lines need one index each.
import type { DepreciationSchedule, ScheduleAmounts, ScheduleRow } from '../engine/depreciationSchedule.ts';

export type ScheduleLine =
  | { kind: 'asset'; key: string; row: ScheduleRow }
  | { kind: 'subtotal'; key: string; assetClass: string; amounts: ScheduleAmounts }
  | { kind: 'total'; key: string; amounts: ScheduleAmounts };

export function scheduleLines(schedule: DepreciationSchedule): ScheduleLine[] {
  const lines: ScheduleLine[] = [];
  for (const group of schedule.groups) {
    for (const row of group.rows) lines.push({ kind: 'asset', key: `asset:${row.code}`, row });
    lines.push({ kind: 'subtotal', key: `subtotal:${group.assetClass}`, assetClass: group.assetClass, amounts: group.subtotals });
  }
  lines.push({ kind: 'total', key: 'total', amounts: schedule.totals });
  return lines;
}
