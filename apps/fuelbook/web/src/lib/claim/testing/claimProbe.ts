// What the engine's test page runs in Chromium and in the program's window: the golden
// canonical texts, and the claim figures of a loaded document, so that they can be
// compared with the same computed in Node.
import { normalizeDocument } from '../../model/normalize.ts';
import { fingerprintOf, stableStringify } from '../canonicalJson.ts';
import { calculateClaimSummary } from '../claimSummary.ts';
import { computeNextAction } from '../nextAction.ts';
import { canonicalGoldens } from './canonicalGoldens.ts';

export function goldenTexts(): string[] {
  return canonicalGoldens().map((g) => (g.tag ? fingerprintOf(g.tag, g.value) : stableStringify(g.value)));
}

/** The claim summary, VAT201 review state and next action of a stored document, as one canonical text. */
export function claimDigest(stored: unknown, now: string): string {
  const doc = normalizeDocument(stored, now);
  const period = doc.periods.find((p) => p.id === doc.selectedPeriodId) ?? null;
  const summary = calculateClaimSummary(doc, { periodStart: period?.startDate, periodEnd: period?.endDate, periodId: period?.id, periodLabel: period?.label, now });
  const next = computeNextAction(doc, { now });
  const v = next.vat201Review;
  return stableStringify({
    summary,
    vat201: { status: v.status, canReview: v.canReview, blockers: v.blockers, liveFingerprint: v.liveFingerprint, currentReviewId: v.currentReview?.id ?? null },
    next: { action: next.action, stages: next.stages, attention: next.attention, recentActivity: next.recentActivity, periodComplete: next.periodComplete },
  });
}
