// The label and provenance of each of the year's 23 VAT201 totals, in the order the
// annual screen and the working paper list them.
import type { AnnualVat201Totals } from './annualTotals.ts';

export const ANNUAL_TOTAL_ROWS: ReadonlyArray<[keyof AnnualVat201Totals, string, string]> = [
  ['standardRateOrdinaryInclusive', 'Standard-rated ordinary supplies (VAT-inclusive)', 'Direct VAT201 source — Box 1'],
  ['standardRateCapitalInclusive', 'Standard-rated capital supplies (VAT-inclusive)', 'Direct VAT201 source — Box 1A'],
  ['standardRateInclusiveTotal', 'Total standard-rated supplies (VAT-inclusive)', 'Calculated VAT201 basis — Box 1 + Box 1A'],
  ['standardRateOrdinaryExclusive', 'Standard-rated ordinary supplies (VAT-exclusive)', 'Calculated VAT201 basis — Box 1 − Box 4'],
  ['standardRateCapitalExclusive', 'Standard-rated capital supplies (VAT-exclusive)', 'Calculated VAT201 basis — Box 1A − Box 4A'],
  ['standardRateExclusiveTotal', 'Total standard-rated supplies (VAT-exclusive)', 'Calculated VAT201 basis — (Box 1 − Box 4) + (Box 1A − Box 4A)'],
  ['zeroRatedExcludingExports', 'Zero-rated supplies excluding exports', 'Direct VAT201 source — Box 2'],
  ['zeroRatedExports', 'Zero-rated exports', 'Direct VAT201 source — Box 2A'],
  ['zeroRatedTotal', 'Total zero-rated supplies', 'Calculated VAT201 basis — Box 2 + Box 2A'],
  ['exemptAndNonSupplies', 'Exempt supplies and non-supplies', 'Direct VAT201 source — Box 3'],
  ['declaredSalesAndNonSuppliesBasis', 'Declared sales and non-supplies basis', 'Calculated VAT201 basis — (Box 1 − Box 4) + (Box 1A − Box 4A) + Box 2 + Box 2A + Box 3'],
  ['outputVat', 'Total output VAT', 'Authoritative direct VAT201 total — Box 13'],
  ['capitalInputDomestic', 'Capital input VAT — domestic', 'Direct VAT201 source — Box 14'],
  ['capitalInputImported', 'Capital input VAT — imported', 'Direct VAT201 source — Box 14A'],
  ['capitalInputTotal', 'Total capital input VAT', 'Calculated VAT201 basis — Box 14 + Box 14A'],
  ['nonCapitalInputDomestic', 'Non-capital input VAT — domestic', 'Direct VAT201 source — Box 15'],
  ['nonCapitalInputImported', 'Non-capital input VAT — imported', 'Direct VAT201 source — Box 15A'],
  ['nonCapitalInputTotal', 'Total non-capital input VAT', 'Calculated VAT201 basis — Box 15 + Box 15A'],
  ['inputAdjustments', 'Input VAT adjustments', 'Calculated VAT201 basis — Box 16 + Box 17 + Box 18'],
  ['totalInputVat', 'Total input VAT', 'Authoritative direct VAT201 total — Box 19'],
  ['payableRefundableBeforeDiesel', 'VAT payable / (refundable) before diesel', 'Authoritative signed direct VAT201 total — Box 20 (payable positive; refundable negative)'],
  ['dieselRefundAmount', 'Diesel refund amount', 'Direct VAT201 source — Box 25'],
  ['payableRefundableAfterDiesel', 'Total payable / (refundable) after diesel', 'Authoritative direct VAT201 total — Box 38'],
];
