import { describe, expect, it } from 'vitest';
import { disposalEvidence } from './disposalEvidence.ts';
import { assetRow, deepFreeze, type RowSpec } from './disposalTestRows.ts';
import { disposalTiming, hasUndeterminedDisposalTiming, isDisposed, isLaterDisposal, laterDisposals } from './disposalTiming.ts';

const row = (spec: Partial<RowSpec>) => deepFreeze(assetRow({ row: 2, cost: 1_000, ...spec }));

describe('disposal timing', () => {
  it.each<[string, Partial<RowSpec>, string, string, boolean, boolean]>([
    ['no take-on date anywhere', { disposalDate: '2024-05-01' }, '', 'take_on_date_unknown', false, true],
    ['no take-on date, no disposal date', {}, '', 'take_on_date_unknown', false, false],
    ['an unreadable take-on date', { takeOnDate: '31 Feb', disposalDate: '2024-05-01' }, '', 'take_on_date_unknown', false, true],
    ['no disposal date', {}, '2024-02-29', 'no_disposal_date', false, false],
    ['disposed after the confirmed date', { disposalDate: '2024-05-01' }, '2024-02-29', 'post_take_on', true, false],
    ['disposed on the take-on date', { disposalDate: '2024-02-29' }, '2024-02-29', 'on_or_before', false, false],
    ['disposed before', { disposalDate: '2023-12-01' }, '2024-02-29', 'on_or_before', false, false],
    ['the row\'s own take-on date first', { takeOnDate: '2024-06-30', disposalDate: '2024-05-01' }, '2024-02-29', 'on_or_before', false, false],
    ['an unreadable disposal date is held back', { disposalDate: 'May 2024?' }, '2024-02-29', 'on_or_before', false, false],
  ])('%s', (_, spec, confirmed, timing, later, undetermined) => {
    const staged = row(spec);
    expect(disposalTiming(staged, confirmed)).toBe(timing);
    expect(isLaterDisposal(staged, confirmed)).toBe(later);
    expect(hasUndeterminedDisposalTiming(staged, confirmed)).toBe(undetermined);
  });

  it('a row is disposed with strong evidence or a disposal date', () => {
    expect(isDisposed(row({}))).toBe(false);
    expect(isDisposed(row({ disposalDate: '2024-05-01' }))).toBe(true);
    expect(isDisposed(row({ disposalEvidence: disposalEvidence({ cost: 1_000, sheetName: 'Disposals 2024' }) }))).toBe(true);
    expect(isDisposed(row({ disposalEvidence: disposalEvidence({ cost: 1_000, description: 'sold' }) }))).toBe(false);
  });

  it('later disposals are active asset rows only', () => {
    const rows = [row({ row: 2, disposalDate: '2024-05-01' }), row({ row: 3, disposalDate: '2024-05-01', status: 'excluded' }), row({ row: 4 })];
    expect(laterDisposals(rows, '2024-02-29').map((staged) => staged.id)).toEqual(['FAR_2']);
  });
});
