// Properties over generated companies: random issues (tank issues and garage fills,
// odd litres, unknown machines), random reviews, spill losses and tank weeks. However
// the records fall, the eligibility allocation conserves every issued millilitre, and
// every stored review's fingerprint reproduces from the stored document.
import { describe, expect, it } from 'vitest';
import type { DieselDocument, LitreMovement, TankWeek } from '../model/document.ts';
import { buildItemReviewEvent, type ReviewDecision } from './itemReviews.ts';
import { BAKKIE_ACCOUNT, claimFixture, TANK_ACCOUNT, TRACTOR_ACCOUNT, weekSheet, withIssue } from './testing/claimFixture.ts';
import { reviewReportOf } from './testing/reviewSteps.ts';

function random(seed: number) {
  let s = seed;
  const next = () => (s = (s * 48271) % 2147483647) / 2147483647;
  return { next, int: (n: number) => Math.floor(next() * n), pick: <T>(list: readonly T[]) => list[Math.floor(next() * list.length)] };
}

const DECISIONS: ReviewDecision[] = ['confirm_eligible', 'confirm_non_eligible', 'exclude', 'keep_pending', 'mixed_apportionment'];
const WEEKS = [
  ['sheet-w10', '2026-W10', '2026-03-02', '2026-03-08'], ['sheet-w11', '2026-W11', '2026-03-09', '2026-03-15'],
  ['sheet-w12', '2026-W12', '2026-03-16', '2026-03-22'], ['sheet-w13', '2026-W13', '2026-03-23', '2026-03-29'],
] as const;

function generated(seed: number): DieselDocument {
  const r = random(seed);
  let doc = claimFixture();
  doc = {
    ...doc,
    sheets: WEEKS.map(([id, week, start, end]) => ({ ...weekSheet(id, week, start, end, r.pick(['Posted', 'Imported', 'Scanned'] as const)) })),
    tankWeeks: WEEKS.map(([id, week, start, end]): TankWeek => ({
      id: `tw-${id}`, tankAccountId: TANK_ACCOUNT, tankEntityId: 'tank-1', isoWeek: week, weekStart: start, weekEnd: end, openingMl: 0,
      physicalClosingMl: null, acceptedClosingMl: r.next() < 0.5 ? r.int(2_000_000) : null, notes: '',
    })),
  };
  const count = 5 + r.int(40);
  for (let i = 0; i < count; i++) {
    const [sheetId, , start] = r.pick(WEEKS);
    const day = `2026-03-${String(Number(start.slice(8)) + r.int(7)).padStart(2, '0')}`;
    const litresMl = r.pick([0, 1, 10_001, 12.5, 120_500, r.int(500_000)]);
    doc = withIssue(doc, {
      id: `mv-${i}`, litresMl, date: day, sheetId, rowNumber: i + 1, account: r.pick([TRACTOR_ACCOUNT, BAKKIE_ACCOUNT, 'acc-unknown']),
      activityCode: r.pick(['PLOUGH', 'TOWN', 'NONE']), meterReading: r.next() < 0.5 ? 1000 + r.int(500) : null,
    });
    if (r.next() < 0.15) {
      const fill: LitreMovement = {
        id: `mv-fill-${i}`, type: 'garage_fill', status: 'posted', date: day, litresMl: r.int(90_000) + 1, sourceAccountId: 'acc-supplier',
        destinationAccountId: r.pick([TRACTOR_ACCOUNT, BAKKIE_ACCOUNT]), activityCode: 'PLOUGH', memo: '', createdAt: '',
      };
      doc = { ...doc, movements: [...doc.movements, fill] };
    }
    if (r.next() < 0.1) {
      const loss: LitreMovement = {
        id: `mv-loss-${i}`, type: 'spill_loss', status: 'posted', date: day, litresMl: r.int(5000) + 1, sourceAccountId: TANK_ACCOUNT,
        destinationAccountId: 'acc-loss', memo: '', createdAt: '',
      };
      doc = { ...doc, movements: [...doc.movements, loss] };
    }
  }
  // Reviews as the screen records them, each against the document it was made on.
  for (let round = 0; round < 2; round++) {
    const report = reviewReportOf(doc);
    for (const line of report.lines) {
      if (r.next() < 0.4) continue;
      const result = buildItemReviewEvent({
        eventId: `eligibility-review-${round}-${line.movement.id}`, period: report.period, line, decision: r.pick(DECISIONS),
        eligiblePercentage: r.pick([0.5, 33.33, 60, 99.99, 12.345]), reviewerInitials: 'ab', reviewedAt: '2026-04-02T09:00:00Z',
        note: r.next() < 0.8 ? 'Checked against the logbook' : '',
      });
      if (result.ok) doc = { ...doc, eligibilityReviewEvents: [...doc.eligibilityReviewEvents, result.event] };
    }
  }
  return doc;
}

describe('claim engine over generated companies', () => {
  it.each(Array.from({ length: 40 }, (_, i) => i + 1))('company %d: millilitres conserved, stored reviews reproduce', (seed) => {
    const doc = generated(seed);
    expect(doc.eligibilityReviewEvents.length).toBeGreaterThan(0);
    const stored: DieselDocument = JSON.parse(JSON.stringify(doc));
    for (const d of [doc, stored]) {
      const report = reviewReportOf(d);
      expect(report.classifiedEligibleMl + report.classifiedNonEligibleMl + report.unresolvedMl).toBe(report.allocatedIssueMl);
      expect(report.conservationOk).toBe(true);
      for (const line of report.lines) {
        expect(line.eligibleMl + line.nonEligibleMl + line.unresolvedMl).toBe(line.movement.litresMl);
        if (!line.latestReview) continue;
        // Nothing changed after the reviews were recorded: each latest one still holds,
        // unless its issue's millilitres are not whole (an allocation can never be).
        expect(line.latestReview.reviewInputFingerprint).toBe(line.context.reviewInputFingerprint);
        expect(line.currentReview).toBe(Number.isSafeInteger(line.movement.litresMl) ? line.latestReview : null);
      }
    }
    expect(reviewReportOf(stored).liveSignoffFingerprint).toBe(reviewReportOf(doc).liveSignoffFingerprint);
  });
});
