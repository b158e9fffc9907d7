// The annual screen's field table, item vocabulary, comparison cards, amount display and
// step completion.
import type { AnnualReconciliationResult } from '../engine/annual.ts';
import { VAT_TOLERANCE } from '../engine/amounts.ts';
import { formatAmount } from '../lib/format.ts';
import { monthName } from '../store/periods.ts';
import type { AnnualReconciliation, FinancialStatementInputs, VatClient } from '../store/records.ts';

export type InputGroup = 'Needed' | 'Optional' | 'Reference';

export const ANNUAL_INPUTS: ReadonlyArray<{ key: keyof FinancialStatementInputs; group: InputGroup; label: string; hint: string }> = [
  { key: 'revenueOrSales', group: 'Needed', label: 'Financial-statement revenue or sales', hint: 'Overall revenue or sales comparator for the selected year.' },
  { key: 'standardRatedSales', group: 'Needed', label: 'Standard-rated sales per financial statements', hint: 'Enter the amount comparable with the standard-rated VAT201 sales line below.' },
  { key: 'outputVatPerBooks', group: 'Needed', label: 'Output VAT activity per books for the year', hint: 'Annual activity comparable with directly imported VAT201 Box 13 totals.' },
  { key: 'inputVatPerBooks', group: 'Needed', label: 'Input VAT activity per books for the year', hint: 'Annual activity comparable with directly imported VAT201 Box 19 totals.' },
  { key: 'zeroRatedSales', group: 'Optional', label: 'Zero-rated sales per financial statements', hint: 'Keep zero-rated activity separate from standard-rated sales.' },
  { key: 'exemptIncome', group: 'Optional', label: 'Exempt income per financial statements', hint: 'Use the financial-statement classification; VAT201 Box 3 also includes non-supplies.' },
  { key: 'otherIncomeOrNonSupplies', group: 'Optional', label: 'Other income or non-supplies', hint: 'Optional supporting category. Do not duplicate amounts entered above.' },
  { key: 'capitalExpenditureInputBasis', group: 'Optional', label: 'Capital expenditure relevant to input VAT', hint: 'Supporting financial-statement basis only; it is not assumed to equal input VAT.' },
  { key: 'nonCapitalPurchasesInputBasis', group: 'Optional', label: 'Non-capital purchases or expenses relevant to input VAT', hint: 'Supporting financial-statement basis only; use reconciling items for VAT eligibility and timing differences.' },
  { key: 'outputVatControlBalance', group: 'Reference', label: 'Closing output VAT control balance', hint: 'Reference-only closing balance. It is not an annual activity comparison.' },
  { key: 'inputVatControlBalance', group: 'Reference', label: 'Closing input VAT control balance', hint: 'Reference-only closing balance. It is not an annual activity comparison.' },
];

export const ITEM_COMPONENTS: ReadonlyArray<[string, string]> = [
  ['sales', 'Overall revenue or sales comparison'],
  ['standard_rated_sales', 'Standard-rated sales comparison'],
  ['output_vat', 'Output VAT comparison'],
  ['input_vat', 'Input VAT comparison'],
  ['other', 'Supporting item only'],
];
export const ITEM_CATEGORIES: ReadonlyArray<[string, string]> = [
  ['sales_timing', 'Sales timing difference'],
  ['vat_inclusive_exclusive', 'VAT-inclusive / VAT-exclusive difference'],
  ['zero_rated_classification', 'Zero-rated classification difference'],
  ['exempt_or_non_supply', 'Exempt or non-supply difference'],
  ['capital_purchases', 'Capital purchases'],
  ['non_capital_purchases', 'Non-capital purchases'],
  ['prior_period_correction', 'Prior-period correction'],
  ['manual_adjustment', 'Manual adjustment'],
  ['other', 'Other explained difference'],
];
export const ITEM_SIDES: ReadonlyArray<[string, string]> = [
  ['vat201', 'VAT201 return'],
  ['financial_statements', 'Annual financial records'],
  ['both', 'Both sides'],
];

type ComparisonKey = 'revenueOrSalesComparison' | 'standardRatedSalesComparison' | 'outputVatComparison' | 'inputVatComparison';
export const COMPARISON_CARDS: ReadonlyArray<{ key: ComparisonKey; title: string; source: string; comparator: string }> = [
  { key: 'revenueOrSalesComparison', title: 'Overall revenue or sales', source: 'Declared sales and non-supplies: (Box 1 − Box 4) + (Box 1A − Box 4A) + Box 2 + Box 2A + Box 3.', comparator: 'Financial-statement revenue or sales' },
  { key: 'standardRatedSalesComparison', title: 'Standard-rated sales', source: 'VAT-exclusive standard-rated sales: (Box 1 − Box 4) + (Box 1A − Box 4A).', comparator: 'Standard-rated sales per financial statements' },
  { key: 'outputVatComparison', title: 'Output VAT', source: 'Direct Box 13 annual total', comparator: 'Output VAT activity per books' },
  { key: 'inputVatComparison', title: 'Input VAT', source: 'Direct Box 19 annual total', comparator: 'Input VAT activity per books' },
];

/** "R 1 234,56"; "Unavailable" when blank. */
export const formatAnnualAmount = (value: number | null | undefined): string =>
  typeof value === 'number' && Number.isFinite(value) ? `R ${formatAmount(value)}` : 'Unavailable';

/** The last day of the year-end month, "28 February 2026". */
export function yearEndDateText(client: Pick<VatClient, 'financialYear' | 'financialYearEndMonth'>): string {
  const last = new Date(Date.UTC(client.financialYear, client.financialYearEndMonth, 0)).getUTCDate();
  return `${last} ${monthName(client.financialYearEndMonth)} ${client.financialYear}`;
}

export const STEPS = [
  { title: 'Check the monthly returns', detail: 'Make sure the right VAT201 periods are present and deal with any monthly review items.', anchor: 'annual-step-1' },
  { title: 'Enter four yearly figures', detail: 'Copy revenue, standard-rated sales, output VAT and input VAT from the annual records.', anchor: 'annual-step-2' },
  { title: 'Explain the differences', detail: 'Compare both sides and add a supported explanation for anything that does not agree.', anchor: 'annual-step-3' },
  { title: 'Add your name and finish', detail: 'Review the paper, add the preparer name, and mark it as prepared.', anchor: 'annual-step-4' },
] as const;

export function stepsComplete(client: VatClient, annual: AnnualReconciliation, result: AnnualReconciliationResult): boolean[] {
  const coverage = result.coverage;
  const scopeExplained = annual.periodScopeConfirmed === true && annual.periodScopeNote.trim() !== '';
  const legacy = client.legacyMigrationEvidence !== undefined;
  const step1 =
    coverage.importedPeriods > 0 &&
    coverage.duplicatePeriodCodes.length === 0 &&
    coverage.unexpectedPeriodCodes.length === 0 &&
    coverage.periodsWithReviewItems.length === 0 &&
    coverage.startedIncompletePeriodCodes.length === 0 &&
    result.totals.outputVat.value !== null &&
    result.totals.totalInputVat.value !== null &&
    result.totals.payableRefundableBeforeDiesel.value !== null &&
    ((coverage.missingPeriodCodes.length === 0 && !coverage.customScope && !legacy) || scopeExplained);
  const inputs = annual.financialStatementInputs;
  const step2 = ANNUAL_INPUTS.filter((field) => field.group === 'Needed').every((field) => inputs[field.key] !== null && inputs[field.key] !== undefined);
  const step3 =
    annual.reconcilingItems.every((item) => item.resolved === true) &&
    COMPARISON_CARDS.every(({ key }) => {
      const unexplained = result[key].unexplained;
      return unexplained !== null && Math.abs(unexplained) <= VAT_TOLERANCE;
    });
  return [step1, step2, step3, result.status === 'Complete'];
}
