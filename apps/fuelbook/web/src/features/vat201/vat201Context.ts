// The VAT201 review of the selected period as the screen holds it: the claim summary and
// the engine's review report, the key that tells whether the confirmed snapshot still
// holds, the refund rate as typed, and the review write against the latest document.
import { stableStringify } from '../../lib/claim/canonicalJson.ts';
import { calculateClaimSummary, type ClaimSummary } from '../../lib/claim/claimSummary.ts';
import { buildVat201Review, buildVat201ReviewEvent, type Vat201Review, type Vat201ReviewEvent } from '../../lib/claim/vat201Review.ts';
import type { ClaimPeriod, DieselDocument, RateRule } from '../../lib/model/document.ts';
import { selectedPeriod } from '../../lib/model/periods.ts';
import { readAmountText } from '@tolvar/web/form/numberText.ts';

export interface Vat201Context {
  period: ClaimPeriod;
  summary: ClaimSummary;
  report: Vat201Review;
}

export const REVIEW_CHANGED = 'The selected period, figures or controls changed before the review was saved. Review the refreshed confirmation and try again.';
export const REVIEW_SAVED = 'VAT201 review saved for the selected period. The exact snapshot and prior history were preserved.';

export function buildVat201Context(doc: DieselDocument, now: string): Vat201Context | null {
  const period = selectedPeriod(doc);
  if (!period) return null;
  const summary = calculateClaimSummary(doc, { periodStart: period.startDate, periodEnd: period.endDate, periodLabel: period.label, periodId: period.id, now });
  return { period, summary, report: buildVat201Review({ doc, period, summary, now }) };
}

export function vat201PreviewKey(report: Vat201Review): string {
  return stableStringify({
    periodId: report.period?.id ?? null,
    liveFingerprint: report.liveFingerprint,
    currentEligibilitySignoffId: report.currentEligibilitySignoff?.id ?? null,
    latestReviewId: report.latestReview?.id ?? null,
    canReview: report.canReview,
    blockers: report.blockers.map((b) => ({ id: b.id, message: b.message, nonBypassable: b.nonBypassable })),
  });
}

export interface Vat201ReviewInput {
  eventId: string;
  reviewedAt: string;
  reviewerInitials: string;
  note: string;
}

export type Vat201Write = { ok: true; doc: DieselDocument; event: Vat201ReviewEvent } | { ok: false; message: string };

/** Appends the review when the selected period's key still matches; stamps the checklist. */
export function appendVat201Review(doc: DieselDocument, periodId: string, expectedKey: string, input: Vat201ReviewInput): Vat201Write {
  const context = buildVat201Context(doc, input.reviewedAt);
  if (!context || context.period.id !== periodId || vat201PreviewKey(context.report) !== expectedKey) return { ok: false, message: REVIEW_CHANGED };
  const built = buildVat201ReviewEvent({ ...input, report: context.report });
  if (!built.ok) return built;
  return {
    ok: true,
    event: built.event,
    doc: { ...doc, vat201ReviewEvents: [...doc.vat201ReviewEvents, built.event], checklist: { ...doc.checklist, vat201ReviewedAt: built.event.reviewedAt } },
  };
}

/**
 * The rate a field holds: "0,3913", "0.3913" and "R 5,85" read as typed; a blank field
 * and text that is not a figure are 0. Clamping to the field's range is the store's.
 */
export function rateOfText(text: string): number {
  const plain = text.trim().replace(/^R\s*/i, '');
  if (/^\d+(?:[.,]\d*)?$/.test(plain)) return Number(plain.replace(',', '.'));
  const read = readAmountText(plain, { max: Number.POSITIVE_INFINITY });
  return read.kind === 'value' ? read.value : 0;
}

const MONTH = new Intl.DateTimeFormat('en-ZA', { month: 'short', year: 'numeric', timeZone: 'UTC' });

/** "R5.85 since Mar 2026": the value to two decimals without trailing zeros. */
export function describeRateRule(rule: Pick<RateRule, 'value' | 'effectiveFrom'>): string {
  const value = String(Math.round(rule.value * 100) / 100);
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(rule.effectiveFrom);
  const at = m ? new Date(Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3]))) : null;
  const month = at && !Number.isNaN(at.getTime()) ? MONTH.format(at) : rule.effectiveFrom;
  return `R${value} since ${month}`;
}
