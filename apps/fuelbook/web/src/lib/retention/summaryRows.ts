// The readable summary sheets of a company's retention workbook, as flat row records
// whose member names are the column headings: the client's setup, its tanks, the
// selected period's VAT201 Part C figures, its audit issues and its control weaknesses.
import type { ClaimWorkspace } from '../claim/claimWorkspace.ts';
import { claimExportBlockers } from '../claim/claimWorkspace.ts';

export type SummaryRow = Record<string, string | number | boolean>;

export const SUPPORT_DISCLAIMER =
  'This is a support schedule for the current SARS diesel refund / VAT201 Part C process. It is a working paper, not a guarantee of SARS compliance. The taxpayer and their accountant/tax practitioner remain responsible for the truth and correctness of the claim. Confirm the final SARS fields, rates and rules before submission.';

export const UNACCOUNTED_LITRES_NOTE =
  'Unaccounted litres indicate diesel that cannot currently be reconciled from purchase/storage records to usage records. This may indicate incomplete recordkeeping, timing differences, stock measurement issues, leakage/theft, or other control weaknesses. These litres should be reviewed before finalising the diesel refund claim.';

const field = (Field: string, Value: string | number): SummaryRow => ({ Field, Value });
const yesOr = (value: boolean, no: string) => (value ? 'Yes' : no);

export function clientSetupRows(w: ClaimWorkspace): SummaryRow[] {
  const b = w.doc.business;
  const s = w.selectedPeriod;
  return [
    field('Client name', b.name),
    field('Contact', b.contactName),
    field('VAT number', b.vatNumber || 'MISSING'),
    field('Registered for diesel refunds', yesOr(b.dieselRefundRegistered, 'NO: review')),
    field('Sector', b.sector),
    field('Default VAT period type', w.doc.defaultVatPeriodType),
    field('Selected claim period label', s?.label ?? ''),
    field('Selected claim period type', s?.periodType ?? ''),
    field('Selected claim period status', s?.status ?? ''),
    field('VAT period start', s?.startDate ?? ''),
    field('VAT period end', s?.endDate ?? ''),
    field('Period reviewer notes', s?.reviewerNotes ?? ''),
    field('Refund rate used (R/litre, user-entered)', w.claimSummary.refundRate),
    field('Tank variance tolerance (%)', w.doc.tankVarianceTolerancePercent),
    field('Notes', b.notes),
    field('Export scope', 'Selected claim period only (purchases, issues, reconciliation)'),
  ];
}

export function tankRows(w: ClaimWorkspace): SummaryRow[] {
  return w.doc.tanks.map((t) => ({
    Code: t.code, Name: t.name, Location: t.location, 'Capacity (L)': t.capacityLitres, Active: t.active ? 'Yes' : 'No',
  }));
}

export function vat201PartCSummaryRows(w: ClaimWorkspace): SummaryRow[] {
  const c = w.claimSummary;
  const v = w.vat201Review;
  const e = c.eligibilityReview;
  const signoff = e.currentSignoff ?? e.latestSignoff;
  const review = v.currentReview ?? v.latestReview;
  const rows = [
    field('Period label', c.periodLabel),
    field('Period status', w.selectedPeriod?.status ?? ''),
    field('Period start', c.periodStart),
    field('Period end', c.periodEnd),
    field('Total diesel purchased in period (L)', c.totalPurchasedLitres),
    field('Allocated issue litres (L)', c.allocatedIssueLitres),
    field('Controlled-tank issue litres (L)', c.controlledTankIssueLitres),
    field('Automatically classified 100% eligible issue litres (L)', c.automaticallyEligibleIssueLitres),
    field('Automatically classified 0% eligible issue litres (L)', c.automaticallyNonEligibleIssueLitres),
    field('Current eligible issue litres used for claim (L)', c.eligibleIssueLitres),
    field('Reviewed direct eligible issue litres (L)', c.reviewedEligibleIssueLitres),
    field('Reviewed direct non-eligible issue litres (L)', c.reviewedNonEligibleIssueLitres),
    field('Reviewed mixed eligible portion (L)', c.reviewedMixedEligibleLitres),
    field('Reviewed mixed non-eligible portion (L)', c.reviewedMixedNonEligibleLitres),
    field('System mixed-use issue litres awaiting human allocation (L)', c.mixedIssueLitres),
    field('Current total non-eligible issue litres (L)', c.nonEligibleIssueLitres),
    field('Unreviewed issue litres (L)', c.unreviewedIssueLitres),
    field('Stale-review issue litres (L)', c.staleReviewIssueLitres),
    field('Total unresolved issue litres (L)', c.unresolvedIssueLitres),
    field('Eligibility allocation conserved exactly', yesOr(c.eligibilityAllocationConserved, 'NO: review')),
    field('Period eligibility sign-off current', yesOr(c.currentPeriodEligibilitySignedOff, 'No')),
    field('Period eligibility sign-off stale', yesOr(c.eligibilitySignoffStale, 'No')),
    field('Eligibility sign-off reviewer', signoff?.reviewerInitials ?? ''),
    field('Eligibility sign-off timestamp', signoff?.signedOffAt ?? ''),
    field('VAT201 review status', v.status),
    field('VAT201 review current', yesOr(Boolean(v.currentReview), 'No')),
    field('VAT201 reviewer', review?.reviewerInitials ?? ''),
    field('VAT201 reviewed at', review?.reviewedAt ?? ''),
    field('VAT201 review note', review?.note ?? ''),
    field('VAT201 export blockers', claimExportBlockers(w).join('; ')),
    field('Recorded known losses (L)', c.recordedKnownLossLitres),
    field('Unexplained shortage excluded from claim (L)', c.unexplainedShortageLitres),
    field('Tank surplus control (L)', c.tankSurplusLitres),
    field('Signed raw tank variance: physical minus expected (L)', c.signedTankVarianceLitres),
    field('Total controlled-tank outflow represented (L)', c.totalControlledTankOutflowLitres),
    field('Total non-eligible litres: issues, known losses and shortage (L)', c.nonEligibleLitres),
    field('Refund rate used (R/litre, user-entered)', c.refundRate),
    field('Estimated refund (eligible issue litres × rate)', c.estimatedRefundAmount),
    field('Claim readiness', c.claimReadinessStatus),
    field('Generated at', c.generatedAt),
  ];
  for (const check of c.readiness.failedChecks) rows.push(field(`Review point: ${check.label}`, check.detail));
  rows.push(field('Disclaimer', SUPPORT_DISCLAIMER));
  return rows;
}

export function auditIssueRows(w: ClaimWorkspace): SummaryRow[] {
  return w.auditIssues.map((i) => ({
    Severity: i.severity,
    Category: i.category,
    Title: i.title,
    'Why it matters': i.explanationPlainEnglish,
    'Related record': `${i.relatedRecordType} (${i.relatedRecordId})`,
    'Suggested action': i.suggestedAction,
    Status: i.status,
  }));
}

export function controlWeaknessRows(w: ClaimWorkspace): SummaryRow[] {
  const c = w.claimSummary;
  const rows = [field('Note', UNACCOUNTED_LITRES_NOTE)];
  if (c.unexplainedShortageLitres > 0.01) {
    rows.push(field('Unexplained tank shortage excluded from claim (period)', `${c.unexplainedShortageLitres} L`));
  }
  if (c.tankSurplusLitres > 0.01) rows.push(field('Tank surplus requiring reconciliation review (period)', `${c.tankSurplusLitres} L`));
  if (Math.abs(c.signedTankVarianceLitres) > 0.01) {
    rows.push(field('Signed raw tank variance: physical minus expected (period)', `${c.signedTankVarianceLitres} L`));
  }
  for (const issue of w.auditIssues) {
    if (issue.category === 'WeakControl') rows.push(field(`${issue.severity}: ${issue.title}`, `${issue.suggestedAction} [${issue.status}]`));
  }
  if (rows.length === 1) rows.push(field('Result', 'No unaccounted litres or control weaknesses identified in the captured records.'));
  return rows;
}
