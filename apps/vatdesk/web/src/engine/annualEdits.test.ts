// The annual paper's edit rules with the time passed in: what withdraws the preparation,
// what unaccepts an item, what is refused, and which edits do nothing.
import { describe, expect, it } from 'vitest';
import { createAnnualReconciliation } from '../store/factories.ts';
import type { AnnualReconciliation } from '../store/records.ts';
import { T0 } from '../testing/fixtures.ts';
import { acceptAnnualItem, annualEdit, changeAnnualItem, markAnnualPrepared, samePlainData, type AnnualEditOutcome } from './annualEdits.ts';
import { createAnnualReconcilingItem } from './annualRecord.ts';

const NOW = '2026-05-02T09:30:00.000Z';
const complete = createAnnualReconcilingItem({ id: 'a1', description: 'Cut-off', reason: 'Dated after year end', amount: 100, evidenceReference: 'JNL 12', createdAt: T0 });
const bare = createAnnualReconcilingItem({ id: 'a2', createdAt: T0 });

function prepared(): AnnualReconciliation {
  return { ...createAnnualReconciliation(T0), notes: 'Old note', preparedBy: 'A. Preparer', preparationComplete: true, preparedAt: T0, periodScopeConfirmed: true, reconcilingItems: [complete, bare] };
}

/** The stored record after the outcome is applied to it. */
const applied = (outcome: AnnualEditOutcome, stored = prepared()) => (outcome.kind === 'change' ? outcome.change(stored) : stored);

describe('annual edits', () => {
  it.each<[string, (a: AnnualReconciliation) => AnnualEditOutcome, Partial<AnnualReconciliation> | null, string | null]>([
    ['a note that changes reopens the preparation, keeping the scope', (a) => annualEdit(a, (s) => ({ ...s, notes: 'New note' }), 'Updated.', NOW),
      { notes: 'New note', preparationComplete: false, preparedAt: null, periodScopeConfirmed: true, updatedAt: NOW }, 'Updated.'],
    ['the same note does nothing', (a) => annualEdit(a, (s) => ({ ...s, notes: 'Old note' }), 'Updated.', NOW), null, null],
    ['members in another order are the same record', (a) => annualEdit(a, (s) => { const { notes, ...rest } = s; return { notes, ...rest }; }, 'Updated.', NOW), null, null],
    ['an item field unaccepts the item', (a) => changeAnnualItem(a, { ...complete, resolved: true }, { description: 'Cut-off sales' }, NOW),
      { preparationComplete: false }, 'Annual reconciling item updated and reopened for acceptance.'],
    ['an item field typed again does nothing', (a) => changeAnnualItem(a, complete, { description: 'Cut-off', amount: 100 }, NOW), null, null],
    ['an incomplete item is refused acceptance', (a) => acceptAnnualItem(a, bare, true, NOW), null,
      'Complete this annual item before acceptance: needs a non-zero signed amount; needs a description; needs a reason; needs an evidence reference before acceptance.'],
    ['a complete item is accepted at the time given', (a) => acceptAnnualItem(a, complete, true, NOW), { preparationComplete: false },
      'Annual reconciling item accepted. Re-mark preparation after reviewing the current paper.'],
    ['preparation without a name is refused', (a) => markAnnualPrepared({ ...a, preparedBy: '  ' }, true, NOW), null,
      'Enter the preparer name before marking the annual working paper as prepared.'],
    ['preparation is recorded at the time given, withdrawing nothing', (a) => markAnnualPrepared(a, true, NOW),
      { preparationComplete: true, preparedAt: NOW, updatedAt: NOW, periodScopeConfirmed: true }, 'Annual preparation recorded against the current working paper.'],
    ['unticking the preparation clears its time', (a) => markAnnualPrepared(a, false, NOW), { preparationComplete: false, preparedAt: null, updatedAt: NOW },
      'Annual working paper reopened for preparation.'],
  ])('%s', (_, edit, expected, message) => {
    const outcome = edit(prepared());
    expect(outcome.kind === 'none' ? null : outcome.message).toBe(message);
    if (expected === null) expect(applied(outcome)).toEqual(prepared());
    else expect(applied(outcome)).toMatchObject(expected);
  });

  it('an accepted or changed item carries the time given', () => {
    const accepted = applied(acceptAnnualItem(prepared(), complete, true, NOW)).reconcilingItems[0]!;
    expect([accepted.resolved, accepted.resolvedAt, accepted.updatedAt]).toEqual([true, NOW, NOW]);
    const changed = applied(changeAnnualItem(prepared(), { ...complete, resolved: true }, { amount: 90 }, NOW), { ...prepared(), reconcilingItems: [{ ...complete, resolved: true, resolvedAt: T0 }] }).reconcilingItems[0]!;
    expect([changed.amount, changed.resolved, changed.resolvedAt, changed.updatedAt]).toEqual([90, false, null, NOW]);
  });

  it.each<[unknown, unknown, boolean]>([
    [{ a: 1, b: [1, { c: null }] }, { b: [1, { c: null }], a: 1 }, true],
    [{ a: 1 }, { a: 1, b: undefined }, true],
    [{ a: NaN }, { a: NaN }, true],
    [{ a: 1 }, { a: '1' }, false],
    [[1, 2], [2, 1], false],
    [{ a: [] }, { a: {} }, false],
    [{ a: 1 }, { a: 1, b: null }, false],
  ])('samePlainData(%j, %j) is %s', (a, b, same) => expect(samePlainData(a, b)).toBe(same));
});
