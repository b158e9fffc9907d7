import { describe, expect, it } from 'vitest';
import { createEmptyDocument, type DieselDocument } from '../model/document.ts';
import { calculateClaimSummary, resolveClaimPeriod } from './claimSummary.ts';
import { resolveRefundRate } from './refundRate.ts';
import { BAKKIE_ACCOUNT, claimFixture, FIXTURE_TIME, TANK_ACCOUNT, withBalancedWeeks, withIssue } from './testing/claimFixture.ts';
import { reviewIssue, signOff } from './testing/reviewSteps.ts';

const summaryOf = (doc: DieselDocument) => calculateClaimSummary(doc, { now: FIXTURE_TIME });

describe('calculateClaimSummary', () => {
  it('estimates R 483,09 for 1 234,567 eligible litres at R 0,3913 and is Ready once signed off', () => {
    const doc = signOff(withBalancedWeeks(withIssue(claimFixture(), { id: 'mv-1', litresMl: 1_234_567 })));
    const s = summaryOf(doc);
    expect(s).toMatchObject({
      periodId: 'period-2026-03', periodLabel: '2026-03', totalPurchasedLitres: 2000, allocatedIssueLitres: 1234.567,
      controlledTankIssueLitres: 1234.567, eligibleLitres: 1234.567, refundRate: 0.3913, estimatedRefundAmount: 483.09,
      currentPeriodEligibilitySignedOff: true, claimReadinessStatus: 'Ready', generatedAt: FIXTURE_TIME,
    });
    expect(s.readiness.checks).toHaveLength(12);
  });

  it('counts a 60 % mixed review in full as mixed and by parts as reviewed', () => {
    const doc = reviewIssue(withIssue(claimFixture(), { id: 'mv-bk', litresMl: 100_001, account: BAKKIE_ACCOUNT }), 'mv-bk', 'mixed_apportionment', { percentage: 60, note: 'Log' });
    expect(summaryOf(doc)).toMatchObject({
      mixedIssueLitres: 100.001, reviewedMixedEligibleLitres: 60, reviewedMixedNonEligibleLitres: 40.001, eligibleIssueLitres: 60,
      nonEligibleIssueLitres: 40.001, unresolvedIssueLitres: 0, eligibilityAllocationConserved: true,
    });
  });

  it('counts spill losses out of tanks only, and shortages as non-eligible', () => {
    const base = withIssue(claimFixture(), { id: 'mv-1', litresMl: 100_000 });
    const spill = (id: string, source: string) => ({
      id, type: 'spill_loss' as const, status: 'posted' as const, date: '2026-03-04', litresMl: 5_000, sourceAccountId: source,
      destinationAccountId: 'acc-loss', memo: '', createdAt: '',
    });
    const doc = { ...base, movements: [...base.movements, spill('mv-spill', TANK_ACCOUNT), spill('mv-spill-supplier', 'acc-supplier')] };
    expect(summaryOf(doc)).toMatchObject({ recordedKnownLossLitres: 5, nonEligibleLitres: 5, totalControlledTankOutflowLitres: 105 });
  });

  it('without any period every total is 0, the period is empty and readiness fails its period check', () => {
    const s = summaryOf(createEmptyDocument(FIXTURE_TIME));
    expect([s.periodId, s.periodStart, s.periodEnd, s.periodLabel, s.allocatedIssueLitres, s.totalPurchasedLitres]).toEqual(['', '', '', '', 0, 0]);
    expect(s.readiness.failedChecks.map((c) => c.id)).toContain('vat-period');
  });

  it('derives labels: one month as 2025-03, else both dates', () => {
    const doc = createEmptyDocument(FIXTURE_TIME);
    expect(resolveClaimPeriod(doc, { periodStart: '2025-03-01', periodEnd: '2025-03-31' }).label).toBe('2025-03');
    expect(resolveClaimPeriod(doc, { periodStart: '2025-03-15', periodEnd: '2025-04-14' }).label).toBe('2025-03-15 to 2025-04-14');
  });
});

describe('resolveRefundRate', () => {
  const rule = (id: string, effectiveFrom: string, value: number) => ({ id, kind: 'refund_rate_per_litre' as const, effectiveFrom, value, notes: '' });
  const doc = { refundRatePerLitre: 3, rateRules: [rule('r1', '2025-03-01', 2.5)] };
  it.each([
    ['a rule from 1 March on 1 March', doc, '2025-03-01', 2.5],
    ['no rule yet on 28 February: the document’s rate', doc, '2025-02-28', 3],
    ['two rules from one day: the first in the list', { ...doc, rateRules: [rule('a', '2025-03-01', 2), rule('b', '2025-03-01', 4)] }, '2025-03-10', 2],
    ['a rule of 0 wins over a positive document rate', { ...doc, rateRules: [rule('z', '2025-03-01', 0)] }, '2025-03-10', 0],
    ['an ended rule no longer applies', { ...doc, rateRules: [{ ...rule('e', '2025-01-01', 2), effectiveTo: '2025-02-01' }] }, '2025-03-10', 3],
  ])('%s', (_why, d, date, rate) => {
    expect(resolveRefundRate(d, undefined, date)).toBe(rate);
  });
});
