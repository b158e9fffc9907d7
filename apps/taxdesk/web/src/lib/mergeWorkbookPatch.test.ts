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

  it.each<[string, object]>([
    ['the same figure', { currentTax: { accountingProfit: 1000 } }],
    ['the same nested figure', { currentTax: { taxBalance: { provisional1: 0 } } }],
    ['the same list', {}],
    ['nothing', {}],
  ])('gives back the record itself for a patch of %s', (_case, patch) => {
    const rows = [{ id: 'r' }];
    const target = { companyName: 'Acme', currentTax: { accountingProfit: 1000, permanentDifferences: rows, taxBalance: { provisional1: 0 } } };
    const same = _case === 'the same list' ? { currentTax: { permanentDifferences: rows } } : patch;
    expect(mergeWorkbookPatch(target, same)).toBe(target);
  });

  it.each<[string, object]>([
    ['a new figure', { currentTax: { accountingProfit: 1001 } }],
    ['a new member', { currentTax: { donationsBroughtForward: 0 } }],
    ['an equal but new list', { currentTax: { permanentDifferences: [{ id: 'r' }] } }],
    ['a member set to undefined', { companyName: undefined }],
  ])('makes a new record for %s', (_case, patch) => {
    const target = { companyName: 'Acme', currentTax: { accountingProfit: 1000, permanentDifferences: [{ id: 'r' }] } };
    expect(mergeWorkbookPatch(target, patch)).not.toBe(target);
  });
});
