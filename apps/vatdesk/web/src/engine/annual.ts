// The year's VAT201 totals against the financial statements: four comparisons, what
// the annual items explain, and the status with its reasons and remaining steps in a
// fixed order. Derived each time; marking the paper prepared never completes it alone.
import type { Amount, AnnualReconciliation, AnnualReconcilingItem, FinancialStatementInputs, VatClient } from '../store/records.ts';
import { exceedsTolerance, finiteOrNull, isFiniteAmount, plainAmount, textOf, uniqueTexts } from './amounts.ts';
import { type AnnualCoverage, computeAnnualCoverage } from './annualCoverage.ts';
import { getAnnualReconciliation } from './annualRecord.ts';
import { type AnnualVat201Totals, totalsOfPeriods } from './annualTotals.ts';
import { vatYearCompleteness } from './yearCompleteness.ts';
import { roundToCents } from '@tolvar/web/money.ts';

export interface AnnualComparison {
  vat201Amount: number | null;
  financialStatementAmount: number | null;
  reconcilingItemsTotal: number;
  unexplained: number | null;
}

export type AnnualStatus = 'Complete' | 'In progress' | 'Review required';

export interface AnnualReconciliationResult {
  coverage: AnnualCoverage;
  totals: AnnualVat201Totals;
  revenueOrSalesComparison: AnnualComparison;
  standardRatedSalesComparison: AnnualComparison;
  outputVatComparison: AnnualComparison;
  inputVatComparison: AnnualComparison;
  status: AnnualStatus;
  statusReasons: string[];
  remainingSteps: string[];
  unresolvedAnnualItems: number;
}

export const FINANCIAL_STATEMENT_INPUT_KEYS: ReadonlyArray<keyof FinancialStatementInputs> = [
  'revenueOrSales',
  'standardRatedSales',
  'zeroRatedSales',
  'exemptIncome',
  'otherIncomeOrNonSupplies',
  'capitalExpenditureInputBasis',
  'nonCapitalPurchasesInputBasis',
  'outputVatPerBooks',
  'inputVatPerBooks',
  'outputVatControlBalance',
  'inputVatControlBalance',
];

const blank = (value: string) => value.trim() === '';

export function annualItemProblems(item: AnnualReconcilingItem): string[] {
  const problems: string[] = [];
  if (!isFiniteAmount(item.amount) || item.amount === 0) problems.push('needs a non-zero signed amount');
  if (blank(item.description)) problems.push('needs a description');
  if (blank(item.reason)) problems.push('needs a reason');
  if (blank(item.actionBy)) problems.push('needs a preparer or action owner');
  if (item.resolved && blank(item.evidenceReference)) problems.push('needs an evidence reference before acceptance');
  return problems;
}

export function validateAnnualInputs(annual: AnnualReconciliation): string[] {
  const inputs = annual.financialStatementInputs;
  const messages: string[] = [];
  for (const key of FINANCIAL_STATEMENT_INPUT_KEYS) {
    const value = inputs[key];
    if (value !== null && value !== undefined && !isFiniteAmount(value)) messages.push(`${key} must be a finite number or blank.`);
  }
  const output = inputs.outputVatPerBooks;
  const input = inputs.inputVatPerBooks;
  if (isFiniteAmount(output) && output < 0) {
    messages.push('Annual output VAT per books cannot be negative. Record a signed annual reconciling item with a reason instead.');
  }
  if (isFiniteAmount(input) && input < 0) {
    messages.push('Annual input VAT per books cannot be negative. Record a signed annual reconciling item with a reason instead.');
  }
  for (const item of annual.reconcilingItems) {
    for (const problem of annualItemProblems(item)) messages.push(`Annual reconciling item ${item.id} ${problem}.`);
  }
  return uniqueTexts(messages);
}

function compare(vat201Amount: number | null, statementAmount: Amount | undefined, items: AnnualReconcilingItem[], component: string): AnnualComparison {
  const financialStatementAmount = finiteOrNull(statementAmount);
  let total = 0;
  for (const item of items) if (item?.component === component && isFiniteAmount(item.amount)) total += item.amount;
  const reconcilingItemsTotal = roundToCents(total);
  const unexplained =
    vat201Amount === null || financialStatementAmount === null
      ? null
      : roundToCents(vat201Amount - financialStatementAmount - reconcilingItemsTotal);
  return { vat201Amount, financialStatementAmount, reconcilingItemsTotal, unexplained };
}

const COMPARISONS = [
  {
    key: 'revenueOrSalesComparison',
    total: 'declaredSalesAndNonSuppliesBasis',
    input: 'revenueOrSales',
    component: 'sales',
    name: 'overall revenue or sales comparison',
    enter: 'Enter financial-statement revenue or sales.',
    complete: 'Complete the overall revenue or sales comparison using the declared VAT201 sales and non-supplies basis.',
  },
  {
    key: 'standardRatedSalesComparison',
    total: 'standardRateExclusiveTotal',
    input: 'standardRatedSales',
    component: 'standard_rated_sales',
    name: 'standard-rated sales comparison',
    enter: 'Enter standard-rated sales per financial statements.',
    complete: 'Complete the standard-rated sales comparison using Boxes 1 and 1A less Boxes 4 and 4A and the financial-statement comparator.',
  },
  {
    key: 'outputVatComparison',
    total: 'outputVat',
    input: 'outputVatPerBooks',
    component: 'output_vat',
    name: 'output VAT comparison',
    enter: 'Enter output VAT per books for the year.',
    complete: 'Complete the annual output VAT comparison.',
  },
  {
    key: 'inputVatComparison',
    total: 'totalInputVat',
    input: 'inputVatPerBooks',
    component: 'input_vat',
    name: 'input VAT comparison',
    enter: 'Enter input VAT per books for the year.',
    complete: 'Complete the annual input VAT comparison.',
  },
] as const;

const UNAVAILABLE_BOXES = [
  ['outputVat', 'annual output VAT (Box 13) is unavailable because an imported return is missing its direct source value.'],
  ['totalInputVat', 'annual input VAT (Box 19) is unavailable because an imported return is missing its direct source value.'],
  ['payableRefundableBeforeDiesel', 'annual VAT payable/refundable (Box 20) is unavailable because an imported return is missing its direct source value.'],
] as const;

const isReadableTime = (value: string | null) => value !== null && !blank(value) && !Number.isNaN(Date.parse(value));

export function computeAnnualReconciliation(client: VatClient): AnnualReconciliationResult {
  const { coverage, effectivePeriods, periodRows } = computeAnnualCoverage(client);
  const totals = totalsOfPeriods(effectivePeriods);
  const annual = getAnnualReconciliation(client);
  const inputs = annual.financialStatementInputs;
  const items = annual.reconcilingItems;

  const comparisons = {} as Record<(typeof COMPARISONS)[number]['key'], AnnualComparison>;
  for (const c of COMPARISONS) comparisons[c.key] = compare(totals[c.total].value, inputs[c.input], items, c.component);

  const unresolvedAnnualItems = items.filter((item) => item?.resolved !== true).length;
  const reasons: string[] = [];
  if (coverage.duplicatePeriodCodes.length > 0) {
    reasons.push(`Duplicate period records require review: ${coverage.duplicatePeriodCodes.join(', ')}.`);
  }
  if (coverage.unexpectedPeriodCodes.length > 0) {
    reasons.push(
      `In-year period codes outside the configured ${textOf(client.periodType)} cycle require review: ${coverage.unexpectedPeriodCodes.join(', ')}. They remain included so active VAT201 values are not silently omitted.`,
    );
  }
  if (coverage.periodsWithReviewItems.length > 0) reasons.push(`Monthly review items remain in ${coverage.periodsWithReviewItems.join(', ')}.`);
  reasons.push(...validateAnnualInputs(annual));
  if (unresolvedAnnualItems > 0) reasons.push(`${unresolvedAnnualItems} annual reconciling item(s) still require acceptance.`);
  if (coverage.importedPeriods > 0) {
    for (const [total, text] of UNAVAILABLE_BOXES) if (totals[total].value === null) reasons.push(text);
  }
  for (const c of COMPARISONS) {
    const unexplained = comparisons[c.key].unexplained;
    if (exceedsTolerance(unexplained)) reasons.push(`The ${c.name} has an unexplained balance of ${plainAmount(unexplained)}.`);
  }

  const scopeExplained = annual.periodScopeConfirmed === true && !blank(annual.periodScopeNote);
  const steps: string[] = [];
  if (coverage.importedPeriods === 0) steps.push('Import at least one VAT201 for this financial year.');
  if (coverage.missingPeriodCodes.length > 0 && !scopeExplained) {
    steps.push(`Import the missing periods (${coverage.missingPeriodCodes.join(', ')}) or confirm the partial-year scope with a note.`);
  }
  if (coverage.customScope && !scopeExplained) steps.push('Confirm the custom period scope and explain it before completion.');
  const legacy = client.legacyMigrationEvidence;
  if (legacy?.scopeReviewRequired === true && !scopeExplained) {
    steps.push(
      `Review the V1 migration scope, including ${legacy.quarantinedPeriods.length} quarantined legacy period(s), and document the current annual scope.`,
    );
  }
  if (coverage.startedIncompletePeriodCodes.length > 0) {
    steps.push(`Finish the monthly books work already started for ${coverage.startedIncompletePeriodCodes.join(', ')}.`);
  }
  // The year's rule over the returns it adds up: a return whose month has no books yet
  // leaves the year unfinished just as one whose books were started.
  const unworked = vatYearCompleteness(periodRows.filter((row) => row.vat201Imported === true)).incompletePeriodCodes.filter(
    (code) => !coverage.startedIncompletePeriodCodes.includes(code),
  );
  if (unworked.length > 0) steps.push(`Enter the books figures and finish the monthly reconciliation for ${unworked.join(', ')}.`);
  for (const c of COMPARISONS) if (finiteOrNull(inputs[c.input]) === null) steps.push(c.enter);
  for (const c of COMPARISONS) if (comparisons[c.key].unexplained === null) steps.push(c.complete);
  if (annual.preparationComplete !== true) steps.push('Mark the annual working paper as prepared.');
  else {
    if (blank(annual.preparedBy)) steps.push('Enter the preparer name before the annual working paper can be complete.');
    if (!isReadableTime(annual.preparedAt)) steps.push('Record a valid preparation timestamp before the annual working paper can be complete.');
  }

  const reviewReasons = uniqueTexts(reasons);
  const remaining = uniqueTexts(steps);
  const status: AnnualStatus = reviewReasons.length > 0 ? 'Review required' : remaining.length > 0 ? 'In progress' : 'Complete';
  return {
    coverage,
    totals,
    ...comparisons,
    status,
    statusReasons:
      status === 'Complete' ? ['All current annual completion criteria are satisfied.'] : status === 'Review required' ? reviewReasons : remaining,
    remainingSteps: status === 'Complete' ? [] : uniqueTexts([...reviewReasons, ...remaining]),
    unresolvedAnnualItems,
  };
}
