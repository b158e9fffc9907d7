import { describe, expect, it } from 'vitest';
import { createEmptyDocument, type ClaimPeriod } from './document.ts';
import {
  lockSelectedPeriod, normalizePeriod, periodFromDate, periodIssues, periodLabel, periodLongLabel, recordClaimSupportExport,
  setRefundRate, syncPeriodSummary, unlockSelectedPeriod,
} from './periods.ts';
import { formatLitres, formatLitresPrecise, formatLongDate, formatRand, litresToMl, mlToLitres, roundMoney, clampNumber } from './units.ts';

const period = (id: string, startDate: string, endDate: string, periodType: ClaimPeriod['periodType'] = 'Monthly') =>
  normalizePeriod({ id, periodType, startDate, endDate });

describe('period labels', () => {
  it.each([
    ['2026-07-01', '2026-08-31', 'Monthly', '2026-07'],
    ['2026-07-01', '2026-08-31', 'Bi-monthly', '2026-07 to 2026-08'],
    ['2026-07-01', '2026-07-31', 'Bi-monthly', '2026-07'],
    ['July', 'Aug', 'Monthly', 'July to Aug'],
    ['', '2026-07-31', 'Monthly', ''],
  ])('%s..%s %s is %s', (start, end, type, label) => expect(periodLabel(start, end, type)).toBe(label));

  it.each([
    ['2026-07-01', '2026-07-31', 'July 2026'],
    ['2026-07-01', '2026-08-31', 'July to August 2026'],
    ['2026-12-01', '2027-01-31', 'December 2026 to January 2027'],
  ])('long label of %s..%s is %s', (start, end, label) => expect(periodLongLabel(start, end)).toBe(label));

  it('makes periods from a date', () => {
    expect(periodFromDate('Monthly', '2026-02-14')).toMatchObject({ startDate: '2026-02-01', endDate: '2026-02-28', label: '2026-02', status: 'Draft', reviewerNotes: '' });
    expect(periodFromDate('Bi-monthly', '2026-12-05')).toMatchObject({ startDate: '2026-12-01', endDate: '2027-01-31', label: '2026-12 to 2027-01' });
    expect(periodFromDate('Monthly', '14/02/2026')).toBeNull();
  });
});

describe('periodIssues', () => {
  it('finds the one gap between July and a period starting 2 August', () => {
    expect(periodIssues([period('b', '2026-08-02', '2026-08-31'), period('a', '2026-07-01', '2026-07-31')])).toEqual([
      { type: 'gap', message: 'Gap between "2026-07" (ends 2026-07-31) and "2026-08" (starts 2026-08-02).', periodAId: 'a', periodBId: 'b' },
    ]);
  });
  it('finds overlaps and no gap for neighbours', () => {
    expect(periodIssues([period('a', '2026-07-01', '2026-07-31'), period('b', '2026-08-01', '2026-08-31')])).toEqual([]);
    expect(periodIssues([period('a', '2026-07-01', '2026-08-31', 'Bi-monthly'), period('b', '2026-08-01', '2026-08-31')])).toEqual([
      { type: 'overlap', message: 'Periods "2026-07 to 2026-08" and "2026-08" overlap.', periodAId: 'a', periodBId: 'b' },
    ]);
  });
});

describe('the selected period and its lock', () => {
  const doc = () => syncPeriodSummary({ ...createEmptyDocument('t'), periods: [period('p1', '2026-07-01', '2026-07-31'), period('p2', '2026-08-01', '2026-08-31')], selectedPeriodId: 'p2' });
  it('copies the selection into the summary, locks and unlocks it', () => {
    expect(doc().period).toEqual({ start: '2026-08-01', end: '2026-08-31', label: '2026-08', lock: { locked: false } });
    const locked = lockSelectedPeriod(doc(), '2026-09-01T00:00:00Z', 'AB');
    expect(locked.periods[1]).toMatchObject({ status: 'Locked', lockMetadata: { lockedAt: '2026-09-01T00:00:00Z', lockedBy: 'AB' } });
    expect(locked.period.lock).toEqual({ locked: true, lockedAt: '2026-09-01T00:00:00Z', lockedBy: 'AB' });
    const unlocked = unlockSelectedPeriod(locked, '2026-09-02', 'CD', 'VAT201 resubmitted');
    expect(unlocked.periods[1]).toMatchObject({ status: 'InReview', lockMetadata: { lockedAt: '2026-09-01T00:00:00Z', lockedBy: 'CD', unlockReason: '2026-09-02 by CD: VAT201 resubmitted' } });
    expect(unlocked.period.lock.locked).toBe(false);
    expect(syncPeriodSummary({ ...doc(), selectedPeriodId: 'gone' }).selectedPeriodId).toBe('p1');
  });
  it('locks the summary alone when there is no period', () => {
    const locked = lockSelectedPeriod(createEmptyDocument('t'), 'T', 'AB');
    expect(locked.period.lock).toEqual({ locked: true, lockedAt: 'T', lockedBy: 'AB' });
  });
  it('records exports and the refund rate of the selected period', () => {
    const draft = recordClaimSupportExport(doc(), { mode: 'draft', exportedAt: 'D' });
    expect(draft.checklist).toEqual({});
    expect(recordClaimSupportExport(draft, { mode: 'final', exportedAt: 'F' }).checklist).toEqual({ exportedAt: 'F' });
    expect(recordClaimSupportExport(doc(), 'B').checklist).toEqual({ exportedAt: 'B' });
    const rated = setRefundRate(setRefundRate(doc(), '3.25'), 2000);
    expect(rated.refundRatePerLitre).toBe(1000);
    expect(rated.rateRules).toHaveLength(1);
    expect(rated.rateRules[0]).toMatchObject({ kind: 'refund_rate_per_litre', effectiveFrom: '2026-08-01', value: 1000, notes: '' });
  });
});

describe('units and figures', () => {
  it('converts litres to whole millilitres and formats in en-ZA', () => {
    expect(litresToMl(39.999)).toBe(39_999);
    expect(litresToMl(0.0005)).toBe(1);
    expect(() => litresToMl(Infinity)).toThrow('Litres must be a finite number');
    expect(mlToLitres(1_234_567.4)).toBe(1234.567);
    expect(roundMoney(1.005)).toBe(1.01);
    expect(formatRand(1234.5)).toBe('R 1\u00a0234,50');
    expect(formatLitres(1234.56)).toBe('1\u00a0234,6 L');
    expect(formatLitresPrecise(1234.5678)).toBe('1\u00a0234,568 L');
    expect(formatLongDate('2026-07-01')).toBe('1 July 2026');
    expect(formatLongDate('soon')).toBe('soon');
  });
  it.each([
    ['', 0, 10, 7, 7],
    ['  ', 0, 10, undefined, 0],
    ['12.5', 0, 10, undefined, 10],
    [-3, 0, 10, undefined, 0],
    ['abc', 1, 10, undefined, 1],
    [5, 0, 10, undefined, 5],
  ] as [unknown, number, number, number | undefined, number][])('clampNumber(%j, %d, %d) is %d', (value, min, max, fallback, expected) =>
    expect(clampNumber(value, min, max, fallback)).toBe(expected));
});

describe('a new document', () => {
  it('already carries the period summary of a document without periods', () => {
    const doc = createEmptyDocument('T');
    expect(syncPeriodSummary(doc)).toEqual(doc);
  });
});
