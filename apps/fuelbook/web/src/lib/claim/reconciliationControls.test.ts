// The three controls over real claim summaries: generated periods of odd litres, mixed
// splits and four-decimal rates always pass; a figure that does not add up fails.
import { describe, expect, it } from 'vitest';
import type { DieselDocument } from '../model/document.ts';
import { calculateClaimSummary } from './claimSummary.ts';
import { reconciliationControls } from './reconciliationControls.ts';
import { BAKKIE_ACCOUNT, claimFixture, withBalancedWeeks, withIssue } from './testing/claimFixture.ts';
import { reviewIssue } from './testing/reviewSteps.ts';

function random(seed: number) {
  let s = seed;
  const next = () => (s = (s * 48271) % 2147483647) / 2147483647;
  return { next, int: (n: number) => Math.floor(next() * n) };
}

function generated(seed: number): DieselDocument {
  const r = random(seed);
  let doc = claimFixture();
  const count = 1 + r.int(12);
  for (let i = 0; i < count; i++) {
    const bakkie = r.next() < 0.4;
    doc = withIssue(doc, { id: `mv-${i}`, litresMl: 1 + r.int(900_000), rowNumber: i + 1, date: `2026-03-0${2 + r.int(6)}`, ...(bakkie ? { account: BAKKIE_ACCOUNT } : {}) });
    if (bakkie && r.next() < 0.8) doc = reviewIssue(doc, `mv-${i}`, 'mixed_apportionment', { percentage: (1 + r.int(9_899)) / 100, note: 'Trip log' });
  }
  return { ...withBalancedWeeks(doc), refundRatePerLitre: r.next() < 0.5 ? (1 + r.int(99_999)) / 10_000 : [1, 0.5, 2, 10][r.int(4)] };
}

const summaryOf = (doc: DieselDocument) => calculateClaimSummary(doc, { now: '2026-04-02T08:00:00.000Z' });

describe('reconciliation controls', () => {
  it('pass for every generated claim, whatever the litres and the rate', () => {
    for (let seed = 1; seed <= 300; seed++) {
      const summary = summaryOf(generated(seed));
      const controls = reconciliationControls(summary);
      expect(controls.map((c) => c.result), `seed ${seed}`).toEqual(['PASS', 'PASS', 'PASS']);
      expect(controls.map((c) => c.difference), `seed ${seed}`).toEqual([0, 0, 0]);
    }
  });

  it('pass where a product falls on a half cent in binary floating point', () => {
    // 1.005 L at R 1 is 100.49999… cents in floating point; the summary rounds it to R 1.01.
    const summary = summaryOf({ ...withBalancedWeeks(withIssue(claimFixture(), { id: 'mv-1', litresMl: 1_005 })), refundRatePerLitre: 1 });
    expect(summary.eligibleIssueLitres).toBe(1.005);
    expect(summary.estimatedRefundAmount).toBe(1.01);
    expect(reconciliationControls(summary)[2]).toMatchObject({ calculated: 1.01, shared: 1.01, difference: 0, result: 'PASS' });
  });

  it.each([
    { change: { allocatedIssueLitres: 10.001 }, failing: 0, difference: -0.001 },
    { change: { totalControlledTankOutflowLitres: 9.9 }, failing: 1, difference: 0.1 },
    { change: { estimatedRefundAmount: 3.92 }, failing: 2, difference: -0.01 },
  ])('fail when a shared figure does not add up ($failing)', ({ change, failing, difference }) => {
    const summary = { ...summaryOf({ ...withBalancedWeeks(withIssue(claimFixture(), { id: 'mv-1', litresMl: 10_000 })), refundRatePerLitre: 0.3913 }), ...change };
    const controls = reconciliationControls(summary);
    expect(controls.map((c) => c.result)).toEqual([0, 1, 2].map((i) => (i === failing ? 'FAIL' : 'PASS')));
    expect(controls[failing].difference).toBe(difference);
  });
});
