// The company's current (normal) income tax for the year: accounting profit, permanent
// and temporary differences, the capital gains and farming lines, the section 18A
// donations limit, the section 20 set-off, the tax charge and the balance with SARS.
// Every figure is carried unrounded, computed in the order the formulas are written.

import {
  applySection20SetOff,
  type AssessedLossDtaResult,
  computeAssessedLossDta,
  resolveSection20Rules,
  section20LimitationNote,
} from './assessedLoss.ts';
import { type CapitalGainsResult, computeCapitalGains, computeFarmingDevelopment, type FarmingDevelopmentResult, isLegacyParagraph12Row } from './capitalGainsFarming.ts';
import { AMOUNT_TOLERANCE, parseRate, type RateValidation, resolvePriorYearRate } from './amounts.ts';
import { deferredLinkKeyOf, type LinkTexts, signWarningFor } from './differences.ts';
import { applySection18ALimit, donationDeductions, isDonationRow, section18ARowNote, type Section18AResult } from './section18A.ts';
import type { AdjustmentRow, TaxBalanceInputs, TaxWorkbook } from './workbook.ts';

type LinkKeyOf = (row: LinkTexts) => string;

export const LEGACY_ROW_IGNORED_WARNING =
  'Ignored while the Farming worksheet applies the First Schedule paragraph 12 deduction. Remove this legacy manual row to avoid a duplicate entry.';

export interface ComputedAdjustmentRow extends AdjustmentRow {
  amount: number;
  calculatedAmount: number;
  warning: string;
  deferredLinkKey: string;
}

// The tax balance's figures as entered.
export type TaxBalanceAmounts = TaxBalanceInputs;

export interface CapitalDevelopmentResult {
  openingBalance: number;
  currentYearAdditions: number;
  utilisedCurrentYear: number;
  closingBalance: number;
  farmingLimit: FarmingDevelopmentResult;
}

export interface CurrentTaxResult {
  rate: number;
  taxRateValidation: RateValidation;
  accountingProfit: number;
  permanentDifferences: ComputedAdjustmentRow[];
  temporaryDifferences: ComputedAdjustmentRow[];
  permanentTotal: number;
  temporaryTotal: number;
  taxableIncomeBeforeLoss: number;
  section18A: Section18AResult;
  cgt: CapitalGainsResult;
  assessedLossFixedThreshold: number;
  assessedLossEightyPercentThreshold: number;
  assessedLossLimit: number;
  assessedLossUtilised: number;
  currentYearAssessedLoss: number;
  assessedLossCarriedForward: number;
  taxableIncomeAfterLoss: number;
  assessedLossDeferredTax: AssessedLossDtaResult;
  capitalDevelopment: CapitalDevelopmentResult;
  currentYearTaxCharge: number;
  currentTax: number;
  closingTaxBalance: number;
  taxBalance: TaxBalanceAmounts;
}

// Every stored member kept. (Object.assign rather than a spread: V8 builds spread
// copies of parsed rows that gain new members many times more slowly.)
function computedRow(row: AdjustmentRow, amount: number, calculatedAmount: number, warning: string, linkKeyOf: LinkKeyOf): ComputedAdjustmentRow {
  return Object.assign({}, row, { amount, calculatedAmount, warning, deferredLinkKey: linkKeyOf(row) });
}

function sumCalculated(rows: readonly ComputedAdjustmentRow[]): number {
  let total = 0;
  for (const row of rows) total += row.calculatedAmount;
  return total;
}

// Each negative donation row carries the section 18A note when the year's donations
// exceed the limit.
function noteDonations(permanentRows: ComputedAdjustmentRow[], note: string): ComputedAdjustmentRow[] {
  if (note === '') return permanentRows;
  return permanentRows.map((row) =>
    isDonationRow(row) && row.calculatedAmount < 0 ? Object.assign({}, row, { warning: row.warning === '' ? note : `${row.warning} ${note}` }) : row,
  );
}

// The computed rows of the last list of each kind, for a caller that never changes a
// workbook in place: the workbook store replaces a list only when one of its rows
// changes, so an edit elsewhere (a schedule row, a note, a worksheet figure) finds the
// same list and reuses its computed rows, which depend on nothing but the rows and, for
// temporary rows, whether the farming worksheet applies. Link keys depend on the row
// alone, so the rows are the same whichever `linkKeyOf` computed them.
export interface ComputedRowCache {
  permanent?: { list: readonly AdjustmentRow[]; rows: ComputedAdjustmentRow[] };
  temporary?: { list: readonly AdjustmentRow[]; farmingApplies: boolean; rows: ComputedAdjustmentRow[] };
}

function permanentRowsOf(list: readonly AdjustmentRow[], linkKeyOf: LinkKeyOf, cache: ComputedRowCache | undefined): ComputedAdjustmentRow[] {
  if (cache?.permanent && cache.permanent.list === list) return cache.permanent.rows;
  const rows = list.map((row) => computedRow(row, row.amount, row.amount, signWarningFor(row, row.amount), linkKeyOf));
  if (cache) cache.permanent = { list, rows };
  return rows;
}

function temporaryRowsOf(list: readonly AdjustmentRow[], farmingApplies: boolean, linkKeyOf: LinkKeyOf, cache: ComputedRowCache | undefined): ComputedAdjustmentRow[] {
  if (cache?.temporary && cache.temporary.list === list && cache.temporary.farmingApplies === farmingApplies) return cache.temporary.rows;
  const rows = list.map((row) => {
    const amount = row.amount;
    if (farmingApplies && amount !== 0 && isLegacyParagraph12Row(row)) {
      return computedRow(row, amount, 0, LEGACY_ROW_IGNORED_WARNING, linkKeyOf);
    }
    return computedRow(row, amount, amount, signWarningFor(row, amount), linkKeyOf);
  });
  if (cache) cache.temporary = { list, farmingApplies, rows };
  return rows;
}

// `linkKeyOf` classifies rows for their link keys; a compilation hands in one that
// remembers each row's key for the deferred tax.
export function computeCurrentTax(book: TaxWorkbook, linkKeyOf: LinkKeyOf = deferredLinkKeyOf, cache?: ComputedRowCache): CurrentTaxResult {
  const inputs = book.currentTax;

  const taxRateValidation = parseRate(book.taxRate);
  const rate = taxRateValidation.valid ? taxRateValidation.rate : 0;
  const accountingProfit = inputs.accountingProfit;

  let permanentDifferences = permanentRowsOf(inputs.permanentDifferences, linkKeyOf, cache);

  const cgt = computeCapitalGains(inputs.cgt);
  const development = inputs.capitalDevelopment;
  const farming = computeFarmingDevelopment(development.farmingLimit);

  const temporaryDifferences = temporaryRowsOf(inputs.temporaryDifferences, farming.adjustmentTotal !== 0, linkKeyOf, cache);

  const permanentTotal = sumCalculated(permanentDifferences);
  const temporaryTotal = sumCalculated(temporaryDifferences);
  const withFullDonations = accountingProfit + permanentTotal + temporaryTotal + cgt.adjustmentTotal + farming.adjustmentTotal;
  const section18A = applySection18ALimit(donationDeductions(permanentDifferences), withFullDonations, inputs.donationsBroughtForward);
  const taxableIncomeBeforeLoss = section18A.adjustment === 0 ? withFullDonations : withFullDonations + section18A.adjustment;

  permanentDifferences = noteDonations(permanentDifferences, section18ARowNote(section18A));

  const rules = resolveSection20Rules(book.taxRules);
  const setOff = applySection20SetOff(taxableIncomeBeforeLoss, inputs.assessedLossBroughtForward, rules);

  const { openingBalance, currentYearAdditions, utilisedCurrentYear } = development;

  const currentYearTaxCharge = (Math.max(0, setOff.taxableIncomeAfterLoss) * rate) / 100;

  const entered = inputs.taxBalance;
  const taxBalance: TaxBalanceAmounts = {
    openingTaxBalance: entered.openingTaxBalance,
    interest: entered.interest,
    priorYearRefundOrPayment: entered.priorYearRefundOrPayment,
    priorYearBalance: entered.priorYearBalance,
    priorYearUnderProvision: entered.priorYearUnderProvision,
    provisional1: entered.provisional1,
    provisional2: entered.provisional2,
    withholdingTax: entered.withholdingTax,
  };
  const payments = taxBalance.provisional1 + taxBalance.provisional2 + taxBalance.withholdingTax;
  const owingForYear = currentYearTaxCharge - payments;
  const closingTaxBalance =
    taxBalance.openingTaxBalance +
    taxBalance.interest -
    taxBalance.priorYearRefundOrPayment +
    taxBalance.priorYearBalance +
    taxBalance.priorYearUnderProvision +
    owingForYear;

  const prior = resolvePriorYearRate(book.priorYearTaxRate, rate);
  const dta = computeAssessedLossDta(inputs.assessedLossDeferredTax, setOff.assessedLossCarriedForward, setOff.openingAssessedLoss, rate, prior.rate);
  const reviewNotes: string[] = [];
  if (inputs.assessedLossBroughtForward < -AMOUNT_TOLERANCE) reviewNotes.push('Assessed loss brought forward was negative and was treated as zero.');
  reviewNotes.push(...dta.reviewNotes);
  const limitation = section20LimitationNote(taxableIncomeBeforeLoss, setOff, rules);
  if (limitation !== '') reviewNotes.push(limitation);
  reviewNotes.push(...rules.reviewNotes, ...prior.reviewNotes);

  return {
    rate,
    taxRateValidation,
    accountingProfit,
    permanentDifferences,
    temporaryDifferences,
    permanentTotal,
    temporaryTotal,
    taxableIncomeBeforeLoss,
    section18A,
    cgt,
    assessedLossFixedThreshold: setOff.assessedLossFixedThreshold,
    assessedLossEightyPercentThreshold: setOff.assessedLossEightyPercentThreshold,
    assessedLossLimit: setOff.assessedLossLimit,
    assessedLossUtilised: setOff.assessedLossUtilised,
    currentYearAssessedLoss: setOff.currentYearAssessedLoss,
    assessedLossCarriedForward: setOff.assessedLossCarriedForward,
    taxableIncomeAfterLoss: setOff.taxableIncomeAfterLoss,
    assessedLossDeferredTax: Object.assign({}, dta, { reviewNotes }),
    capitalDevelopment: {
      openingBalance,
      currentYearAdditions,
      utilisedCurrentYear,
      closingBalance: openingBalance + currentYearAdditions - utilisedCurrentYear,
      farmingLimit: farming,
    },
    currentYearTaxCharge,
    currentTax: currentYearTaxCharge,
    closingTaxBalance,
    taxBalance,
  };
}
