// The one record every screen, check and export of a claim period takes its figures
// from: litres purchased and issued, the exact eligibility allocation in litres, tank
// losses and variances, the refund rate and estimated refund, the sign-off state and
// the readiness verdict. Recomputed from the document; nothing of it is stored.
import type { DieselDocument, PeriodStatus } from '../model/document.ts';
import { openPeriodExceptions, summarizePeriodTankVariance } from '../model/tankWeeks.ts';
import { mlToLitres, roundLitres, roundMoney } from '../model/units.ts';
import { indexDocument } from './documentIndex.ts';
import { buildEligibilityReport, type EligibilityReport } from './eligibility.ts';
import { issuesInPeriod, purchasesInPeriod } from './periodLists.ts';
import { assessClaimReadiness, type ClaimReadiness, type ReadinessStatus } from './readiness.ts';
import { resolveRefundRate } from './refundRate.ts';
import { buildEligibilityReviewReport, type EligibilityReviewReport, type ReviewPeriodRecord } from './signoff.ts';

export interface ClaimPeriodOptions {
  periodStart?: string;
  periodEnd?: string;
  periodId?: string;
  periodLabel?: string;
}

export interface ClaimSummaryOptions extends ClaimPeriodOptions {
  /** ISO 8601 time of the computation. */
  now?: string;
  eligibilityReport?: EligibilityReport;
  refundRatePerLitre?: number;
}

export interface ClaimPeriodRef {
  id: string;
  start: string;
  end: string;
  label: string;
  status?: string;
}

export interface ClaimSummary {
  periodId: string;
  periodLabel: string;
  periodStart: string;
  periodEnd: string;
  totalPurchasedLitres: number;
  allocatedIssueLitres: number;
  controlledTankIssueLitres: number;
  eligibleIssueLitres: number;
  provisionalSystemEligibleIssueLitres: number;
  automaticallyEligibleIssueLitres: number;
  automaticallyNonEligibleIssueLitres: number;
  reviewedEligibleIssueLitres: number;
  reviewedNonEligibleIssueLitres: number;
  reviewedMixedEligibleLitres: number;
  reviewedMixedNonEligibleLitres: number;
  unreviewedIssueLitres: number;
  staleReviewIssueLitres: number;
  unresolvedIssueLitres: number;
  eligibilityAllocationConserved: boolean;
  currentPeriodEligibilitySignedOff: boolean;
  eligibilitySignoffStale: boolean;
  nonEligibleIssueLitres: number;
  pendingReviewIssueLitres: number;
  mixedIssueLitres: number;
  recordedKnownLossLitres: number;
  unexplainedShortageLitres: number;
  tankSurplusLitres: number;
  signedTankVarianceLitres: number;
  totalControlledTankOutflowLitres: number;
  totalUsedLitres: number;
  eligibleLitres: number;
  nonEligibleLitres: number;
  pendingReviewLitres: number;
  mixedLitres: number;
  tankVarianceLitres: number;
  refundRate: number;
  estimatedRefundAmount: number;
  claimReadinessStatus: ReadinessStatus;
  readiness: ClaimReadiness;
  eligibilityReview: EligibilityReviewReport;
  eligibilityReport: EligibilityReport;
  generatedAt: string;
}

/** "2025-03" for one month, else "{start} to {end}"; empty without both dates. */
function derivedLabel(start: string, end: string): string {
  if (!start || !end) return '';
  return start.slice(0, 7) === end.slice(0, 7) ? start.slice(0, 7) : `${start} to ${end}`;
}

export function resolveClaimPeriod(doc: Pick<DieselDocument, 'periods' | 'selectedPeriodId' | 'period'>, options: ClaimPeriodOptions = {}): ClaimPeriodRef {
  if (options.periodStart || options.periodEnd) {
    const start = options.periodStart ?? '';
    const end = options.periodEnd ?? '';
    return { id: options.periodId ?? '', start, end, label: options.periodLabel || derivedLabel(start, end) };
  }
  const periods = Array.isArray(doc.periods) ? doc.periods : [];
  if (periods.length > 0) {
    const p = periods.find((x) => x.id === doc.selectedPeriodId) ?? periods[0];
    const start = p.startDate ?? '';
    const end = p.endDate ?? '';
    return { id: p.id, start, end, label: options.periodLabel || p.label || derivedLabel(start, end), status: p.status };
  }
  const start = doc.period?.start ?? '';
  const end = doc.period?.end ?? '';
  return { id: options.periodId ?? '', start, end, label: options.periodLabel || doc.period?.label || derivedLabel(start, end) };
}

const STATUSES = new Set<string>(['Draft', 'InReview', 'Exported', 'Locked']);

/** Litres of integer millilitres, summed and rounded to millilitres. */
const litresOf = (values: readonly number[]): number => roundLitres(values.reduce((sum, ml) => sum + Math.round(ml), 0) / 1000);
const addLitres = (...values: number[]): number => roundLitres(values.reduce((a, b) => a + b, 0));
const toMl = (litres: number): number => Math.round(litres * 1000);

export function calculateClaimSummary(doc: DieselDocument, options: ClaimSummaryOptions = {}): ClaimSummary {
  const generatedAt = options.now ?? new Date().toISOString();
  const period = resolveClaimPeriod(doc, options);
  const { start, end } = period;
  const purchases = purchasesInPeriod(doc.purchases, start, end);
  const issues = issuesInPeriod(doc.movements, start, end);
  const eligibilityReport = options.eligibilityReport ?? buildEligibilityReport(doc, start, end);
  const accounts = indexDocument(doc).accountById;
  const isTank = (id: string) => accounts.get(id)?.kind === 'tank';

  const totalPurchasedLitres = litresOf(purchases.map((p) => p.litresMl));
  const allocatedIssueLitres = litresOf(issues.map((m) => m.litresMl));
  const controlledTankIssueLitres = litresOf(issues.filter((m) => isTank(m.sourceAccountId)).map((m) => m.litresMl));
  const losses = start && end && start <= end
    ? doc.movements.filter((m) => m.status === 'posted' && m.type === 'spill_loss' && isTank(m.sourceAccountId) && m.date >= start && m.date <= end)
    : [];
  const recordedKnownLossLitres = litresOf(losses.map((m) => m.litresMl));
  const tank = summarizePeriodTankVariance(doc, start, end);

  const register = (Array.isArray(doc.periods) ? doc.periods : []).find((p) => p.id === period.id);
  const reviewPeriod: ReviewPeriodRecord = {
    id: period.id || 'legacy-period',
    periodType: register?.periodType ?? 'Monthly',
    startDate: start,
    endDate: end,
    label: period.label ?? '',
    status: register && STATUSES.has(register.status) ? (register.status as PeriodStatus) : 'Draft',
    reviewerNotes: typeof register?.reviewerNotes === 'string' ? register.reviewerNotes : '',
  };
  const review = buildEligibilityReviewReport({
    doc, period: reviewPeriod, issues, systemReport: eligibilityReport,
    controls: {
      recordedKnownLossMl: toMl(recordedKnownLossLitres),
      unexplainedShortageMl: toMl(tank.unexplainedShortageLitres),
      tankSurplusMl: toMl(tank.tankSurplusLitres),
      signedTankVarianceMl: toMl(tank.signedTankVarianceLitres),
    },
  });
  const l = (ml: number) => mlToLitres(ml);
  const automaticallyEligibleIssueLitres = l(review.automaticallyEligibleMl);
  const automaticallyNonEligibleIssueLitres = l(review.automaticallyNonEligibleMl);
  const reviewedEligibleIssueLitres = l(review.reviewedEligibleMl);
  const reviewedNonEligibleIssueLitres = l(review.reviewedNonEligibleMl);
  const reviewedMixedEligibleLitres = l(review.reviewedMixedEligibleMl);
  const reviewedMixedNonEligibleLitres = l(review.reviewedMixedNonEligibleMl);
  const unresolvedIssueLitres = l(review.unresolvedMl);
  const eligibleIssueLitres = addLitres(automaticallyEligibleIssueLitres, reviewedEligibleIssueLitres, reviewedMixedEligibleLitres);
  const nonEligibleIssueLitres = addLitres(automaticallyNonEligibleIssueLitres, reviewedNonEligibleIssueLitres, reviewedMixedNonEligibleLitres);
  const mixedIssueLitres = l(eligibilityReport.mixedMl);
  const currentPeriodEligibilitySignedOff = review.currentSignoff !== null;
  const eligibilitySignoffStale = review.latestSignoff !== null && !currentPeriodEligibilitySignedOff;

  const rateDate = start || end || generatedAt.slice(0, 10);
  const refundRate = resolveRefundRate(doc, options.refundRatePerLitre, rateDate);
  const openExceptions = openPeriodExceptions(doc.exceptions, {
    periodStart: start, periodEnd: end, movements: doc.movements, sheets: doc.sheets, tankWeeks: doc.tankWeeks,
  });
  const readiness = assessClaimReadiness({
    business: doc.business,
    periodStart: start,
    periodEnd: end,
    periodPurchases: purchases,
    pendingReviewLitres: unresolvedIssueLitres,
    openExceptions,
    refundRatePerLitre: refundRate,
    eligibilityAllocationConserved: review.conservationOk,
    currentPeriodEligibilitySignedOff,
    eligibilitySignoffStale,
    accounts: doc.accounts,
    movements: doc.movements,
    tankWeeks: doc.tankWeeks,
  });
  const nonEligibleLitres = addLitres(nonEligibleIssueLitres, recordedKnownLossLitres, tank.unexplainedShortageLitres);
  return {
    periodId: period.id,
    periodLabel: period.label,
    periodStart: start,
    periodEnd: end,
    totalPurchasedLitres,
    allocatedIssueLitres,
    controlledTankIssueLitres,
    eligibleIssueLitres,
    provisionalSystemEligibleIssueLitres: l(review.provisionalSystemEligibleMl),
    automaticallyEligibleIssueLitres,
    automaticallyNonEligibleIssueLitres,
    reviewedEligibleIssueLitres,
    reviewedNonEligibleIssueLitres,
    reviewedMixedEligibleLitres,
    reviewedMixedNonEligibleLitres,
    unreviewedIssueLitres: l(review.unreviewedMl),
    staleReviewIssueLitres: l(review.staleReviewMl),
    unresolvedIssueLitres,
    eligibilityAllocationConserved: review.conservationOk,
    currentPeriodEligibilitySignedOff,
    eligibilitySignoffStale,
    nonEligibleIssueLitres,
    pendingReviewIssueLitres: unresolvedIssueLitres,
    mixedIssueLitres,
    recordedKnownLossLitres,
    unexplainedShortageLitres: tank.unexplainedShortageLitres,
    tankSurplusLitres: tank.tankSurplusLitres,
    signedTankVarianceLitres: tank.signedTankVarianceLitres,
    totalControlledTankOutflowLitres: addLitres(controlledTankIssueLitres, recordedKnownLossLitres, tank.unexplainedShortageLitres),
    totalUsedLitres: allocatedIssueLitres,
    eligibleLitres: eligibleIssueLitres,
    nonEligibleLitres,
    pendingReviewLitres: unresolvedIssueLitres,
    mixedLitres: mixedIssueLitres,
    tankVarianceLitres: tank.signedTankVarianceLitres,
    refundRate,
    estimatedRefundAmount: roundMoney(eligibleIssueLitres * refundRate),
    claimReadinessStatus: readiness.status,
    readiness,
    eligibilityReview: review,
    eligibilityReport,
    generatedAt,
  };
}
