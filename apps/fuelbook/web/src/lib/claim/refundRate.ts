// The diesel refund rate (rand per litre) of a date. It is never built in: a dated rate
// rule in force decides, else the rate the user entered, else 0.
import type { DieselDocument, RateRule } from '../model/document.ts';

const numeric = (v: unknown): v is number => typeof v === 'number' && !Number.isNaN(v);
const positive = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v) && v > 0;

/** The rule in force on the date: the latest start on or before it (the first of equals). */
export function refundRateRuleFor(doc: Pick<DieselDocument, 'rateRules'>, date: string): RateRule | undefined {
  if (!date) return undefined;
  let best: RateRule | undefined;
  for (const rule of Array.isArray(doc.rateRules) ? doc.rateRules : []) {
    if (rule?.kind !== 'refund_rate_per_litre' || !numeric(rule.value) || typeof rule.effectiveFrom !== 'string') continue;
    if (!(rule.effectiveFrom <= date)) continue;
    if (rule.effectiveTo && !(rule.effectiveTo >= date)) continue;
    if (!best || rule.effectiveFrom > best.effectiveFrom) best = rule;
  }
  return best;
}

/** A rule in force wins, even at 0; then the given rate, then the document's, then 0. */
export function resolveRefundRate(doc: Pick<DieselDocument, 'rateRules' | 'refundRatePerLitre'>, rate: number | undefined, date: string): number {
  const rule = refundRateRuleFor(doc, date);
  if (rule) return rule.value > 0 ? rule.value : 0;
  if (positive(rate)) return rate;
  if (positive(doc.refundRatePerLitre)) return doc.refundRatePerLitre;
  return 0;
}
