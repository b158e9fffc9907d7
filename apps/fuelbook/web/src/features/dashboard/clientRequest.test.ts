import { describe, expect, it } from 'vitest';
import { claimFixture, weekSheet } from '../../lib/claim/testing/claimFixture.ts';
import type { DieselDocument, WeeklySheet } from '../../lib/model/document.ts';
import { buildClientRequest, joinList, NOTHING_OUTSTANDING } from './clientRequest.ts';

// A July 2026 company with two tanks, every sheet signed and dipped unless a case says not.
function july(sheets: WeeklySheet[], change: Partial<DieselDocument> = {}): DieselDocument {
  const doc = claimFixture();
  return {
    ...doc,
    business: { ...doc.business, contactName: 'Thandi Mokoena' },
    tanks: [
      { ...doc.tanks[0]!, id: 'tank-north', name: 'North', code: 'TA1', accountId: 'acc-north' },
      { ...doc.tanks[0]!, id: 'tank-south', name: '  ', code: 'TA2', accountId: 'acc-south' },
    ],
    periods: [{ id: 'p-jul', periodType: 'Monthly', startDate: '2026-07-01', endDate: '2026-07-31', label: '2026-07', status: 'Draft', reviewerNotes: '' }],
    selectedPeriodId: 'p-jul',
    purchases: [{ ...doc.purchases[0]!, date: '2026-07-02' }],
    sheets,
    tankWeeks: [],
    exceptions: [],
    ...change,
  };
}

function sheet(id: string, tank: 'north' | 'south', start: string, end: string, created: string, close: Partial<WeeklySheet['closeBlock']> = {}, status: WeeklySheet['status'] = 'Posted'): WeeklySheet {
  const base = weekSheet(id, '2026-W28', start, end, status);
  return {
    ...base, tankEntityId: `tank-${tank}`, tankAccountId: `acc-${tank}`, createdAt: created,
    closeBlock: { ...base.closeBlock, physicalClosingLitres: 1000, ...close },
  };
}

const none = { pendingReviewLitres: 0 };

describe('the note to the client', () => {
  it('lists unsigned sheets by week, then by creation within a week', () => {
    const unsigned = { foremanSignaturePresent: false };
    const request = buildClientRequest(july([
      sheet('n2', 'north', '2026-07-13', '2026-07-19', '2026-07-13T06:00:00Z', unsigned),
      sheet('s1', 'south', '2026-07-06', '2026-07-12', '2026-07-06T09:00:00Z', unsigned),
      sheet('n1', 'north', '2026-07-06', '2026-07-12', '2026-07-06T08:00:00Z', unsigned),
    ]), none);
    expect(request.items).toEqual([
      { kind: 'unsigned_sheets', text: 'Foreman signatures on the weekly sheets for 6-12 Jul (North), 6-12 Jul (TA2), and 13-19 Jul (North)' },
    ]);
    expect(request.message).toBe([
      'Hi Thandi Mokoena - to finish July 2026 I still need:',
      '',
      '- Foreman signatures on the weekly sheets for 6-12 Jul (North), 6-12 Jul (TA2), and 13-19 Jul (North)',
      '',
      'Thanks',
    ].join('\n'));
    expect(request.hasOutstanding).toBe(true);
  });

  it('leaves out replaced, missing and other-period sheets, and reads a dip kept on the tank week', () => {
    const request = buildClientRequest(july(
      [
        sheet('gone', 'north', '2026-07-06', '2026-07-12', '2026-07-06T08:00:00Z', { foremanSignaturePresent: false }, 'Replaced'),
        sheet('lost', 'north', '2026-07-13', '2026-07-19', '2026-07-13T08:00:00Z', { physicalClosingLitres: null }, 'Missing'),
        sheet('june', 'north', '2026-06-22', '2026-06-28', '2026-06-22T08:00:00Z', { physicalClosingLitres: null }),
        sheet('week', 'south', '2026-07-20', '2026-07-26', '2026-07-20T08:00:00Z', { physicalClosingLitres: null }),
        sheet('open', 'north', '2026-07-27', '2026-08-02', '2026-07-27T08:00:00Z', { physicalClosingLitres: null }),
      ],
      {
        tankWeeks: [{
          id: 'tw', tankAccountId: 'acc-south', tankId: 'tank-south', isoWeek: '2026-W28', weekStart: '2026-07-20', weekEnd: '2026-07-26',
          openingMl: 0, physicalClosingMl: 900_000, acceptedClosingMl: null, notes: '',
        } as never],
      },
    ), none);
    expect(request.items.map((i) => i.text)).toEqual(['Closing dip reading for 27 Jul to 2 Aug (North)']);
  });

  it.each([
    ['no VAT number', { business: { ...claimFixture().business, vatNumber: ' ' } }, none, 'missing_vat_number', 'Your VAT registration number'],
    ['not registered', { business: { ...claimFixture().business, dieselRefundRegistered: false } }, none, 'missing_diesel_registration', 'Confirmation that you are registered for the diesel refund'],
    ['no purchase in the period', { purchases: [] }, none, 'no_purchases', 'Diesel purchase invoices for this period'],
    ['litres pending review', {}, { pendingReviewLitres: 1234.56 }, 'pending_review', 'A quick review of 1\u00a0234,6 L still held as pending review'],
  ])('asks for %s', (_why, change, summary, kind, text) => {
    const request = buildClientRequest(july([], change as Partial<DieselDocument>), summary);
    expect(request.items).toEqual([{ kind, text }]);
  });

  it('counts open tank variances in one line', () => {
    const variance = (id: string, status = 'Open') => ({
      id, kind: 'tank_variance', status, title: 'Variance', detail: '', createdAt: '2026-07-10T08:00:00Z', updatedAt: '2026-07-10T08:00:00Z', resolutions: [],
    });
    expect(buildClientRequest(july([], { exceptions: [variance('a'), variance('b', 'Resolved')] }), none).items.map((i) => i.text)).toEqual([
      'Review of the accepted adjustment for 1 open tank variance (the unexplained shortage remains excluded from the claim)',
    ]);
    expect(buildClientRequest(july([], { exceptions: [variance('a'), variance('b')] }), none).items.map((i) => i.text)).toEqual([
      'Review of the accepted adjustments for 2 open tank variances (unexplained shortages remain excluded from the claim)',
    ]);
  });

  it('addresses "there" without a contact or company name, and says nothing is outstanding', () => {
    const doc = july([]);
    const request = buildClientRequest({ ...doc, business: { ...doc.business, contactName: ' ', name: '' }, purchases: [] }, none);
    expect(request.recipientName).toBe('there');
    expect(request.message.startsWith('Hi there - to finish July 2026 I still need:')).toBe(true);
    const done = buildClientRequest(july([]), none);
    expect(done).toMatchObject({ items: [], message: NOTHING_OUTSTANDING, hasOutstanding: false, periodLabel: 'July 2026' });
  });

  it('holds nothing without a selected period', () => {
    expect(buildClientRequest(july([], { periods: [], selectedPeriodId: '' }), none)).toEqual({
      items: [], message: NOTHING_OUTSTANDING, hasOutstanding: false, periodLabel: '', recipientName: 'Thandi Mokoena',
    });
  });

  it.each([
    [[], ''],
    [['a'], 'a'],
    [['a', 'b'], 'a and b'],
    [['a', 'b', 'c'], 'a, b, and c'],
  ])('joins %j as "%s"', (entries, text) => {
    expect(joinList(entries)).toBe(text);
  });
});
