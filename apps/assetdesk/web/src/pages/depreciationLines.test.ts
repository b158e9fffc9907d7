import { describe, expect, it } from 'vitest';
import { buildDepreciationSchedule } from '../engine/depreciationSchedule.ts';
import { generateAssets } from '../engine/generatedRegister.ts';
import { scheduleLines } from './depreciationLines.ts';

describe('scheduleLines', () => {
  it('reads each class group, then its subtotal, and ends on the grand total', () => {
    const schedule = buildDepreciationSchedule(generateAssets(300, 7, 2), 2, 2026, 'Monthly');
    const lines = scheduleLines(schedule);
    const expected = [
      ...schedule.groups.flatMap((group) => [...group.rows.map((row) => `asset ${row.code}`), `subtotal ${group.assetClass}`]),
      'total',
    ];
    expect(lines.map((line) => (line.kind === 'asset' ? `asset ${line.row.code}` : line.kind === 'subtotal' ? `subtotal ${line.assetClass}` : 'total'))).toEqual(expected);
    expect(new Set(lines.map((line) => line.key)).size).toBe(lines.length);
    expect(lines.at(-1)).toMatchObject({ kind: 'total', amounts: schedule.totals });
  });

  it('keeps the grand total line for an empty year', () => {
    const schedule = buildDepreciationSchedule([], 2, 2026, 'Monthly');
    expect(scheduleLines(schedule)).toEqual([{ kind: 'total', key: 'total', amounts: schedule.totals }]);
  });
});
