import { describe, expect, it } from 'vitest';
import { acceptClosingDip } from '../checkIn/index.ts';
import { FIXTURE_TIME, PERIOD_ID, claimFixture, weekSheet, withIssue } from '../claim/testing/claimFixture.ts';
import type { DieselDocument, ExceptionRecord, WeeklySheet } from '../model/document.ts';
import { classifyWeekForClose } from './classifyWeek.ts';
import { closeCleanWeeks, closeSummaryText } from './closeCleanWeeks.ts';
import { lockPeriod, periodControl, unlockPeriod } from './periodControl.ts';
import { buildResolution, resolutionChoices, resolveException, shownExceptionStatus } from './resolveException.ts';

const WEEK = 'tw-sheet-w10';
const EXPECTED_ML = 1_700_000;
const T = '2026-04-03T10:00:00.000Z';

const company = () => withIssue(claimFixture(), { id: 'mv-issue-1', litresMl: 300_000 });

function dipped(doc: DieselDocument, physicalMl: number | null, acceptedMl: number | null = null): DieselDocument {
  return { ...doc, tankWeeks: doc.tankWeeks.map((w) => (w.id === WEEK ? { ...w, physicalClosingMl: physicalMl, acceptedClosingMl: acceptedMl } : w)) };
}
function sheet(doc: DieselDocument, change: Partial<WeeklySheet>): DieselDocument {
  return { ...doc, sheets: doc.sheets.map((s) => (s.id === 'sheet-w10' ? { ...s, ...change } : s)) };
}
function shortageAccepted(doc: DieselDocument): DieselDocument {
  const result = acceptClosingDip(doc, { tankWeekId: WEEK, physicalClosingMl: EXPECTED_ML - 5_000, acceptedAt: FIXTURE_TIME, acceptedBy: 'AB' });
  if (!result.ok) throw new Error(result.message);
  return result.doc;
}
const exception = (over: Partial<ExceptionRecord>): ExceptionRecord => ({
  id: 'ex-1', kind: 'tank_variance', status: 'Open', title: 'Accepted tank shortage', detail: '5 L', createdAt: FIXTURE_TIME, updatedAt: FIXTURE_TIME, resolutions: [], ...over,
});
const w10 = (doc: DieselDocument) => classifyWeekForClose(doc, doc.sheets.find((s) => s.id === 'sheet-w10')!);

describe('classifying a week for close', () => {
  const unsigned = (d: DieselDocument) => sheet(d, { closeBlock: { ...d.sheets[0].closeBlock, foremanSignaturePresent: false } });
  it.each([
    ['signed, posted, dipped and balanced', dipped(company(), EXPECTED_ML), [], false],
    ['the same, accepted and reviewed', sheet(dipped(company(), EXPECTED_ML, EXPECTED_ML), { status: 'Reviewed' }), [], true],
    ['accepted but still only posted', dipped(company(), EXPECTED_ML, EXPECTED_ML), [], false],
    ['without a dip', company(), ['missing_dip'], false],
    ['without a tank week', { ...company(), tankWeeks: [] }, ['missing_dip'], false],
    ['unsigned and not posted', sheet(unsigned(dipped(company(), EXPECTED_ML)), { status: 'Printed' }), ['unsigned', 'not_posted'], false],
    ['a dip off the books', dipped(company(), EXPECTED_ML - 1), ['variance'], false],
    ['an accepted shortage with its adjustment', shortageAccepted(company()), ['variance', 'open_exception'], false],
    ['an open exception of another kind on the week', { ...dipped(company(), EXPECTED_ML), exceptions: [exception({ kind: 'meter', relatedTankWeekId: WEEK })] }, ['open_exception'], false],
    ['an explained exception on the week', { ...dipped(company(), EXPECTED_ML), exceptions: [exception({ status: 'Explained', relatedTankWeekId: WEEK })] }, [], false],
  ])('%s', (_why, doc, reasons, alreadyClosed) => {
    const c = w10(doc);
    expect(c.dirtyReasons).toEqual(reasons);
    expect(c.clean).toBe(reasons.length === 0);
    expect(c.alreadyClosed).toBe(alreadyClosed);
    expect(c.isoWeek).toBe('2026-W10');
  });
});

describe('closing all clean weeks', () => {
  it('closes a clean posted week once', () => {
    const doc = dipped(company(), EXPECTED_ML);
    const first = closeCleanWeeks(doc, T);
    expect(first).toMatchObject({ closedCount: 1, attentionCount: 0, closedSheetIds: ['sheet-w10'] });
    expect(first.doc.tankWeeks[0]).toMatchObject({ physicalClosingMl: EXPECTED_ML, acceptedClosingMl: EXPECTED_ML, acceptedAt: T });
    expect(first.doc.sheets[0]).toMatchObject({ status: 'Reviewed', updatedAt: T });
    expect(first.doc.updatedAt).toBe(T);
    expect(closeSummaryText(first)).toBe('Closed 1 clean week. 0 still need attention.');

    const second = closeCleanWeeks(first.doc, '2026-04-04T10:00:00.000Z');
    expect(second.closedCount).toBe(0);
    expect(second.doc).toBe(first.doc);
    expect(second.classifications[0].alreadyClosed).toBe(true);
  });

  it('leaves a week with a variance adjustment for individual review', () => {
    const doc = shortageAccepted(company());
    const result = closeCleanWeeks(doc, T);
    expect(result).toMatchObject({ closedCount: 0, attentionCount: 1 });
    expect(result.doc).toBe(doc);
    expect(result.dirtyReasonCounts.filter((r) => r.count > 0)).toEqual([
      { code: 'variance', label: 'Variance not zero', count: 1 },
      { code: 'open_exception', label: 'Open exception', count: 1 },
    ]);
    expect(closeSummaryText(result)).toBe('Closed 0 clean weeks. 1 still need attention.');
  });

  it('closes a reviewed week without an accepted closing by accepting the physical dip alone', () => {
    const doc = sheet(dipped(company(), EXPECTED_ML, null), { status: 'Reviewed', updatedAt: FIXTURE_TIME });
    const result = closeCleanWeeks(doc, T);
    expect(result.closedCount).toBe(1);
    expect(result.doc.tankWeeks[0]).toMatchObject({ acceptedClosingMl: EXPECTED_ML, acceptedAt: T });
    expect(result.doc.sheets[0]).toMatchObject({ status: 'Reviewed', updatedAt: FIXTURE_TIME });
  });

  it('counts every sheet but a replaced one, over the whole document', () => {
    let doc = dipped(company(), EXPECTED_ML);
    doc = {
      ...doc,
      sheets: [
        ...doc.sheets,
        weekSheet('sheet-w11', '2026-W11', '2026-03-09', '2026-03-15', 'Printed'),
        weekSheet('sheet-w11-old', '2026-W11', '2026-03-09', '2026-03-15', 'Replaced'),
        weekSheet('sheet-2025', '2025-W50', '2025-12-08', '2025-12-14', 'Generated'),
      ],
    };
    const result = closeCleanWeeks(doc, T);
    expect(result.classifications.map((c) => c.sheetId)).toEqual(['sheet-w10', 'sheet-w11', 'sheet-2025']);
    expect(result).toMatchObject({ closedCount: 1, attentionCount: 2 });
    expect(result.dirtyReasonCounts.map((r) => r.count)).toEqual([0, 2, 2, 0, 0]);
    expect(closeSummaryText(result)).toBe('Closed 1 clean week. 2 still need attention.');
  });
});

describe('resolving an exception', () => {
  it.each([
    ['tank_variance', 'Record review', 'Explained', 'Record tank variance review', 'Reviewed'],
    ['tank_variance', 'Accept adjustment control', 'Approved', 'Accept tank variance adjustment control', 'Adjustment accepted'],
    ['meter', 'Explained', 'Explained', 'Mark Explained', 'Explained'],
    ['meter', 'Approved', 'Approved', 'Mark Approved', 'Approved'],
  ])('%s: %s', (kind, button, toStatus, action, shown) => {
    const choice = resolutionChoices(kind).find((c) => c.button === button)!;
    const open = exception({ kind });
    const resolved = resolveException(open, buildResolution(open, choice, 'AB', T, '  '));
    expect(resolved).toMatchObject({ status: toStatus, updatedAt: T });
    expect(resolved.resolutions).toEqual([{ id: `res-${Date.parse(T)}`, at: T, by: 'AB', action, reason: 'Reviewed', toStatus }]);
    expect(shownExceptionStatus(resolved)).toBe(shown);
    expect(open.resolutions).toEqual([]);
  });

  it('keeps the typed reason and earlier resolutions, oldest first', () => {
    const open = exception({ resolutions: [{ id: `res-${Date.parse(T)}`, at: T, by: 'XY', action: 'x', reason: 'y', toStatus: 'Open' }] });
    const resolved = resolveException(open, buildResolution(open, resolutionChoices('tank_variance')[0], 'AB', T, ' Dip stick misread '));
    expect(resolved.resolutions.map((r) => [r.id, r.reason])).toEqual([[`res-${Date.parse(T)}`, 'y'], [`res-${Date.parse(T)}-2`, 'Dip stick misread']]);
  });

  it('shows other statuses as stored', () => {
    expect(shownExceptionStatus({ kind: 'tank_variance', status: 'Corrected' })).toBe('Corrected');
  });
});

describe('the period control', () => {
  it('lists unlinked and dangling exceptions in every period and the linked ones in theirs', () => {
    const doc = {
      ...company(),
      exceptions: [
        exception({ id: 'ex-week', relatedTankWeekId: WEEK }),
        exception({ id: 'ex-gone', relatedMovementId: 'mv-does-not-exist' }),
        exception({ id: 'ex-free' }),
      ],
      periods: [...company().periods, { id: 'period-2026-04', periodType: 'Monthly' as const, startDate: '2026-04-01', endDate: '2026-04-30', label: '2026-04', status: 'Draft' as const, reviewerNotes: '' }],
    };
    expect(periodControl(doc).exceptions.map((e) => e.id)).toEqual(['ex-week', 'ex-gone', 'ex-free']);
    expect(periodControl({ ...doc, selectedPeriodId: 'period-2026-04' }).exceptions.map((e) => e.id)).toEqual(['ex-gone', 'ex-free']);
  });

  it('locks only when ready, and unlocking keeps the lock time and records the reason', () => {
    const withOpen = shortageAccepted(company());
    const control = periodControl(withOpen);
    expect(control.checks.map((c) => [c.ok, c.message])).toEqual([
      [true, 'Purchase destination reconciliation balances.'],
      [true, 'Asset receipts match tank issues.'],
      [false, '1 open exception remain.'],
    ]);
    expect(control.postedTankIssueMl).toBe(300_000);
    expect(lockPeriod(withOpen, 'AB', T)).toBe(withOpen);

    const ex = withOpen.exceptions[0];
    const reviewed = { ...withOpen, exceptions: [resolveException(ex, buildResolution(ex, resolutionChoices(ex.kind)[0], 'AB', T, ''))] };
    expect(periodControl(reviewed).ready).toBe(true);
    expect(lockPeriod(reviewed, '', T)).toBe(reviewed);
    const locked = lockPeriod(reviewed, 'AB', T);
    expect(locked.periods[0]).toMatchObject({ status: 'Locked', lockMetadata: { lockedAt: T, lockedBy: 'AB' } });
    expect(periodControl(locked).locked).toBe(true);
    expect(lockPeriod(locked, 'AB', '2026-04-05T00:00:00.000Z')).toBe(locked);

    expect(unlockPeriod(locked, 'CD', '2026-04-06T09:00:00.000Z', '   ')).toBe(locked);
    const unlocked = unlockPeriod(locked, 'CD', '2026-04-06T09:00:00.000Z', ' Correct supplier invoice allocation ');
    expect(unlocked.periods[0]).toMatchObject({
      status: 'InReview',
      lockMetadata: { lockedAt: T, lockedBy: 'CD', unlockReason: '2026-04-06T09:00:00.000Z by CD: Correct supplier invoice allocation' },
    });
    expect(periodControl(unlocked).locked).toBe(false);
    const relocked = lockPeriod(unlocked, 'AB', '2026-04-07T09:00:00.000Z');
    expect(relocked.periods[0].lockMetadata).toEqual({ lockedAt: '2026-04-07T09:00:00.000Z', lockedBy: 'AB' });
  });

  it('names each purchase whose destinations do not balance', () => {
    const doc = { ...company(), movements: company().movements.filter((m) => m.id !== 'mv-purchase-1') };
    expect(periodControl(doc).checks[0]).toEqual({ code: 'purchase_destination', ok: false, message: 'Purchase INV-100 destinations do not balance.' });
    expect(periodControl(doc).ready).toBe(false);
    expect(PERIOD_ID).toBe(doc.selectedPeriodId);
  });
});
