import { describe, expect, it } from 'vitest';
import type { DieselDocument } from '../model/document.ts';
import { buildSignoffEvent } from './signoff.ts';
import { BAKKIE_ACCOUNT, claimFixture, withIssue } from './testing/claimFixture.ts';
import { reviewIssue, reviewReportOf, signOff } from './testing/reviewSteps.ts';

function reviewed(): DieselDocument {
  let doc = withIssue(claimFixture(), { id: 'mv-tr', litresMl: 120_500, rowNumber: 1 });
  doc = withIssue(doc, { id: 'mv-bk', litresMl: 10_001, account: BAKKIE_ACCOUNT, rowNumber: 2 });
  return reviewIssue(doc, 'mv-bk', 'mixed_apportionment', { percentage: 33.33, note: 'Trip log' });
}

describe('eligibility review report and sign-off', () => {
  it('sums exact totals that conserve the issued millilitres', () => {
    const report = reviewReportOf(reviewed());
    expect(report).toMatchObject({
      allocatedIssueMl: 130_501, provisionalSystemEligibleMl: 120_500, automaticallyEligibleMl: 120_500,
      reviewedMixedEligibleMl: 3_333, reviewedMixedNonEligibleMl: 6_668, classifiedEligibleMl: 123_833, classifiedNonEligibleMl: 6_668,
      unresolvedMl: 0, conservationOk: true, canSignOff: true, signoffStatus: 'ready_to_sign_off', signoffBlockers: [],
    });
  });

  it('cannot sign off a period without issues', () => {
    const report = reviewReportOf(claimFixture());
    expect(report.signoffBlockers).toEqual(['There are no issue rows in this period to sign off.']);
    expect(buildSignoffEvent({ eventId: 's', report, reviewerInitials: 'AB', signedOffAt: '2026-04-02T10:00:00Z', note: '' }))
      .toEqual({ ok: false, message: 'There are no issue rows in this period to sign off.' });
  });

  it('is blocked by one pending item, whose litres stay unresolved', () => {
    const doc = reviewIssue(reviewed(), 'mv-bk', 'keep_pending', { note: 'Waiting for the trip log' });
    const report = reviewReportOf(doc);
    expect(report.signoffBlockers).toEqual(['Pending-information items are not final reviews.']);
    expect(report.unresolvedMl).toBe(10_001);
    const unreviewed = reviewReportOf(withIssue(withIssue(claimFixture(), { id: 'a', litresMl: 1, account: BAKKIE_ACCOUNT }), { id: 'b', litresMl: 1, account: BAKKIE_ACCOUNT }));
    expect(unreviewed.signoffBlockers).toEqual(['Sign-off is blocked: 2 issues still need accountant attention.']);
  });

  it('signs off, stays current, and goes stale after a changed review or accepted closing; a new sign-off points to the stale one', () => {
    const doc = signOff(reviewed());
    const first = doc.eligibilitySignoffEvents[0] as { id: string; reviewerInitials: string; issueMovementIds: string[] };
    expect(first).toMatchObject({ reviewerInitials: 'AB', issueMovementIds: ['mv-bk', 'mv-tr'] });
    expect(reviewReportOf(doc).signoffStatus).toBe('signed_off');
    expect(buildSignoffEvent({ eventId: 's', report: reviewReportOf(doc), reviewerInitials: 'AB', signedOffAt: '2026-04-02T10:00:00Z', note: '' }))
      .toEqual({ ok: false, message: 'The current eligibility review is already signed off.' });

    const rereviewed = reviewIssue(doc, 'mv-bk', 'mixed_apportionment', { percentage: 40, note: 'Corrected log' });
    expect(reviewReportOf(rereviewed).signoffStatus).toBe('signed_off_stale');
    expect(reviewReportOf(doc, { unexplainedShortageMl: 5_000 }).signoffStatus).toBe('signed_off_stale');
    const again = signOff(rereviewed);
    expect(again.eligibilitySignoffEvents[1]).toMatchObject({ priorSignoffEventId: first.id });
    expect(reviewReportOf(again).signoffStatus).toBe('signed_off');
  });

  it('goes stale when an open exception of the period changes or gains an audit override', () => {
    const withException = {
      ...reviewed(),
      exceptions: [{ id: 'ex-1', kind: 'tank_variance', status: 'Open', title: 'Accepted tank shortage', detail: '', relatedTankWeekId: 'tw-sheet-w10', createdAt: '', updatedAt: 'a', resolutions: [] }],
    };
    const doc = signOff(withException);
    expect(reviewReportOf(doc).signoffStatus).toBe('signed_off');
    const overridden = { ...doc, auditOverrides: [{ issueId: 'exception-open:ex-1', status: 'AcceptedRisk' as const, reviewerNote: 'Spill', updatedAt: 'b' }] };
    expect(reviewReportOf(overridden).signoffStatus).toBe('signed_off_stale');
  });

  it('keeps an older sign-off without automatic totals current while no litres are automatic', () => {
    let doc = withIssue(claimFixture(), { id: 'mv-bk', litresMl: 10_001, account: BAKKIE_ACCOUNT });
    doc = reviewIssue(doc, 'mv-bk', 'mixed_apportionment', { percentage: 50, note: 'Log' });
    doc = signOff(doc);
    const older = (e: Record<string, unknown>) => {
      const snapshot = { ...(e.snapshot as Record<string, unknown>) };
      delete snapshot.automaticallyEligibleMl;
      delete snapshot.automaticallyNonEligibleMl;
      const report = reviewReportOf(doc);
      // What the older version fingerprinted: the same facts without the two totals.
      return { ...e, snapshot, signoffFingerprint: report.liveSignoffFingerprint.replace(/"automaticallyEligibleMl":0,"automaticallyNonEligibleMl":0,/, '') };
    };
    const stored = { ...doc, eligibilitySignoffEvents: doc.eligibilitySignoffEvents.map(older) };
    expect(reviewReportOf(stored).signoffStatus).toBe('signed_off');
    const withAutomatic = withIssue(stored, { id: 'mv-tr', litresMl: 1000 });
    expect(reviewReportOf(withAutomatic).signoffStatus).toBe('signed_off_stale');
  });

  it('reads a malformed latest sign-off as stale and refuses blank initials', () => {
    const doc = { ...reviewed(), eligibilitySignoffEvents: [{ periodId: 'period-2026-03', id: 42 }] };
    expect(reviewReportOf(doc).signoffStatus).toBe('signed_off_stale');
    expect(buildSignoffEvent({ eventId: 's', report: reviewReportOf(reviewed()), reviewerInitials: '  ', signedOffAt: '2026-04-02T10:00:00Z', note: '' }))
      .toEqual({ ok: false, message: 'Reviewer initials are required.' });
  });
});
