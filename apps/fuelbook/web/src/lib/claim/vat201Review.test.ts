import { describe, expect, it } from 'vitest';
import type { DieselDocument, ExceptionRecord } from '../model/document.ts';
import { buildVat201ReviewEvent } from './vat201Review.ts';
import { claimFixture, withBalancedWeeks, withIssue } from './testing/claimFixture.ts';
import { reviewVat201, signOff, vat201ReviewOf } from './testing/reviewSteps.ts';

const unsigned = (): DieselDocument => withBalancedWeeks(withIssue(claimFixture(), { id: 'mv-1', litresMl: 1_234_567 }));
const readyDoc = (): DieselDocument => signOff(unsigned());
const blockerIds = (doc: DieselDocument) => vat201ReviewOf(doc).blockers.map((b) => b.id);
const openException: ExceptionRecord = {
  id: 'ex-1', kind: 'meter', status: 'Open', title: 'Meter jump on TR01', detail: 'Reading jumped by 900 hours.',
  createdAt: '', updatedAt: '', resolutions: [],
};

describe('buildVat201Review', () => {
  it('is ready to review a signed-off period, and blocks a rate of 1000,01 while accepting 1000', () => {
    expect(vat201ReviewOf(readyDoc())).toMatchObject({ status: 'ready_to_review', canReview: true, blockers: [] });
    const rate = (r: number) => signOff({ ...withBalancedWeeks(withIssue(claimFixture(), { id: 'mv-1', litresMl: 1000 })), refundRatePerLitre: r });
    expect(blockerIds(rate(1000.01))).toEqual(['refund-rate']);
    expect(blockerIds(rate(1000))).toEqual([]);
  });

  it('blocks on a Critical issue even when it is accepted as a risk', () => {
    const base = unsigned();
    const doc = signOff({
      ...base, business: { ...base.business, vatNumber: '' },
      auditOverrides: [{ issueId: 'client-vat-missing:biz-1', status: 'AcceptedRisk', reviewerNote: 'Registration pending', updatedAt: 'x' }],
    });
    const review = vat201ReviewOf(doc);
    expect(review.blockers).toEqual([
      { id: 'audit:client-vat-missing:biz-1', message: 'VAT number missing is a critical control and must be corrected in the source records.', nonBypassable: true },
    ]);
    expect(review.acceptedRisks.map((r) => r.issueId)).toEqual(['client-vat-missing:biz-1']);
  });

  it('blocks on a High open exception until it is accepted with a note; resolved while still produced it blocks again', () => {
    const withOverride = (status?: 'AcceptedRisk' | 'Resolved', note = '') =>
      signOff({
        ...unsigned(), exceptions: [openException],
        auditOverrides: status ? [{ issueId: 'exception-open:ex-1', status, reviewerNote: note, updatedAt: 'x' }] : [],
      });
    expect(vat201ReviewOf(withOverride()).blockers).toEqual([
      { id: 'audit:exception-open:ex-1', message: 'Open exception: Meter jump on TR01 must be resolved or accepted as a risk with a reason.', nonBypassable: false },
    ]);
    const accepted = vat201ReviewOf(withOverride('AcceptedRisk', 'Meter replaced, invoice on file'));
    expect(accepted).toMatchObject({ canReview: true, acceptedRisks: [{ issueId: 'exception-open:ex-1', reviewerNote: 'Meter replaced, invoice on file' }] });
    expect(vat201ReviewOf(withOverride('Resolved', 'fixed')).blockers[0].message).toBe(
      'Open exception: Meter jump on TR01 is still produced by the live source records. Correct the source facts, or explicitly accept the remaining risk with a reason.',
    );
  });

  it('stays current until a purchase amount or a week’s acceptedBy changes, and through a lock', () => {
    const doc = reviewVat201(readyDoc());
    expect(vat201ReviewOf(doc).status).toBe('reviewed_current');
    const repriced = { ...doc, purchases: doc.purchases.map((p) => ({ ...p, amountInclVat: p.amountInclVat + 1 })) };
    expect(vat201ReviewOf(repriced).status).toBe('reviewed_stale');
    const reaccepted = { ...doc, tankWeeks: doc.tankWeeks.map((w) => ({ ...w, acceptedBy: 'CD' })) };
    expect(vat201ReviewOf(reaccepted).status).toBe('reviewed_stale');
    const locked = { ...doc, periods: doc.periods.map((p) => ({ ...p, status: 'Locked' as const })) };
    expect(vat201ReviewOf(locked)).toMatchObject({ status: 'reviewed_current', blockers: [{ id: 'period-locked' }] });
    expect(vat201ReviewOf({ ...repriced, periods: locked.periods }).status).toBe('reviewed_stale');
  });

  it('refuses a review without a note and names the prior review on the next one', () => {
    const report = vat201ReviewOf(readyDoc());
    expect(buildVat201ReviewEvent({ eventId: 'v', report, reviewerInitials: 'AB', reviewedAt: '2026-04-02T11:00:00Z', note: ' ' }))
      .toEqual({ ok: false, message: 'Add a VAT201 review note describing the support checked.' });
    const once = reviewVat201(readyDoc());
    const repriced = { ...once, purchases: once.purchases.map((p) => ({ ...p, amountInclVat: 1 })) };
    const twice = reviewVat201(repriced);
    expect(twice.vat201ReviewEvents[1]).toMatchObject({ priorVat201ReviewEventId: (once.vat201ReviewEvents[0] as { id: string }).id, reviewerInitials: 'AB' });
  });
});
