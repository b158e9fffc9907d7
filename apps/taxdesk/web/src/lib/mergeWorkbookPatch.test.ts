import { describe, expect, it } from 'vitest';
import { mergeWorkbookPatch } from './mergeWorkbookPatch.ts';

describe('mergeWorkbookPatch', () => {
  it('merges records member by member and replaces lists and other values', () => {
    const target = {
      companyName: 'Acme',
      deferredTax: { items: [{ id: 'i1' }], schedule: [{ id: 's1' }], priorYearReview: [{ id: 'p1' }] },
      taxRules: { assessedLossFixedThreshold: 1_000_000 },
      currentPage: 'current',
    };
    const merged = mergeWorkbookPatch(target, { deferredTax: { schedule: [{ id: 's2' }] }, taxRules: null, companyName: undefined });
    expect(merged).toEqual({
      companyName: undefined,
      deferredTax: { items: [{ id: 'i1' }], schedule: [{ id: 's2' }], priorYearReview: [{ id: 'p1' }] },
      taxRules: null,
      currentPage: 'current',
    });
    expect(target.deferredTax.schedule).toEqual([{ id: 's1' }]);
  });

  it('merges a record into an empty one where the target holds no record', () => {
    expect(mergeWorkbookPatch({ a: 5, b: [1] }, { a: { x: 1 }, b: { y: 2 }, c: { z: { deep: true } } })).toEqual({
      a: { x: 1 },
      b: { y: 2 },
      c: { z: { deep: true } },
    });
  });
});
