import { describe, expect, it } from 'vitest';
import { NO_DEFERRED_LINK } from '../engine/differences.ts';
import { readAdjustmentRow } from '../engine/readWorkbook.ts';
import type { AdjustmentRow, DeferredTaxScheduleRow } from '../engine/workbook.ts';
import { createDefaultWorkbook } from '../model/defaults.ts';
import { AUTO_DEFERRED_GROUPS, autoPullDeferredRows } from './autoPullDeferredRows.ts';
import { differenceLinkGroups, isSuggestedRow, newDifferenceRow, sumRowAmounts } from './differenceRows.ts';

const row = (id: string, description: string, amount: number, extra: Partial<AdjustmentRow> = {}): AdjustmentRow => ({ id, description, amount, optionLabel: '', ...extra });
const withAmount = (rows: AdjustmentRow[], id: string, amount: number) => rows.map((r) => (r.id === id ? { ...r, amount } : r));

describe('automatic deferred tax rows', () => {
  it('lists the fourteen categories in order; assessed loss has none', () => {
    expect(AUTO_DEFERRED_GROUPS.map((group) => group.key)).toEqual([
      'fixed_assets', 'prepaid_expenses', 'donations_carried_forward', 'capital_development', 'leases', 'provisions', 'income_in_advance',
      'impairments', 'fair_value', 'biological_assets', 'leave_pay', 'consumable_stores', 'doubtful_debts', 'future_expenditure',
    ]);
    expect(AUTO_DEFERRED_GROUPS.filter((group) => group.pair).map((group) => group.key)).toEqual(['leave_pay', 'consumable_stores', 'doubtful_debts', 'future_expenditure']);
  });

  it('5 000 on the new workbook\'s current-year leave pay adds one measured liability row, then updates it', () => {
    const workbook = createDefaultWorkbook();
    const temporary = workbook.currentTax!.temporaryDifferences!;
    const leave = temporary.find((r) => r.description === 'Provision for leave pay - current year')!;
    const schedule = workbook.deferredTax?.schedule ?? [];
    const next = withAmount(temporary, leave.id!, 5000);
    const pulled = autoPullDeferredRows(temporary, next, schedule)!;
    expect(pulled).toHaveLength(schedule.length + 1);
    const added = pulled.at(-1)!;
    expect(added).toMatchObject({ description: 'Provision for leave pay', deferredLinkKey: 'leave_pay', inputMode: 'measured', itemKind: 'liability', openingBalance: 0, autoPulled: true, closingCarryingAmount: 5000, closingTaxBase: 0 });
    expect(added).not.toHaveProperty('openingCarryingAmount');

    const later = withAmount(next, leave.id!, 6000);
    const again = autoPullDeferredRows(next, later, pulled)!;
    expect(again).toHaveLength(pulled.length);
    expect(again.at(-1)).toMatchObject({ id: added.id, closingCarryingAmount: 6000 });
    // Nothing to change: no new schedule.
    expect(autoPullDeferredRows(later, later, again)).toBeUndefined();
  });

  it.each<[string, AdjustmentRow[], AdjustmentRow[], DeferredTaxScheduleRow[], number | undefined]>([
    ['a zero amount on a suggested row adds nothing', [row('a', 'Recoupment', 0)], [row('a', 'Recoupment', 0)], [], undefined],
    ['a new custom row qualifies without an amount', [], [row('a', 'Recoupment', 0, { isCustom: true })], [], 1],
    ['a row that already qualified adds nothing', [row('a', 'Recoupment', 10)], [row('a', 'Recoupment', 20)], [], undefined],
    ['a schedule row with the key covers it', [], [row('a', 'Recoupment', 10)], [{ id: 's', description: 'PPE', deferredLinkKey: 'fixed_assets' }], undefined],
    ['a schedule row whose description gives the key covers it', [], [row('a', 'Recoupment', 10)], [{ id: 's', description: 'Fixed assets' }], undefined],
    ['a schedule row linked to a row of the category covers it', [], [row('a', 'Recoupment', 10)], [{ id: 's', description: 'Plant', deferredLinkKey: 'a' }], undefined],
    ['a broken-out row does not qualify', [], [row('a', 'Recoupment', 10, { deferredLinkKey: NO_DEFERRED_LINK })], [], undefined],
    ['two categories at once add two rows in table order', [], [row('b', 'Provisions and accruals', 5), row('a', 'Recoupment', 10)], [], 2],
  ])('%s', (_name, previous, next, schedule, added) => {
    const result = autoPullDeferredRows(previous, next, schedule);
    expect(result === undefined ? undefined : result.length - schedule.length).toBe(added);
  });

  it('measures a pair from previous-year and current-year lines; both words count as previous year', () => {
    const next = [row('p', 'Doubtful debts allowance - previous year', 400), row('c', 'Doubtful debts allowance - current year', -700), row('x', 'Doubtful debts previous year and current year', 100)];
    const pulled = autoPullDeferredRows([], next, [])!;
    expect(pulled.map((r) => r.deferredLinkKey)).toEqual(['doubtful_debts']);
    expect(pulled[0]).toMatchObject({ openingCarryingAmount: 500, openingTaxBase: 0, closingCarryingAmount: 700, closingTaxBase: 0, itemKind: 'asset' });
  });
});

describe('difference rows', () => {
  it('makes new rows custom, in the list\'s group', () => {
    expect(newDifferenceRow('permanentDifferences')).toMatchObject({ description: '', group: 'Permanent differences', isCustom: true, amount: 0 });
    expect(newDifferenceRow('temporaryDifferences')).toMatchObject({ group: 'Other', isCustom: true });
  });

  it.each<[string, AdjustmentRow, boolean]>([
    ['a starting item row', row('a', 'Recoupment', 0), true],
    ['within half a cent', row('a', 'Recoupment', 0.004), true],
    ['with an amount', row('a', 'Recoupment', 0.006), false],
    ['custom', row('a', 'Recoupment', 0, { isCustom: true }), false],
    ['blank description', row('a', '  ', 0), false],
    ['with a warning', row('a', 'Recoupment', 0, { warning: 'Please review' }), false],
  ])('suggested: %s', (_name, r, suggested) => {
    expect(isSuggestedRow(r)).toBe(suggested);
  });

  it('sums only finite amounts; a stored text amount counts as it reads', () => {
    expect(sumRowAmounts([row('a', 'x', 10), readAdjustmentRow({ id: 'b', amount: '5' }), { id: 'c', amount: Number.NaN }, row('d', 'y', -2.5)])).toBe(12.5);
  });

  it('notes groups of two or more, the first schedule row naming a member winning', () => {
    const temporary = [row('a', 'Recoupment', 10), row('b', 'Scrapping allowance', -5), row('c', 'Provisions and accruals', 3)];
    const schedule: DeferredTaxScheduleRow[] = [
      { id: 's1', description: 'Plant and machinery', deferredLinkKey: 'fixed_assets' },
      { id: 's2', description: '', deferredLinkKey: 'a' },
      { id: 's3', description: 'Provisions', deferredLinkKey: 'provisions' },
    ];
    expect([...differenceLinkGroups(schedule, temporary)]).toEqual([
      ['a', { deferredRowDescription: 'Plant and machinery', groupSize: 2 }],
      ['b', { deferredRowDescription: 'Plant and machinery', groupSize: 2 }],
    ]);
    expect([...differenceLinkGroups(schedule.slice(1), temporary)][0]).toEqual(['a', { deferredRowDescription: 'the linked deferred tax row', groupSize: 2 }]);
    // Breaking one out leaves a group of one, which is not shown.
    const brokenOut = temporary.map((r) => (r.id === 'b' ? { ...r, deferredLinkKey: NO_DEFERRED_LINK } : r));
    expect(differenceLinkGroups(schedule, brokenOut).size).toBe(0);
  });
});
