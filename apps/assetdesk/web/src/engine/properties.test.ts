// Properties that must hold for any register: the schedule's movement per class and in
// total, subtotals adding to the totals, depreciation within its bounds and allowances
// within cost. Run over generated registers with consistent take-on balances.
import { describe, expect, it } from 'vitest';
import { depreciates } from '../model/assetClasses.ts';
import { bookDepreciationToFyEnd, type Convention } from './bookDepreciation.ts';
import { buildDepreciationSchedule, type ScheduleAmounts, type ScheduleRow } from './depreciationSchedule.ts';
import { fyEndDate } from './fiscalYear.ts';
import { generateAssets } from './generatedRegister.ts';
import { accumulatedTaxAllowances } from './taxAllowances.ts';

const YEARS = [2016, 2019, 2022, 2024, 2025, 2026, 2028, 2032];
const KEYS: (keyof ScheduleAmounts)[] = [
  'originalCost',
  'openingAccumDep',
  'openingCarryingValue',
  'additions',
  'currentYearDepreciation',
  'closingAccumDep',
  'closingCarryingValue',
];

/** Opening + additions − depreciation − carrying amount disposed − closing. */
function movementGap(rows: ScheduleRow[]): number {
  let gap = 0;
  for (const row of rows) {
    const disposedCarrying = row.disposedInFy ? row.originalCost - (row.openingAccumDep + row.currentYearDepreciation) : 0;
    gap += row.openingCarryingValue + row.additions - row.currentYearDepreciation - disposedCarrying - row.closingCarryingValue;
  }
  return gap;
}

describe.each([
  [2, 'Monthly', 11],
  [2, 'Daily', 12],
  [6, 'Monthly', 13],
  [12, 'Daily', 14],
] as Array<[number, Convention, number]>)('year end month %d, %s', (month, convention, seed) => {
  const assets = generateAssets(200, seed, month);

  it('moves opening to closing per class and in total, and subtotals add to the totals', () => {
    for (const year of YEARS) {
      const schedule = buildDepreciationSchedule(assets, month, year, convention);
      for (const group of schedule.groups) {
        expect(Math.abs(movementGap(group.rows)), `${group.assetClass} FY${year}`).toBeLessThan(0.005);
      }
      const all = schedule.groups.flatMap((g) => g.rows);
      expect(Math.abs(movementGap(all)), `FY${year}`).toBeLessThan(0.005);
      for (const key of KEYS) {
        const sum = schedule.groups.reduce((s, g) => s + g.subtotals[key], 0);
        expect(Math.abs(sum - schedule.totals[key]), `${key} FY${year}`).toBeLessThan(0.005);
      }
    }
  });

  it('keeps accumulated depreciation within cost less the residual in force, unless complete at take-on', () => {
    for (const asset of assets) {
      if (!depreciates(asset.assetClass) || asset.depreciationCompleteAtTakeOn) continue;
      for (const year of YEARS) {
        const accumulated = bookDepreciationToFyEnd(asset, month, year, convention);
        // The residual in force: the estimate's from its effective date, else the asset's.
        const changed = asset.estimateChangeDate !== undefined && asset.estimateChangeDate <= fyEndDate(year, month);
        const residual = changed ? (asset.estimateChangeResidualValue ?? 0) : (asset.residualValue ?? 0);
        expect(accumulated, asset.code).toBeGreaterThanOrEqual(0);
        expect(accumulated, `${asset.code} FY${year}`).toBeLessThanOrEqual((asset.cost ?? 0) - residual + 1e-9);
      }
    }
  });

  it('keeps allowances within cost', () => {
    for (const asset of assets) {
      for (const year of YEARS) {
        const allowances = accumulatedTaxAllowances(asset, month, year);
        expect(allowances).toBeGreaterThanOrEqual(0);
        expect(allowances, `${asset.code} FY${year}`).toBeLessThanOrEqual(asset.cost ?? 0);
      }
    }
  });
});
