import { describe, expect, it } from 'vitest';
import { apportionIssueMl } from './apportion.ts';

describe('apportionIssueMl', () => {
  it.each([
    [1, 50, 0, 1],
    [10_001, 33.33, 3_333, 6_668],
    [120_500, 0.5, 602, 119_898],
    [100_000, 100, 100_000, 0],
    [Number.MAX_SAFE_INTEGER, 99.99, Math.floor(Number.MAX_SAFE_INTEGER / 10000) * 9999 + Math.floor(((Number.MAX_SAFE_INTEGER % 10000) * 9999) / 10000), null],
  ])('%d ml at %d %% gives %d eligible', (ml, pct, eligible, nonEligible) => {
    const r = apportionIssueMl(ml, pct);
    expect(r.ok && r.eligibleMl).toBe(eligible);
    if (r.ok) expect(r.eligibleMl + r.nonEligibleMl).toBe(ml);
    if (nonEligible !== null) expect(r.ok && r.nonEligibleMl).toBe(nonEligible);
  });

  it.each([
    [1000, 12.345, 'Eligible percentage supports at most two decimal places.'],
    [1000, 100.5, 'Eligible percentage must be between 0% and 100%.'],
    [1000, -1, 'Eligible percentage must be between 0% and 100%.'],
    [1000, Number.NaN, 'Enter an eligible percentage.'],
    [1000, undefined, 'Enter an eligible percentage.'],
    [10.5, 50, 'Issue millilitres must be a safe non-negative integer.'],
    [-1, 50, 'Issue millilitres must be a safe non-negative integer.'],
  ])('%d ml at %s %% is refused', (ml, pct, message) => {
    expect(apportionIssueMl(ml, pct)).toEqual({ ok: false, message });
  });

  it('equals floor(ml × hundredths / 10 000) for every ordinary issue and percentage', () => {
    let seed = 7;
    const next = () => (seed = (seed * 48271) % 2147483647);
    for (let i = 0; i < 2000; i++) {
      const ml = next() % 5_000_000;
      const bp = next() % 10_001;
      const r = apportionIssueMl(ml, bp / 100);
      expect(r.ok).toBe(true);
      if (r.ok) {
        expect(r.eligibleMl).toBe(Number((BigInt(ml) * BigInt(bp)) / 10000n));
        expect(r.eligibleMl + r.nonEligibleMl).toBe(ml);
      }
    }
  });
});
