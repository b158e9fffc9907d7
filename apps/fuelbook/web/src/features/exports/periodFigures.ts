// The reviewed period figures the Exports page lists beside the workbook's contents.
import type { ClaimSummary } from '../../lib/claim/claimSummary.ts';
import { formatLitresPrecise, formatRand } from '../../lib/model/units.ts';

export function reviewedPeriodFigures(s: ClaimSummary, vat201Status: string): [string, string][] {
  const litres = formatLitresPrecise;
  return [
    ['Period', `${s.periodLabel || '-'} (${s.periodStart || '-'} to ${s.periodEnd || '-'})`],
    ['Purchased', litres(s.totalPurchasedLitres)],
    ['Allocated issues', litres(s.allocatedIssueLitres)],
    ['Classified eligible', litres(s.eligibleIssueLitres)],
    ['Classified non-eligible', litres(s.nonEligibleIssueLitres)],
    ['Automatic 100%', litres(s.automaticallyEligibleIssueLitres)],
    ['Automatic 0%', litres(s.automaticallyNonEligibleIssueLitres)],
    ['Manual eligible', litres(s.reviewedEligibleIssueLitres + s.reviewedMixedEligibleLitres)],
    ['Manual non-eligible', litres(s.reviewedNonEligibleIssueLitres + s.reviewedMixedNonEligibleLitres)],
    ['Unresolved', litres(s.unresolvedIssueLitres)],
    ['Known losses', litres(s.recordedKnownLossLitres)],
    ['Shortage excluded', litres(s.unexplainedShortageLitres)],
    ['Signed variance', `${s.signedTankVarianceLitres > 0 ? '+' : ''}${litres(s.signedTankVarianceLitres)}`],
    ['Controlled outflow', litres(s.totalControlledTankOutflowLitres)],
    ['Estimated refund', formatRand(s.estimatedRefundAmount)],
    ['Eligibility sign-off', s.currentPeriodEligibilitySignedOff ? 'Current' : s.eligibilitySignoffStale ? 'Stale' : 'Missing'],
    ['VAT201 review', vat201Status.replace(/_/g, ' ')],
  ];
}
