// The steps a reviewer takes, as the screens take them: build the period's review
// report, record a review of one issue, sign the period off.
import type { DieselDocument } from '../../model/document.ts';
import { calculateClaimSummary } from '../claimSummary.ts';
import { buildEligibilityReport } from '../eligibility.ts';
import { buildVat201Review, buildVat201ReviewEvent, type Vat201Review } from '../vat201Review.ts';
import { buildItemReviewEvent, type ReviewDecision } from '../itemReviews.ts';
import { issuesInPeriod } from '../periodLists.ts';
import { buildEligibilityReviewReport, buildSignoffEvent, type ClaimControls, type EligibilityReviewReport, type ReviewPeriodRecord } from '../signoff.ts';

export function reviewPeriodOf(doc: DieselDocument): ReviewPeriodRecord {
  const p = doc.periods.find((x) => x.id === doc.selectedPeriodId) ?? doc.periods[0];
  return { id: p.id, periodType: p.periodType, startDate: p.startDate, endDate: p.endDate, label: p.label, status: p.status, reviewerNotes: p.reviewerNotes };
}

export function reviewReportOf(doc: DieselDocument, controls: Partial<ClaimControls> = {}): EligibilityReviewReport {
  const period = reviewPeriodOf(doc);
  return buildEligibilityReviewReport({
    doc, period, issues: issuesInPeriod(doc.movements, period.startDate, period.endDate),
    systemReport: buildEligibilityReport(doc, period.startDate, period.endDate), controls,
  });
}

let counter = 0;

/** The document with one more review of the issue, or the refusal's message. */
export function reviewIssue(
  doc: DieselDocument, movementId: string, decision: ReviewDecision, options: { percentage?: number; note?: string; at?: string } = {},
): DieselDocument {
  const report = reviewReportOf(doc);
  const line = report.lines.find((l) => l.movement.id === movementId);
  if (!line) throw new Error(`no issue ${movementId} in the period`);
  counter += 1;
  const result = buildItemReviewEvent({
    eventId: `eligibility-review-${counter}`, period: report.period, line, decision, eligiblePercentage: options.percentage,
    reviewerInitials: 'ab', reviewedAt: options.at ?? '2026-04-02T09:00:00.000Z', note: options.note ?? '',
  });
  if (!result.ok) throw new Error(result.message);
  return { ...doc, eligibilityReviewEvents: [...doc.eligibilityReviewEvents, result.event] };
}

export function signOff(doc: DieselDocument, controls: Partial<ClaimControls> = {}): DieselDocument {
  const report = reviewReportOf(doc, controls);
  counter += 1;
  const result = buildSignoffEvent({ eventId: `eligibility-signoff-${counter}`, report, reviewerInitials: 'ab', signedOffAt: '2026-04-02T10:00:00.000Z', note: '' });
  if (!result.ok) throw new Error(result.message);
  return { ...doc, eligibilitySignoffEvents: [...doc.eligibilitySignoffEvents, result.event] };
}

export function vat201ReviewOf(doc: DieselDocument, now = '2026-04-02T11:00:00.000Z'): Vat201Review {
  const period = doc.periods.find((p) => p.id === doc.selectedPeriodId) ?? null;
  const summary = calculateClaimSummary(doc, { periodStart: period?.startDate, periodEnd: period?.endDate, periodId: period?.id, periodLabel: period?.label, now });
  return buildVat201Review({ doc, period, summary, now });
}

export function reviewVat201(doc: DieselDocument, note = 'Invoices and tank weeks agreed to the ledger'): DieselDocument {
  counter += 1;
  const result = buildVat201ReviewEvent({ eventId: `vat201-review-${counter}`, report: vat201ReviewOf(doc), reviewerInitials: 'ab', reviewedAt: '2026-04-02T11:00:00.000Z', note });
  if (!result.ok) throw new Error(result.message);
  return { ...doc, vat201ReviewEvents: [...doc.vat201ReviewEvents, result.event], checklist: { ...doc.checklist, vat201ReviewedAt: result.event.reviewedAt } };
}
