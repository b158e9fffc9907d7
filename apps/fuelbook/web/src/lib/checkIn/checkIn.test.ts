import { describe, expect, it } from 'vitest';
import { FIXTURE_TIME, TANK_ACCOUNT, claimFixture, weekSheet, withIssue } from '../claim/testing/claimFixture.ts';
import type { DieselDocument, ExceptionRecord, TankWeek } from '../model/document.ts';
import { reconcileTankWeek } from '../model/tankWeeks.ts';
import { acceptClosingDip, type AcceptClosingDipInput } from './acceptClosingDip.ts';
import { CHECK_IN_MESSAGES as M } from './checkInMessages.ts';
import { reopenTankWeek } from './reopenTankWeek.ts';
import { reviewerStamp } from './reviewerStamp.ts';
import { tankWeekCheckIn } from './tankWeekCheckIn.ts';

const WEEK = 'tw-sheet-w10';
const EXPECTED_ML = 1_700_000; // 2 000 L bought, 300 L issued
const T1 = '2026-03-09T07:00:00.000Z';
const T2 = '2026-03-09T09:30:00.000Z';

function company(): DieselDocument {
  return withIssue(claimFixture(), { id: 'mv-issue-1', litresMl: 300_000 });
}

function accept(doc: DieselDocument, dipMl: number, at = T1, extra: Partial<AcceptClosingDipInput> = {}) {
  return acceptClosingDip(doc, { tankWeekId: WEEK, physicalClosingMl: dipMl, acceptedAt: at, acceptedBy: ' AB ', ...extra });
}

function accepted(doc: DieselDocument, dipMl: number, at = T1): DieselDocument {
  const result = accept(doc, dipMl, at);
  if (!result.ok) throw new Error(result.message);
  return result.doc;
}

const week = (doc: DieselDocument) => doc.tankWeeks.find((w) => w.id === WEEK)!;
const variances = (doc: DieselDocument) => doc.movements.filter((m) => m.type === 'variance');
const openItems = (doc: DieselDocument) => doc.exceptions.filter((e) => e.status === 'Open');

function week11(doc: DieselDocument, acceptedClosingMl: number | null): DieselDocument {
  const next: TankWeek = {
    id: 'tw-sheet-w11', tankAccountId: TANK_ACCOUNT, tankEntityId: 'tank-1', isoWeek: '2026-W11', weekStart: '2026-03-09', weekEnd: '2026-03-15',
    openingMl: 0, physicalClosingMl: acceptedClosingMl, acceptedClosingMl, notes: '',
  };
  return { ...doc, tankWeeks: [...doc.tankWeeks, next], sheets: [...doc.sheets, weekSheet('sheet-w11', '2026-W11', '2026-03-09', '2026-03-15')] };
}

function openItem(id: string, movementId?: string): ExceptionRecord {
  return {
    id, kind: 'tank_variance', status: 'Open', title: 'Older review', detail: '', relatedTankWeekId: WEEK, relatedMovementId: movementId,
    createdAt: FIXTURE_TIME, updatedAt: FIXTURE_TIME, resolutions: [],
  };
}

describe('the check-in preview of a dip', () => {
  const shortage = accepted(company(), EXPECTED_ML - 5_000);
  const surplus = accepted(company(), EXPECTED_ML + 2_500);
  const balanced = accepted(company(), EXPECTED_ML);
  const negative = withIssue(claimFixture(), { id: 'mv-big', litresMl: 2_100_000 });
  it.each([
    ['nothing accepted yet, balanced dip', company(), EXPECTED_ML, 'Awaiting dip', 0, 0],
    ['nothing accepted yet, 5 L short', company(), EXPECTED_ML - 5_000, 'Awaiting dip', 5_000, 0],
    ['the accepted shortage', shortage, EXPECTED_ML - 5_000, 'Shortage recorded', 5_000, 1],
    ['another dip than the accepted one', shortage, EXPECTED_ML - 8_000, 'Needs correction', 8_000, 1],
    ['the accepted surplus', surplus, EXPECTED_ML + 2_500, 'Surplus review', 0, 1],
    ['the accepted balanced dip', balanced, EXPECTED_ML, 'Balanced', 0, 0],
    ['issues beyond the stock', negative, 0, 'Needs correction', 0, 0],
  ])('%s', (_why, doc, dip, status, shortageMl, adjustments) => {
    const checkIn = tankWeekCheckIn(doc, WEEK, dip)!;
    expect(checkIn.status).toBe(status);
    expect(checkIn.shortageMl).toBe(shortageMl);
    expect(checkIn.requiredAdjustmentMl).toBe(dip - checkIn.reconciliation.expectedClosingMl);
    expect(checkIn.currentAdjustmentCount).toBe(adjustments);
  });

  it('knows no unknown week', () => {
    expect(tankWeekCheckIn(company(), 'tw-none', 1000)).toBeUndefined();
  });

  it('counts a posted adjustment that no longer fits the accepted dip as needing correction', () => {
    const doc = shortage;
    const moved = { ...doc, movements: doc.movements.map((m) => (m.type === 'variance' ? { ...m, litresMl: 4_000 } : m)) };
    expect(tankWeekCheckIn(moved, WEEK, EXPECTED_ML - 5_000)!.status).toBe('Needs correction');
  });
});

describe('accepting a closing dip', () => {
  it('posts one shortage adjustment from the tank and raises one open review item', () => {
    const result = accept(company(), EXPECTED_ML - 5_000);
    if (!result.ok) throw new Error(result.message);
    const { doc } = result;
    expect(result).toMatchObject({ changed: true, status: 'Shortage recorded' });
    expect(variances(doc)).toEqual([expect.objectContaining({
      id: 'mv-variance-tw-sheet-w10', status: 'posted', date: '2026-03-08', litresMl: 5_000, sourceAccountId: TANK_ACCOUNT,
      destinationAccountId: 'acc-unexplained', tankWeekId: WEEK, sheetId: 'sheet-w10', memo: 'Accepted tank shortage for 2026-W10', createdAt: T1,
    })]);
    expect(doc.exceptions).toEqual([{
      id: 'ex-tv-tw-sheet-w10', kind: 'tank_variance', status: 'Open', title: 'Accepted tank shortage',
      detail: '5 L accepted tank shortage. This amount remains excluded from claimable issue litres.',
      relatedTankWeekId: WEEK, relatedSheetId: 'sheet-w10', relatedMovementId: 'mv-variance-tw-sheet-w10', createdAt: T1, updatedAt: T1, resolutions: [],
    }]);
    expect(week(doc)).toMatchObject({ physicalClosingMl: 1_695_000, acceptedClosingMl: 1_695_000, acceptedAt: T1, acceptedBy: 'AB' });
    expect(doc.sheets[0].closeBlock).toMatchObject({ physicalClosingLitres: 1695, dipAt: T1 });
    expect(doc.sheets[0].updatedAt).toBe(T1);
    expect(doc.updatedAt).toBe(T1);
    expect(result.reconciliation).toMatchObject({ expectedClosingMl: EXPECTED_ML, postedVarianceAdjustmentMl: -5_000, finalLedgerClosingMl: 1_695_000 });
  });

  it('posts a surplus the other way with its own texts', () => {
    const doc = accepted(company(), EXPECTED_ML + 12_500);
    expect(variances(doc)).toEqual([expect.objectContaining({
      litresMl: 12_500, sourceAccountId: 'acc-unexplained', destinationAccountId: TANK_ACCOUNT, memo: 'Accepted tank surplus for 2026-W10',
    })]);
    expect(openItems(doc)).toEqual([expect.objectContaining({
      title: 'Accepted tank surplus', detail: '12.5 L accepted tank surplus. Review the source; it does not create eligible litres.',
    })]);
  });

  it('changes nothing when the same dip is accepted twice', () => {
    const once = accepted(company(), EXPECTED_ML - 5_000);
    const twice = accept(once, EXPECTED_ML - 5_000, T2);
    expect(twice).toMatchObject({ ok: true, changed: false, status: 'Shortage recorded' });
    if (twice.ok) expect(twice.doc).toBe(once);
  });

  it('replaces the adjustment and supersedes the review item when a different dip is accepted', () => {
    const once = accepted(company(), EXPECTED_ML - 5_000);
    const result = accept(once, EXPECTED_ML - 8_000, T2);
    if (!result.ok) throw new Error(result.message);
    const { doc } = result;
    expect(result.changed).toBe(true);
    expect(doc.movements.find((m) => m.id === 'mv-variance-tw-sheet-w10')).toMatchObject({ status: 'voided', voidedByMovementId: 'mv-reversal-mv-variance-tw-sheet-w10' });
    expect(doc.movements.find((m) => m.id === 'mv-reversal-mv-variance-tw-sheet-w10')).toMatchObject({
      type: 'reversal', status: 'posted', litresMl: 5_000, sourceAccountId: 'acc-unexplained', destinationAccountId: TANK_ACCOUNT,
      memo: 'Replace tank variance adjustment for 2026-W10',
    });
    expect(variances(doc).filter((m) => m.status === 'posted')).toEqual([expect.objectContaining({ id: 'mv-variance-tw-sheet-w10-2', litresMl: 8_000 })]);
    expect(doc.exceptions.find((e) => e.id === 'ex-tv-tw-sheet-w10')).toMatchObject({
      status: 'Corrected', updatedAt: T2,
      resolutions: [{
        id: 'res-ex-tv-tw-sheet-w10-20260309093000000', at: T2, by: 'AB', action: 'Replaced variance adjustment',
        reason: 'The accepted closing dip or underlying reconciliation changed.', toStatus: 'Corrected',
      }],
    });
    expect(openItems(doc)).toEqual([expect.objectContaining({ id: 'ex-tv-tw-sheet-w10-2', relatedMovementId: 'mv-variance-tw-sheet-w10-2', detail: expect.stringMatching(/^8 L /) })]);
    expect(result.reconciliation.finalLedgerClosingMl).toBe(EXPECTED_ML - 8_000);
  });

  it.each([
    ['after a shortage, the adjustment is reversed', (d: DieselDocument) => accepted(d, EXPECTED_ML - 5_000), 'Replaced variance adjustment'],
    ['with an older open review item', (d: DieselDocument) => ({ ...d, exceptions: [openItem('ex-old')] }), 'Balanced tank week'],
  ])('posts nothing for a dip equal to the expected closing: %s', (_why, prepare, action) => {
    const before = prepare(company());
    const result = accept(before, EXPECTED_ML, T2);
    if (!result.ok) throw new Error(result.message);
    expect(result.status).toBe('Balanced');
    expect(variances(result.doc).filter((m) => m.status === 'posted')).toEqual([]);
    expect(result.doc.movements.filter((m) => m.type !== 'reversal' && !before.movements.some((b) => b.id === m.id))).toEqual([]);
    expect(openItems(result.doc)).toEqual([]);
    const corrected = result.doc.exceptions.filter((e) => e.status === 'Corrected');
    expect(corrected).toHaveLength(1);
    expect(corrected[0].resolutions.at(-1)!.action).toBe(action);
  });

  it('keeps the one open review item that already refers to the current adjustment', () => {
    const once = accepted(company(), EXPECTED_ML - 5_000);
    const unsigned = { ...once, sheets: once.sheets.map((s) => ({ ...s, closeBlock: { ...s.closeBlock, dipAt: null } })) };
    const result = accept(unsigned, EXPECTED_ML - 5_000, T2);
    if (!result.ok) throw new Error(result.message);
    expect(result.changed).toBe(true);
    expect(result.doc.exceptions).toEqual(once.exceptions);
    expect(result.doc.sheets[0].closeBlock.dipAt).toBe(T2);
  });

  it('stamps "System" when no actor is named', () => {
    const result = acceptClosingDip(company(), { tankWeekId: WEEK, physicalClosingMl: EXPECTED_ML, acceptedAt: T1, acceptedBy: '   ' });
    expect(result.ok && result.tankWeek.acceptedBy).toBe('System');
  });

  const twoUnexplained = (d: DieselDocument) => ({ ...d, accounts: [...d.accounts, { id: 'acc-unexplained-2', kind: 'unexplained_variance' as const, label: 'Second', active: true }] });
  const refusals: [string, (d: DieselDocument) => DieselDocument, Partial<AcceptClosingDipInput>, string, string][] = [
    ['an unknown week', (d) => d, { tankWeekId: 'tw-none' }, 'WEEK_NOT_FOUND', M.WEEK_NOT_FOUND],
    ['a fractional millilitre', (d) => d, { physicalClosingMl: 1_695_000.5 }, 'INVALID_DIP', M.INVALID_DIP],
    ['a negative dip', (d) => d, { physicalClosingMl: -1 }, 'INVALID_DIP', M.INVALID_DIP],
    ['a dip that is not a number', (d) => d, { physicalClosingMl: Number.NaN }, 'INVALID_DIP', M.INVALID_DIP],
    ['two active unexplained-variance accounts', twoUnexplained, {}, 'ACCOUNT_CONFIGURATION', M.ACCOUNT_CONFIGURATION],
    ['no active unexplained-variance account', (d) => ({ ...d, accounts: d.accounts.map((a) => (a.kind === 'unexplained_variance' ? { ...a, active: false } : a)) }), {}, 'ACCOUNT_CONFIGURATION', M.ACCOUNT_CONFIGURATION],
    ['an inactive tank account', (d) => ({ ...d, accounts: d.accounts.map((a) => (a.id === TANK_ACCOUNT ? { ...a, active: false } : a)) }), {}, 'ACCOUNT_CONFIGURATION', M.ACCOUNT_CONFIGURATION],
    ['a dip 1 ml over the 5 000 L capacity', (d) => d, { physicalClosingMl: 5_000_001 }, 'OVER_CAPACITY', M.OVER_CAPACITY],
    ['an unknown sheet', (d) => d, { sheetId: 'sheet-none' }, 'SHEET_MISMATCH', M.SHEET_MISMATCH],
    ['the sheet of another week', (d) => week11(d, null), { sheetId: 'sheet-w11' }, 'SHEET_MISMATCH', M.SHEET_MISMATCH],
    ['issues beyond the stock', (d) => withIssue(d, { id: 'mv-big', litresMl: 1_800_000 }), { physicalClosingMl: 0 }, 'NEGATIVE_STOCK', M.NEGATIVE_STOCK],
    ['two current adjustments', (d) => {
      const once = accepted(d, EXPECTED_ML - 5_000);
      return { ...once, movements: [...once.movements, { ...variances(once)[0], id: 'mv-copy' }] };
    }, {}, 'ADJUSTMENT_CONFLICT', M.MULTIPLE_ADJUSTMENTS],
    ['a locked covering period', (d) => ({ ...d, periods: d.periods.map((p) => ({ ...p, status: 'Locked' as const })) }), {}, 'PERIOD_LOCKED', M.PERIOD_LOCKED],
    ['a later accepted week', (d) => week11(d, 1_600_000), {}, 'DOWNSTREAM_WEEK_ACCEPTED', M.DOWNSTREAM_WEEK_ACCEPTED],
  ];
  it.each(refusals)('refuses %s and changes nothing', (_why, prepare, input, code, message) => {
    const doc = prepare(company());
    const copy = structuredClone(doc);
    expect(accept(doc, EXPECTED_ML - 5_000, T2, input)).toEqual({ ok: false, code, message });
    expect(doc).toEqual(copy);
  });

  it('brings the tank ledger to every accepted dip, however often it is replaced', () => {
    let doc = company();
    let seed = 7;
    const next = () => (seed = (seed * 48271) % 2147483647);
    for (let i = 0; i < 40; i++) {
      const dip = EXPECTED_ML + (next() % 400_001) - 200_000;
      const result = accept(doc, dip, `2026-03-09T10:${String(i).padStart(2, '0')}:00.000Z`);
      if (!result.ok) throw new Error(result.message);
      doc = result.doc;
      expect(reconcileTankWeek(doc, week(doc)).finalLedgerClosingMl).toBe(dip);
      expect(variances(doc).filter((m) => m.status === 'posted').length).toBe(dip === EXPECTED_ML ? 0 : 1);
      expect(openItems(doc).length).toBe(dip === EXPECTED_ML ? 0 : 1);
      expect(new Set(doc.movements.map((m) => m.id)).size).toBe(doc.movements.length);
    }
  });
});

describe('reopening a tank week', () => {
  it('reverses the adjustment and clears the accepted dip from the week and its sheet', () => {
    const once = accepted(company(), EXPECTED_ML - 5_000);
    const result = reopenTankWeek(once, { tankWeekId: WEEK, reopenedAt: T2, reopenedBy: 'CD' });
    if (!result.ok) throw new Error(result.message);
    const { doc } = result;
    expect(result).toMatchObject({ changed: true, status: 'Awaiting dip' });
    expect(doc.movements.find((m) => m.id === 'mv-reversal-mv-variance-tw-sheet-w10')).toMatchObject({ memo: 'Reopen tank closing for 2026-W10' });
    expect(variances(doc).filter((m) => m.status === 'posted')).toEqual([]);
    expect(week(doc)).toMatchObject({ physicalClosingMl: null, acceptedClosingMl: null });
    expect(week(doc)).not.toHaveProperty('acceptedAt');
    expect(week(doc)).not.toHaveProperty('acceptedBy');
    expect(doc.sheets[0].closeBlock).toMatchObject({ physicalClosingLitres: null, dipAt: null });
    expect(doc.exceptions[0]).toMatchObject({ status: 'Corrected', resolutions: [expect.objectContaining({ by: 'CD', action: 'Reopened tank week', reason: 'The accepted closing dip was deliberately reopened for correction.' })] });
    expect(result.reconciliation.finalLedgerClosingMl).toBe(EXPECTED_ML);

    const again = reopenTankWeek(doc, { tankWeekId: WEEK, reopenedAt: T2, reopenedBy: 'CD' });
    expect(again).toMatchObject({ ok: true, changed: false, status: 'Awaiting dip' });
    if (again.ok) expect(again.doc).toBe(doc);
  });

  it.each([
    ['an unknown week', (d: DieselDocument) => d, 'tw-none', 'WEEK_NOT_FOUND', M.WEEK_NOT_FOUND],
    ['a locked covering period', (d: DieselDocument) => ({ ...d, periods: d.periods.map((p) => ({ ...p, status: 'Locked' as const })) }), WEEK, 'PERIOD_LOCKED', M.PERIOD_LOCKED_REOPEN],
    ['a later accepted week', (d: DieselDocument) => week11(d, 1_600_000), WEEK, 'DOWNSTREAM_WEEK_ACCEPTED', M.DOWNSTREAM_WEEK_ACCEPTED],
  ])('refuses %s', (_why, prepare, tankWeekId, code, message) => {
    const doc = prepare(accepted(company(), EXPECTED_ML - 5_000));
    expect(reopenTankWeek(doc, { tankWeekId, reopenedAt: T2, reopenedBy: 'CD' })).toEqual({ ok: false, code, message });
  });

  it('lets the earlier week change once the later one is reopened', () => {
    const doc = week11(accepted(company(), EXPECTED_ML), null);
    const later = accepted({ ...doc, tankWeeks: doc.tankWeeks }, EXPECTED_ML, T1);
    const w11 = acceptClosingDip(later, { tankWeekId: 'tw-sheet-w11', physicalClosingMl: 1_600_000, acceptedAt: T2 });
    if (!w11.ok) throw new Error(w11.message);
    expect(accept(w11.doc, EXPECTED_ML - 1_000, T2)).toMatchObject({ ok: false, code: 'DOWNSTREAM_WEEK_ACCEPTED' });
    const reopened = reopenTankWeek(w11.doc, { tankWeekId: 'tw-sheet-w11', reopenedAt: T2, reopenedBy: 'CD' });
    if (!reopened.ok) throw new Error(reopened.message);
    expect(accept(reopened.doc, EXPECTED_ML - 1_000, T2)).toMatchObject({ ok: true, changed: true });
  });
});

describe('the reviewer stamp', () => {
  it.each([
    [' ab ', 'Anna Botha', 'AB'],
    ['', 'Jan Hendrik van der Merwe', 'JM'],
    ['', 'Thandiwe', 'THA'],
    ['', 'Jo', 'JO'],
    ['  ', '  ', ''],
  ])('initials %j and contact %j stamp %j', (reviewerInitials, contactName, stamp) => {
    expect(reviewerStamp({ reviewerInitials, contactName })).toBe(stamp);
  });
});
