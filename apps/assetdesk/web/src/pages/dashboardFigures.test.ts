import { describe, expect, it } from 'vitest';
import { costByClassSlices, dashboardPosition, positionAsOf } from './dashboardFigures.ts';
import { reportingYearOptions } from '../lib/reportingYear.ts';
import type { Asset } from '../model/asset.ts';

const rows = (amounts: number[]) => amounts.map((amount, i) => ({ assetClass: `Class ${i + 1}`, amount }));

describe('cost-by-class slices', () => {
  it('gathers the classes from the first below 2 % into one slice', () => {
    const slices = costByClassSlices(rows([400, 300, 200, 15, 10, 5, 5, 5]));
    expect(slices.map((s) => s.name)).toEqual(['Class 1', 'Class 2', 'Class 3', 'Smaller classes (5)']);
    expect(slices[3]!.value).toBe(40);
  });

  it('shows one small class at the end by itself', () => {
    expect(costByClassSlices(rows([500, 300, 190, 10])).map((s) => s.name)).toEqual(['Class 1', 'Class 2', 'Class 3', 'Class 4']);
  });

  it('never draws more than six slices', () => {
    expect(costByClassSlices(rows([100, 100, 100, 100, 100, 100, 100, 100]))).toHaveLength(6);
    expect(costByClassSlices(rows([100, 100, 100, 100, 100, 100, 100, 100]))[5]!.name).toBe('Smaller classes (3)');
  });
});

const asset = (code: string, extra: Partial<Asset>): Asset => ({ code, name: code, assetClass: 'Computer', cost: 1200, residualValue: 0, usefulLife: 1, ...extra });

describe('dashboard position', () => {
  it('splits active and work in progress and counts the year activity', () => {
    const assets = [
      asset('A', { purchaseDate: '2025-03-01' }),
      asset('B', { purchaseDate: '2025-06-01', status: 'WIP', wipNotInUse: true }),
      asset('C', { purchaseDate: '2024-03-01', disposed: true, disposalDate: '2025-05-31', proceeds: 100 }),
    ];
    const p = dashboardPosition(assets, 2, 2026, 'Monthly');
    expect([p.totalActiveAssets, p.activeNonWipAssetCost, p.wipAssetCount, p.wipCost]).toEqual([1, 1200, 1, 1200]);
    expect(p.activeNonWipCarryingAmount).toBe(0);
    expect(p.fullyDepreciatedCount).toBe(1);
    expect(p.currentYearAdditions).toBe(1200);
    expect(p.cashFlowFromProceeds).toBe(100);
    expect(p.disposalsByClass).toEqual([{ assetClass: 'Computer', amount: 1200 }]);
  });

  it('as of today counts what is held today, not at the year end', () => {
    const assets = [asset('A', { purchaseDate: '2025-03-01' }), asset('L', { purchaseDate: '2025-03-02' })];
    expect(positionAsOf(assets, '2025-03-01', 2, 'Monthly').totalActiveAssets).toBe(1);
  });

  it('offers years with assets, the current year and five projection years', () => {
    const options = reportingYearOptions([asset('A', { purchaseDate: '2023-05-01' })], 2, new Date(2026, 5, 15));
    expect(options.map((o) => o.fyYear)).toEqual([2024, 2025, 2026, 2027, 2028, 2029, 2030, 2031, 2032]);
    expect(options.find((o) => o.fyYear === 2028)!.label).toBe('FY2028 — year ending 29 Feb 2028 (projection)');
    expect(options.find((o) => o.fyYear === 2027)!.isProjection).toBe(false);
  });
});
