import { describe, expect, it } from 'vitest';
import type { ClaimPeriod } from '../../lib/model/document.ts';
import type { NextAction } from '../../lib/claim/nextAction.ts';
import { buildPostReceipt, postedDatesText } from './postReceipt.ts';
import type { PostReceipt } from './postSheet.ts';

const period = (id: string, startDate: string, endDate: string, label: string): ClaimPeriod => ({
  id, periodType: 'Monthly', startDate, endDate, label, status: 'Draft', reviewerNotes: '',
});
const MARCH = period('p-03', '2026-03-01', '2026-03-31', 'March 2026');
const APRIL = period('p-04', '2026-04-01', '2026-04-30', 'April 2026');
const MARCH_AGAIN = period('p-03b', '2026-03-01', '2026-03-31', 'March 2026 (copy)');

const next = (over: Partial<NextAction> = {}): NextAction => ({
  id: 'accept-dip', kind: 'capture_checkin', stage: 'capture_dips', title: 'Finish sheet check-in', reason: 'Add the foreman signature.',
  page: 'capture', severity: 'high', buttonLabel: 'Continue: Finish check-in', label: '', hint: '', options: { sheetId: 's1' }, ...over,
});

const receipt = (postedDates: string[], rowCount = postedDates.length): PostReceipt => ({ sheetId: 's1', tankCode: 'TA1', rowCount, litres: 1234.5, postedDates });

describe('buildPostReceipt', () => {
  it('says what was posted', () => {
    expect(buildPostReceipt(receipt(['2026-03-03']), { periods: [MARCH], selectedPeriodId: 'p-03' }, next()).successMessage).toBe(
      '1,234.5 L posted successfully to TA1. 1 weekly-sheet row is now read-only.',
    );
    expect(buildPostReceipt(receipt(['2026-03-03', '2026-03-04']), { periods: [], selectedPeriodId: '' }, next()).successMessage).toBe(
      '1,234.5 L posted successfully to TA1. 2 weekly-sheet rows are now read-only.',
    );
  });

  const cases = [
    {
      name: 'the selected period covers every date; the next step on this sheet focuses its check-in',
      dates: ['2026-03-05', '2026-03-03T10:00', '2026-03-05'], periods: [MARCH, APRIL], selected: 'p-03', action: next(),
      expected: {
        coverageKind: 'selected_period', heading: 'Posted to the litre ledger', helpTopic: 'posting',
        coverageMessage: 'March 2026 covers 3 March 2026, 5 March 2026. Next: Finish sheet check-in. Add the foreman signature.',
        primaryAction: { label: 'Continue: Finish check-in', target: { kind: 'focus', target: 'sheet-check-in' } },
      },
    },
    {
      name: 'a next step elsewhere opens its page',
      dates: ['2026-03-05'], periods: [MARCH], selected: 'p-03', action: next({ kind: 'exceptions', page: 'exceptions', options: undefined, buttonLabel: 'Review exceptions' }),
      expected: { coverageKind: 'selected_period', primaryAction: { label: 'Review exceptions', target: { kind: 'navigate', page: 'exceptions' } } },
    },
    {
      name: 'only another period covers the dates',
      dates: ['2026-04-02'], periods: [MARCH, APRIL], selected: 'p-03', action: next(),
      expected: {
        coverageKind: 'other_period', heading: 'Posted; select the covering claim period', helpTopic: 'claim_period',
        coverageMessage: 'April 2026 covers 2 April 2026, but the selected period (March 2026) does not. Posting did not silently change the active period.',
        primaryAction: { label: 'Select April 2026', target: { kind: 'select-period', periodId: 'p-04' } },
      },
    },
    {
      name: 'dates split over two periods',
      dates: ['2026-03-30', '2026-03-31', '2026-04-01', '2026-04-02'], periods: [MARCH, APRIL], selected: 'p-03', action: next(),
      expected: {
        coverageKind: 'split_or_ambiguous', heading: 'Posted; confirm claim-period coverage',
        coverageMessage: 'No single unambiguous selected period covers all posted dates (30 March 2026 to 2 April 2026). Review the period boundaries before continuing claim review.',
        primaryAction: { label: 'Manage claim periods', target: { kind: 'navigate', page: 'client' } },
      },
    },
    {
      name: 'two periods cover the dates and the selected one does not',
      dates: ['2026-03-03'], periods: [MARCH, MARCH_AGAIN, APRIL], selected: 'p-04', action: next(),
      expected: { coverageKind: 'split_or_ambiguous' },
    },
    {
      name: 'no period covers the dates, one selected',
      dates: ['2026-05-04', '2026-05-05'], periods: [MARCH], selected: 'p-03', action: next(),
      expected: {
        coverageKind: 'no_period', heading: 'Posted; create or select a claim period',
        coverageMessage: 'These issues were posted, but the selected period (March 2026) does not cover 4 May 2026, 5 May 2026. They are not currently included in a claim period covering those dates.',
        primaryAction: { label: 'Create or select claim period', target: { kind: 'navigate', page: 'client' } },
      },
    },
    {
      name: 'no period at all, one issue',
      dates: ['2026-05-04'], periods: [], selected: '', action: next(),
      expected: { coverageKind: 'no_period', coverageMessage: 'This issue was posted, but it is not currently included in a claim period covering 4 May 2026.' },
    },
  ];

  it.each(cases)('$name', ({ dates, periods, selected, action, expected }) => {
    const view = buildPostReceipt(receipt(dates), { periods, selectedPeriodId: selected }, action);
    expect(view).toMatchObject(expected);
    expect(view.secondaryActions.slice(0, 2).map((a) => a.label)).toEqual(['View posted rows', 'Return to Weekly sheets']);
    expect(view.secondaryActions.some((a) => a.label === 'Manage periods')).toBe(view.coverageKind === 'no_period');
  });

  it.each([
    [[], 'the posted date'],
    [['2026-03-03', '2026-03-04', '2026-03-05'], '3 March 2026, 4 March 2026, 5 March 2026'],
  ])('writes %j as %j', (dates, text) => expect(postedDatesText(dates)).toBe(text));
});
