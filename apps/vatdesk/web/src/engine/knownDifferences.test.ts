// The overview's unexplained balance: known differences added, unworked periods counted.
import { describe, expect, it } from 'vitest';
import { knownDifferences } from './knownDifferences.ts';

const periods = (...unexplained: Array<number | null>) => unexplained.map((value) => ({ computed: { unexplained: value } }));

describe('knownDifferences', () => {
  it.each<[string, Array<number | null>, { total: number; workedPeriods: number; unworkedPeriods: number }]>([
    ['no periods', [], { total: 0, workedPeriods: 0, unworkedPeriods: 0 }],
    ['nothing worked', [null, null], { total: 0, workedPeriods: 0, unworkedPeriods: 2 }],
    ['515.00 in one period, five not worked', [515, null, null, null, null, null], { total: 515, workedPeriods: 1, unworkedPeriods: 5 }],
    // 0.10 + 0.20 = 0.30 to the cent, not 0.30000000000000004.
    ['cents added exactly', [0.1, 0.2, null], { total: 0.3, workedPeriods: 2, unworkedPeriods: 1 }],
    ['differences that cancel', [100, -100], { total: 0, workedPeriods: 2, unworkedPeriods: 0 }],
    ['every period worked', [0, 0.01], { total: 0.01, workedPeriods: 2, unworkedPeriods: 0 }],
  ])('%s', (_, unexplained, expected) => {
    expect(knownDifferences(periods(...unexplained))).toEqual(expected);
  });

  it('matches the all-periods total whenever every period is worked', () => {
    // Ordinary years: with no unworked period the known total is the plain sum to cents.
    for (let n = 1; n <= 12; n += 1) {
      const values = Array.from({ length: n }, (_, i) => ((i * 37) % 11) - 5 + (i % 3) / 100);
      const plain = Math.round(values.reduce((a, b) => a + b, 0) * 100) / 100;
      expect(knownDifferences(periods(...values))).toEqual({ total: plain, workedPeriods: n, unworkedPeriods: 0 });
    }
  });
});
