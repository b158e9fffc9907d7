import { describe, expect, it } from 'vitest';
import { createEmptyDocument, type ClaimPeriod, type DieselDocument } from '../../lib/model/document.ts';
import { createWeeklySheet } from '../../lib/model/sheets.ts';
import { generatePeriodSheets, startNextPeriod } from './nextPeriod.ts';
import { shortDay, shortDayRange, shortMonthRange } from './periodDates.ts';
import {
  addCustomPeriod, deletePeriod, editSelectedPeriod, generatePeriod, LOCKED_DELETE, LOCKED_EDIT, selectPeriod, setPeriodStatus,
} from './periodEdits.ts';

const NOW = '2026-07-31T15:00:00.000Z';
let ids = 0;
const createId = (prefix: string) => `${prefix}-${++ids}`;

const period = (id: string, startDate: string, endDate: string, status: ClaimPeriod['status'] = 'Draft'): ClaimPeriod => ({
  id, periodType: 'Monthly', startDate, endDate, label: startDate.slice(0, 7), status, reviewerNotes: '',
});

function julyCompany(): DieselDocument {
  const doc = createEmptyDocument('2026-07-01T08:00:00.000Z');
  const tank = (n: number, active = true) => ({
    id: `tank-${n}`, code: `TA${n}`, name: `Tank ${n}`, location: '', capacityLitres: 5000, accountId: `acc-tank-${n}`, active,
  });
  const existing = createWeeklySheet({
    id: 'sheet-old', businessCode: 'KARO', tankCode: 'TA1', tankEntityId: 'tank-1', tankAccountId: 'acc-tank-1', isoWeek: '2026-W31', createdAt: NOW,
  });
  return {
    ...doc,
    business: { ...doc.business, name: 'Karoo Boerdery' },
    tanks: [tank(1), tank(2), tank(3, false)],
    accounts: [...doc.accounts, ...[1, 2, 3].map((n) => ({ id: `acc-tank-${n}`, kind: 'tank' as const, label: `Tank ${n}`, entityId: `tank-${n}`, active: true }))],
    movements: [{
      id: 'open-1', type: 'opening', status: 'posted', date: '2026-07-01', litresMl: 1_200_000, sourceAccountId: 'acc-unexplained',
      destinationAccountId: 'acc-tank-1', memo: 'Opening dip for TA1', createdAt: NOW,
    }],
    sheets: [existing],
    periods: [period('period-jul', '2026-07-01', '2026-07-31')],
    selectedPeriodId: 'period-jul',
    defaultVatPeriodType: 'Monthly',
    rateRules: [{ id: 'rate-1', kind: 'refund_rate_per_litre', effectiveFrom: '2026-03-01', value: 3.93, notes: '' }],
    refundRatePerLitre: 3.93,
  };
}

const AUGUST_WEEKS = ['2026-W31', '2026-W32', '2026-W33', '2026-W34', '2026-W35', '2026-W36'];

describe('startNextPeriod', () => {
  it('creates, selects and fills August after July', () => {
    const started = startNextPeriod(julyCompany(), { createId, now: NOW });
    if (!started.ok) throw new Error(started.error);
    expect(started.period).toMatchObject({ periodType: 'Monthly', startDate: '2026-08-01', endDate: '2026-08-31', label: '2026-08', status: 'Draft' });
    expect(started.doc.selectedPeriodId).toBe(started.period.id);
    expect(started.doc.rateRules.at(-1)).toMatchObject({
      kind: 'refund_rate_per_litre', effectiveFrom: '2026-08-01', value: 3.93, notes: 'Carried forward from prior period',
    });
    expect(started.rateRuleCarried).toBe(true);
    expect(started.weeksCovered).toEqual(AUGUST_WEEKS);
    expect(started.sheetsCreated).toBe(11);
    expect(started.message).toBe('August ready. 11 weekly sheets.');
    const made = started.doc.sheets.filter((s) => s.id !== 'sheet-old');
    expect(made.map((s) => `${s.identity.tankCode} ${s.identity.isoWeek}`).sort()).toEqual(
      [...AUGUST_WEEKS.slice(1).map((w) => `TA1 ${w}`), ...AUGUST_WEEKS.map((w) => `TA2 ${w}`)].sort(),
    );
    expect(made[0]).toMatchObject({ status: 'Generated', identity: { businessCode: 'KARO', sheetId: 'KARO-TA1-2026-W32' } });
    expect(made.every((s) => s.id.startsWith(`sheet-${s.identity.isoWeek}-${s.identity.tankCode}-`))).toBe(true);
    expect(made.every((s) => s.pages.filter((p) => p.kind === 'issue').length === 2)).toBe(true);
    const w32 = started.doc.tankWeeks.find((w) => w.tankAccountId === 'acc-tank-1' && w.isoWeek === '2026-W32');
    expect(w32).toMatchObject({ openingMl: 1_200_000, weekStart: '2026-08-03' });
    expect(started.doc.tankWeeks).toHaveLength(11);
  });

  it('a second start from July reuses August, carries no second rule and reports 0 sheets', () => {
    const first = startNextPeriod(julyCompany(), { createId, now: NOW });
    if (!first.ok) throw new Error(first.error);
    const again = startNextPeriod(selectPeriod(first.doc, 'period-jul'), { createId, now: NOW });
    if (!again.ok) throw new Error(again.error);
    expect(again.period).toBe(first.period);
    expect(again.doc.periods).toHaveLength(2);
    expect(again.doc.rateRules).toHaveLength(2);
    expect(again.rateRuleCarried).toBe(false);
    expect(again.sheetsCreated).toBe(0);
    expect(again.message).toBe('August ready. 0 weekly sheets.');
  });

  it.each<[string, (d: DieselDocument) => DieselDocument, Partial<ClaimPeriod>, boolean]>([
    ['a bi-monthly default from 31 January', (d) => ({ ...d, defaultVatPeriodType: 'Bi-monthly', periods: [period('period-jan', '2027-01-01', '2027-01-31')], selectedPeriodId: 'period-jan' }),
      { periodType: 'Bi-monthly', startDate: '2027-02-01', endDate: '2027-03-31', label: '2027-02 to 2027-03' }, true],
    ['a year end', (d) => ({ ...d, periods: [period('period-dec', '2026-12-01', '2026-12-31')], selectedPeriodId: 'period-dec' }),
      { startDate: '2027-01-01', endDate: '2027-01-31' }, true],
    ['a rate of 0 is not carried', (d) => ({ ...d, rateRules: [{ ...d.rateRules[0], value: 0 }] }), { startDate: '2026-08-01' }, false],
    ['a rate ended before the period end is not carried', (d) => ({ ...d, rateRules: [{ ...d.rateRules[0], effectiveTo: '2026-07-30' }] }), { startDate: '2026-08-01' }, false],
  ])('%s', (_why, change, expected, carried) => {
    const started = startNextPeriod(change(julyCompany()), { createId, now: NOW });
    expect(started.ok && started.period).toMatchObject(expected);
    expect(started.ok && started.rateRuleCarried).toBe(carried);
  });

  it.each<[string, (d: DieselDocument) => DieselDocument, string]>([
    ['no selected id', (d) => ({ ...d, selectedPeriodId: '' }), 'Select a claim period before starting the next one.'],
    ['a period without an end', (d) => ({ ...d, periods: [{ ...d.periods[0], endDate: '' }] }), 'Select a claim period before starting the next one.'],
    ['an unreadable end', (d) => ({ ...d, periods: [{ ...d.periods[0], endDate: '31/07/2026' }] }), 'Could not generate the next claim period from the selected end date.'],
  ])('refuses %s', (_why, change, error) => {
    const doc = change(julyCompany());
    expect(startNextPeriod(doc, { createId, now: NOW })).toEqual({ ok: false, error });
  });
});

describe('generatePeriodSheets', () => {
  it.each([
    ['August 2026 begins on a Saturday', '2026-08-01', '2026-08-31', 6],
    ['December 2026 begins on a Tuesday', '2026-12-01', '2026-12-31', 5],
    ['February 2027 begins on a Monday', '2027-02-01', '2027-02-28', 4],
    ['an empty range', '2026-08-31', '2026-08-01', 0],
  ])('%s: %s to %s touches %i weeks', (_why, start, end, weeks) => {
    const doc = { ...julyCompany(), sheets: [] };
    const made = generatePeriodSheets(doc, start, end, { createId, now: NOW });
    expect(made.weeksCovered).toHaveLength(weeks);
    expect(made.sheetsCreated).toBe(weeks * 2);
  });

  it('makes a new sheet where the week only has a replaced one', () => {
    const doc = julyCompany();
    const replaced = { ...doc, sheets: doc.sheets.map((s) => ({ ...s, status: 'Replaced' as const })) };
    expect(generatePeriodSheets(replaced, '2026-07-27', '2026-08-02', { createId, now: NOW }).sheetsCreated).toBe(2);
    expect(generatePeriodSheets(doc, '2026-07-27', '2026-08-02', { createId, now: NOW }).sheetsCreated).toBe(1);
  });
});

describe('period edits', () => {
  const locked = (d: DieselDocument) => ({ ...d, periods: [{ ...d.periods[0], status: 'Locked' as const }] });

  it('generates from the first of the month, or of this month when blank, and selects it', () => {
    const doc = { ...julyCompany(), periods: [], selectedPeriodId: '' };
    const made = generatePeriod(doc, 'Bi-monthly', '2026-11-17', '2026-07-15', createId);
    expect(made.ok && made.period).toMatchObject({ startDate: '2026-11-01', endDate: '2026-12-31' });
    expect(made.ok && made.doc.selectedPeriodId).toBe(made.ok && made.period!.id);
    const blank = generatePeriod(doc, 'Monthly', '', '2026-07-15', createId);
    expect(blank.ok && blank.period).toMatchObject({ startDate: '2026-07-01', endDate: '2026-07-31' });
    expect(generatePeriod(doc, 'Monthly', 'soon', '2026-07-15', createId)).toEqual({ ok: false, error: 'Could not generate a period from that start date.' });
  });

  it.each([
    ['', '2026-07-01', 'Enter both start and end dates for a custom period.'],
    ['2026-07-10', '2026-07-01', 'Start date must be on or before the end date.'],
  ])('refuses custom dates %j to %j', (start, end, error) => {
    expect(addCustomPeriod(julyCompany(), start, end, createId)).toEqual({ ok: false, error });
  });

  it('adds custom dates as type Other and selects them', () => {
    const added = addCustomPeriod(julyCompany(), '2026-09-03', '2026-10-02', createId);
    expect(added.ok && added.period).toMatchObject({ periodType: 'Other', label: '2026-09 to 2026-10', status: 'Draft' });
    expect(added.ok && added.doc.selectedPeriodId).toBe(added.ok && added.period!.id);
  });

  it('edits the selected period, relabelled, but never a locked one or one ending before it starts', () => {
    const edited = editSelectedPeriod(julyCompany(), { endDate: '2026-08-15', reviewerNotes: 'long month' });
    expect(edited.ok && edited.doc.periods[0]).toMatchObject({ endDate: '2026-08-15', label: '2026-07', reviewerNotes: 'long month' });
    expect(editSelectedPeriod(julyCompany(), { startDate: '2026-08-01' })).toEqual({ ok: false, error: 'Start date must be on or before the end date.' });
    expect(editSelectedPeriod(locked(julyCompany()), { reviewerNotes: 'x' })).toEqual({ ok: false, error: LOCKED_EDIT });
    const cleared = editSelectedPeriod(julyCompany(), { endDate: '' });
    expect(cleared.ok && cleared.doc.periods[0].endDate).toBe('');
  });

  it('sets only the three open statuses, never on a locked period', () => {
    expect(setPeriodStatus(julyCompany(), 'period-jul', 'InReview').periods[0].status).toBe('InReview');
    expect(setPeriodStatus(julyCompany(), 'period-jul', 'Locked').periods[0].status).toBe('Draft');
    expect(setPeriodStatus(locked(julyCompany()), 'period-jul', 'Draft').periods[0].status).toBe('Locked');
  });

  it('deleting the selected period selects the first remaining one, or none', () => {
    const two = { ...julyCompany(), periods: [period('a', '2026-06-01', '2026-06-30'), period('b', '2026-07-01', '2026-07-31')], selectedPeriodId: 'b' };
    const one = deletePeriod(two, 'b');
    expect(one.ok && one.doc.selectedPeriodId).toBe('a');
    const none = one.ok ? deletePeriod(one.doc, 'a') : one;
    expect(none.ok && [none.doc.periods.length, none.doc.selectedPeriodId]).toEqual([0, '']);
    expect(deletePeriod(locked(julyCompany()), 'period-jul')).toEqual({ ok: false, error: LOCKED_DELETE });
  });
});

describe('short date forms', () => {
  it.each([
    [shortDay('2026-07-01'), '1 Jul 2026'],
    [shortDay('soon'), 'soon'],
    [shortDayRange('2026-07-01', '2026-07-31'), '1-31 Jul'],
    [shortDayRange('2026-07-01', '2026-08-31'), '1 Jul to 31 Aug'],
    [shortDayRange('x', '2026-08-31'), 'x to 2026-08-31'],
    [shortMonthRange('2026-08-01', '2026-08-31'), 'August'],
    [shortMonthRange('2026-08-01', '2026-09-30'), 'August to September'],
    [shortMonthRange('2026-12-01', '2027-01-31'), 'December to January'],
  ])('%s is %s', (actual, expected) => {
    expect(actual).toBe(expected);
  });
});
