// The quick verdict on a claim period: up to twelve fixed checks, each failing as a
// high risk or as needing review, and the overall status.
import type { BusinessProfile, ExceptionRecord, LedgerAccount, LitreMovement, TankWeek } from '../model/document.ts';
import { reviewPeriodTankWeeks } from '../model/tankWeeks.ts';
import { formatLitresPrecise } from '../model/units.ts';
import { isPeriodRange } from './periodLists.ts';

export type ReadinessStatus = 'Ready' | 'NeedsReview' | 'HighRisk';

export interface ReadinessInput {
  business: Pick<BusinessProfile, 'vatNumber' | 'dieselRefundRegistered'>;
  periodStart: string;
  periodEnd: string;
  periodPurchases: readonly unknown[];
  pendingReviewLitres: number;
  openExceptions: readonly ExceptionRecord[];
  refundRatePerLitre: number;
  eligibilityAllocationConserved?: boolean;
  currentPeriodEligibilitySignedOff?: boolean;
  eligibilitySignoffStale?: boolean;
  accounts?: readonly LedgerAccount[];
  movements?: readonly LitreMovement[];
  tankWeeks?: readonly TankWeek[];
}

export interface ReadinessCheck {
  id: string;
  label: string;
  passed: boolean;
  failureSeverity: 'high' | 'review';
  detail: string;
}

export interface ClaimReadiness {
  status: ReadinessStatus;
  checks: ReadinessCheck[];
  failedChecks: ReadinessCheck[];
}

/** "1 exception", "2 exceptions": the plural only when the count is not 1. */
export const counted = (n: number, word: string, plural = `${word}s`): string => `${n} ${n === 1 ? word : plural}`;

export function assessClaimReadiness(input: ReadinessInput): ClaimReadiness {
  const checks: ReadinessCheck[] = [];
  const check = (id: string, label: string, failureSeverity: 'high' | 'review', passed: boolean, failed: string, ok = failed) =>
    checks.push({ id, label, passed, failureSeverity, detail: passed ? ok : failed });
  const { periodStart: start, periodEnd: end } = input;
  const period = isPeriodRange(start, end);

  check('vat-number', 'VAT number captured', 'high', (input.business.vatNumber ?? '').trim() !== '',
    'The claimant must be a registered VAT vendor. Capture the VAT number in Company Setup.');
  check('diesel-registered', 'Registered for diesel refunds', 'high', input.business.dieselRefundRegistered === true,
    'Only taxpayers registered for the diesel refund scheme may claim. Confirm registration in Company Setup.');
  check('vat-period', 'VAT claim period selected', 'high', period,
    'Select a VAT claim period. The support pack is prepared per period, not as a lifetime total.');
  check('purchases-in-period', 'At least one purchase in the selected period', 'review', !period || input.periodPurchases.length > 0,
    `No diesel purchases fall inside ${start} to ${end}. A claim needs supported purchase invoices for the period.`,
    'Purchases are present in the selected period.');
  check('pending-review', 'No unreviewed, stale, or pending eligibility litres', 'review', input.pendingReviewLitres <= 0,
    `${formatLitresPrecise(input.pendingReviewLitres)} of issued diesel is unreviewed, stale, or pending information and cannot be claimed yet.`,
    'Every issue litre has a current automatic or final human allocation.');
  if (input.eligibilityAllocationConserved !== undefined) {
    check('eligibility-conservation', 'Eligibility allocations conserve exact issue millilitres', 'high', input.eligibilityAllocationConserved,
      'Eligibility allocations do not reconcile to the original issue millilitres. Do not use the claim figures.',
      'Classified eligible, classified non-eligible, and unresolved portions reconcile exactly to issued millilitres.');
  }
  if (input.currentPeriodEligibilitySignedOff !== undefined) {
    check('eligibility-signoff', 'Period eligibility review is signed off and current', 'review', input.currentPeriodEligibilitySignedOff,
      input.eligibilitySignoffStale
        ? 'The prior eligibility sign-off is stale because issue facts or reviews changed.'
        : "Complete every item review, then sign off the selected period's eligibility.",
      'The selected period has a current eligibility sign-off.');
  }
  const open = input.openExceptions.length;
  check('open-exceptions', 'No open exceptions blocking the claim', 'high', open === 0,
    `${counted(open, 'open exception')} must be reviewed, corrected, approved, or excluded before the period is claim-ready.`, 'No open exceptions.');
  if (input.accounts && input.movements && input.tankWeeks) {
    const review = reviewPeriodTankWeeks(start, end, input.accounts, input.movements, input.tankWeeks);
    const uncovered = review.uncoveredTankIssueMovements;
    check('tank-week-coverage', 'Controlled-tank issues have a covering tank week', 'high', uncovered.length === 0,
      `${counted(uncovered.length, 'posted controlled-tank issue')} in the selected period have no covering tank week: ${uncovered.map((m) => `${m.id} (${m.date})`).join(', ')}.`,
      'Every posted controlled-tank issue in the selected period has a covering tank week.');
    const unaccepted = review.missingAcceptedClosingWeeks;
    check('tank-weeks-accepted', 'Tank weeks have accepted closing dips', 'high', unaccepted.length === 0,
      `${counted(unaccepted.length, 'tank week')} closing in the selected period still need deliberate dip acceptance: ${unaccepted.map((w) => `${w.isoWeek} (${w.tankAccountId})`).join(', ')}.`,
      'Every tank week closing in the selected period has an accepted closing dip.');
    const problems = review.adjustmentProblems;
    check('tank-week-adjustments', 'Accepted tank weeks have the correct current variance adjustment', 'high', problems.length === 0,
      `${counted(problems.length, 'accepted tank week')} have negative expected stock or a missing, duplicate, or mismatched linked variance adjustment: ${problems
        .map((p) => `${p.week.isoWeek} (${p.week.tankAccountId}: ${p.reason.replace('_', ' ')})`).join(', ')}.`,
      'Accepted tank-week snapshots and their current linked variance adjustments agree.');
  }
  const rate = input.refundRatePerLitre;
  check('refund-rate', 'Refund rate entered for estimate', 'review', Number.isFinite(rate) && rate > 0,
    'Enter the current SARS diesel refund rate (R/litre) before relying on the estimated refund. The rate is never hard-coded.');

  const failedChecks = checks.filter((c) => !c.passed);
  const status: ReadinessStatus = failedChecks.some((c) => c.failureSeverity === 'high') ? 'HighRisk' : failedChecks.length > 0 ? 'NeedsReview' : 'Ready';
  return { status, checks, failedChecks };
}
