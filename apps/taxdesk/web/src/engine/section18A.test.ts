import { describe, expect, it } from 'vitest';
import { compileTaxWorkbook } from './compile.ts';
import { computeCurrentTax } from './currentTax.ts';
import { readTaxWorkbook } from './readWorkbook.ts';
import { SECTION_18A_BROUGHT_FORWARD_LABEL, SECTION_18A_RECON_LABEL, applySection18ALimit } from './section18A.ts';

// A workbook as stored, read as the page reads it.
const workbook = (currentTax: Record<string, unknown>) => readTaxWorkbook({ taxRate: 27, currentTax });
const row = (description: string, amount: number) => ({ id: description, description, amount });

// A small generator with a fixed seed, so a failure names a case that can be run again.
function random(seed: number) {
  let state = seed >>> 0;
  return () => {
    state = (state * 1664525 + 1013904223) >>> 0;
    return state / 2 ** 32;
  };
}

describe('section 18A limit', () => {
  it.each([
    // donations, income with them deducted, brought forward → allowed, adjustment, carried forward, why
    [240000, 1720000, 0, 196000, 44000, 44000, 'over the limit: 10% of 1,960,000'],
    [150000, 1850000, 0, 150000, 0, 0, 'within the limit'],
    [0, 500000, 30000, 30000, -30000, 0, 'brought forward deducted in full within the limit'],
    [40000, 460000, 30000, 50000, -10000, 20000, 'this year first fills the limit, part of what was brought forward waits'],
    [100000, -100000, 0, 0, 100000, 100000, 'no income before the deduction: nothing deductible'],
    [50000, 450000, -7000, 50000, 0, 0, 'a negative brought-forward figure counts as none'],
  ])('%s on %s with %s brought forward', (donations, income, broughtForward, allowed, adjustment, carriedForward) => {
    const result = applySection18ALimit(donations, income, broughtForward);
    expect(result.allowed).toBeCloseTo(allowed, 9);
    expect(result.adjustment).toBeCloseTo(adjustment, 9);
    expect(result.carriedForward).toBeCloseTo(carriedForward, 9);
  });

  it('the year tried by hand: profit 1,960,000, donations 240,000', () => {
    const out = compileTaxWorkbook(workbook({ accountingProfit: 1960000, permanentDifferences: [row('Donations', -240000)] }));
    expect(out.currentTax.taxableIncomeBeforeLoss).toBe(1764000);
    expect(out.currentTax.currentTax).toBeCloseTo(476280, 6);
    expect(out.currentTax.section18A.carriedForward).toBe(44000);
    const line = out.reconciliation.reconItems.find((item) => item.label === SECTION_18A_RECON_LABEL);
    expect(line?.amount).toBeCloseTo(11880, 6);
    expect(Math.abs(out.reconciliation.reconDifference)).toBeLessThan(0.005);
  });

  it('donations brought forward are deducted next year and reconcile', () => {
    const out = compileTaxWorkbook(workbook({ accountingProfit: 500000, donationsBroughtForward: 44000 }));
    expect(out.currentTax.taxableIncomeBeforeLoss).toBe(456000);
    expect(out.reconciliation.reconItems.find((item) => item.label === SECTION_18A_BROUGHT_FORWARD_LABEL)?.amount).toBeCloseTo(-11880, 6);
    expect(Math.abs(out.reconciliation.reconDifference)).toBeLessThan(0.005);
  });

  // Ordinary years (donations within the limit, nothing brought forward) keep taxable
  // income exactly the sum of profit and differences, with no note and no recon line.
  it('ordinary years are unchanged', () => {
    const next = random(18);
    for (let i = 0; i < 200; i += 1) {
      const profit = Math.round(next() * 5e7) / 100 + 1000;
      const other = Math.round((next() - 0.5) * 2e6) / 100;
      const base = profit + other;
      const donations = base > 0 ? Math.round(next() * base * 10) / 100 : 0;
      const temporary = Math.round((next() - 0.5) * 1e6) / 100;
      const result = computeCurrentTax(
        workbook({ accountingProfit: profit, permanentDifferences: [row('Donations', -donations), row('Entertainment', other)], temporaryDifferences: [row('Provisions', temporary)] }),
      );
      const expected = profit + (-donations + other) + temporary;
      if (donations > (Math.max(0, expected + donations) * 10) / 100) continue;
      expect(result.taxableIncomeBeforeLoss).toBe(expected);
      expect(result.section18A.adjustment).toBe(0);
      expect(result.permanentDifferences[0].warning).toBe('');
      const out = compileTaxWorkbook(workbook({ accountingProfit: profit, permanentDifferences: [row('Donations', -donations), row('Entertainment', other)] }));
      expect(out.reconciliation.reconItems.map((item) => item.label)).not.toContain(SECTION_18A_RECON_LABEL);
    }
  }, 60_000);
});
