import { describe, expect, it } from 'vitest';
import { evaluateRegisterHealth, healthStatusText, moreRowsText, type HealthContext } from './registerHealth.ts';
import type { Asset } from '../model/asset.ts';

const CONTEXT: HealthContext = { isFarmingEntity: false, fyEndMonth: 2, reportFyYear: 2026, convention: 'Monthly' };

const computer = (code: string, extra: Partial<Asset> = {}): Asset => ({
  code,
  name: `Laptop ${code}`,
  assetClass: 'Computer',
  purchaseDate: '2025-04-01',
  cost: 12000,
  residualValue: 0,
  usefulLife: 3,
  taxTreatment: 'Section 11(e) wear-and-tear',
  taxPeriod: 3,
  origin: 'manual',
  ...extra,
});

describe('Register Health', () => {
  it('passes a clean register with every passed label', () => {
    const result = evaluateRegisterHealth([computer('COMP0001')], CONTEXT);
    expect(result.status).toBe('passed');
    expect(healthStatusText(result)).toBe('Tolvar Checks Passed');
    expect(result.passedChecks).toContain('All active assets have purchase dates');
    expect(result.carryingAmountDateLabel).toBe('28 February 2026');
  });

  it('counts two critical checks on 3 and 2 assets and 4 review rows', () => {
    const assets = [
      computer('C1', { cost: -5 }),
      computer('C2', { cost: -5 }),
      computer('C3', { cost: -5 }),
      computer('C4', { residualValue: -1 }),
      computer('C5', { residualValue: -1 }),
      computer('R1', { taxCost: 1 }),
      computer('R2', { taxCost: 2 }),
      computer('R3', { taxCost: 3 }),
      computer('R4', { taxCost: 4 }),
    ];
    const result = evaluateRegisterHealth(assets, CONTEXT);
    expect(result.criticalIssues.map((i) => [i.id, i.count])).toEqual([
      ['negative-residual', 2],
      ['negative-cost', 3],
    ]);
    expect(result.reviewIssues.map((i) => [i.id, i.count])).toEqual([['tax-cost-not-applied', 4]]);
    expect(healthStatusText(result)).toBe('Attention Required · 5 critical · 4 review');
  });

  it('keeps the per-asset reasons and the carrying amount at the report year end', () => {
    const assets = [
      computer('A', { purchaseDate: '25/04/2025' }),
      { ...computer('B', { assetClass: 'Spaceships' }) },
      computer('D', { disposed: true, disposalDate: '2025/05/01' }),
      computer('E', { usefulLife: undefined, taxTreatment: undefined }),
    ];
    const result = evaluateRegisterHealth(assets, CONTEXT);
    const rows = Object.fromEntries([...result.criticalIssues, ...result.reviewIssues].map((i) => [i.id, i.assets.map((a) => [a.code, a.reason, a.carryingAmount])]));
    expect(rows['non-iso-date']).toEqual([
      ['A', 'Non-ISO date value in: purchase date', null],
      ['D', 'Non-ISO date value in: disposal date', null],
    ]);
    expect(rows['unknown-asset-class']).toEqual([['B', 'Class "Spaceships" is not a supported Tolvar class', null]]);
    expect(rows['missing-useful-life']).toEqual([['E', 'No useful life captured for a depreciable asset', expect.any(Number)]]);
    expect(rows['missing-tax-info']![0]![1]).toBe('No tax treatment captured');
  });

  it('runs without a year-end month, showing no amounts and no s11(o) rows', () => {
    const result = evaluateRegisterHealth([computer('A', { residualValue: -1 })], { ...CONTEXT, fyEndMonth: null, reportFyYear: null });
    expect(result.criticalIssues[0]!.assets[0]!.carryingAmount).toBeNull();
    expect(result.carryingAmountDateLabel).toBeNull();
  });

  it('shows 100 rows and then counts the rest', () => {
    const assets = Array.from({ length: 101 }, (_, i) => computer(`C${i}`, { cost: -1 }));
    const issue = evaluateRegisterHealth(assets, CONTEXT).criticalIssues[0]!;
    expect(issue.count).toBe(101);
    expect(moreRowsText(issue.count)).toBe('… and 1 more asset with this issue.');
    expect(moreRowsText(102)).toBe('… and 2 more assets with this issue.');
    expect(moreRowsText(100)).toBeNull();
  });

  it('flags a farming treatment kept on a register that is no longer farming', () => {
    const asset = computer('F', { assetClass: 'Farming equipment', taxTreatment: 'Section 12B farming (50/30/20)', taxPeriod: undefined });
    const legacy = evaluateRegisterHealth([asset], CONTEXT).reviewIssues.find((i) => i.id === 'legacy-tax-treatment');
    expect(legacy?.assets[0]?.reason).toBe('"Section 12B farming (50/30/20)" is not offered for Farming equipment on this register');
    expect(evaluateRegisterHealth([asset], { ...CONTEXT, isFarmingEntity: true }).reviewIssues.some((i) => i.id === 'legacy-tax-treatment')).toBe(false);
  });
});
