import { describe, expect, it } from 'vitest';
import { assessClaimReadiness, type ReadinessInput } from './readiness.ts';

const ready: ReadinessInput = {
  business: { vatNumber: '4123456789', dieselRefundRegistered: true },
  periodStart: '2026-03-01', periodEnd: '2026-03-31', periodPurchases: [{}], pendingReviewLitres: 0, openExceptions: [],
  refundRatePerLitre: 0.3913, eligibilityAllocationConserved: true, currentPeriodEligibilitySignedOff: true, eligibilitySignoffStale: false,
  accounts: [], movements: [], tankWeeks: [],
};
const exception = { id: 'ex-1', kind: 'meter', status: 'Open', title: 't', detail: '', createdAt: '', updatedAt: '', resolutions: [] };

describe('assessClaimReadiness', () => {
  it('is Ready with twelve passed checks', () => {
    const r = assessClaimReadiness(ready);
    expect(r.status).toBe('Ready');
    expect(r.checks.map((c) => c.id)).toEqual([
      'vat-number', 'diesel-registered', 'vat-period', 'purchases-in-period', 'pending-review', 'eligibility-conservation',
      'eligibility-signoff', 'open-exceptions', 'tank-week-coverage', 'tank-weeks-accepted', 'tank-week-adjustments', 'refund-rate',
    ]);
    expect(r.checks.every((c) => c.passed)).toBe(true);
  });

  it.each([
    ['a missing rate alone', { refundRatePerLitre: 0 }, 'NeedsReview', ['refund-rate']],
    ['one open exception', { openExceptions: [exception] }, 'HighRisk', ['open-exceptions']],
    ['pending litres', { pendingReviewLitres: 1234.5 }, 'NeedsReview', ['pending-review']],
    ['no period', { periodStart: '', periodEnd: '', periodPurchases: [] }, 'HighRisk', ['vat-period']],
    ['no VAT number', { business: { vatNumber: '  ', dieselRefundRegistered: true } }, 'HighRisk', ['vat-number']],
  ] as const)('%s gives %s', (_why, change, status, failed) => {
    const r = assessClaimReadiness({ ...ready, ...change } as ReadinessInput);
    expect(r.status).toBe(status);
    expect(r.failedChecks.map((c) => c.id)).toEqual(failed);
  });

  it('words counts, litres and the two sign-off failures', () => {
    const one = assessClaimReadiness({ ...ready, openExceptions: [exception], pendingReviewLitres: 1234.5 });
    expect(one.failedChecks.map((c) => c.detail)).toEqual([
      '1\u00a0234,5 L of issued diesel is unreviewed, stale, or pending information and cannot be claimed yet.',
      '1 open exception must be reviewed, corrected, approved, or excluded before the period is claim-ready.',
    ]);
    expect(assessClaimReadiness({ ...ready, openExceptions: [exception, exception] }).failedChecks[0].detail).toMatch(/^2 open exceptions must/);
    const stale = assessClaimReadiness({ ...ready, currentPeriodEligibilitySignedOff: false, eligibilitySignoffStale: true });
    expect(stale.failedChecks[0].detail).toBe('The prior eligibility sign-off is stale because issue facts or reviews changed.');
    const never = assessClaimReadiness({ ...ready, currentPeriodEligibilitySignedOff: false });
    expect(never.failedChecks[0].detail).toBe("Complete every item review, then sign off the selected period's eligibility.");
  });

  it('lists uncovered issues and unaccepted weeks in the tank-week checks', () => {
    const r = assessClaimReadiness({
      ...ready,
      accounts: [{ id: 'acc-tank', kind: 'tank', label: 'T', active: true }],
      movements: [{ id: 'mv-9', type: 'tank_issue', status: 'posted', date: '2026-03-20', litresMl: 1000, sourceAccountId: 'acc-tank', destinationAccountId: 'a', memo: '', createdAt: '' }],
      tankWeeks: [{ id: 'tw-1', tankAccountId: 'acc-tank', tankEntityId: 't', isoWeek: '2026-W10', weekStart: '2026-03-02', weekEnd: '2026-03-08', openingMl: 0, physicalClosingMl: null, acceptedClosingMl: null, notes: '' }],
    });
    expect(r.failedChecks.map((c) => c.detail)).toEqual([
      '1 posted controlled-tank issue in the selected period have no covering tank week: mv-9 (2026-03-20).',
      '1 tank week closing in the selected period still need deliberate dip acceptance: 2026-W10 (acc-tank).',
    ]);
  });
});
