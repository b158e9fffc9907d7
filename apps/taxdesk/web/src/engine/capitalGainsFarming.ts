// Two worksheets that turn a few entered figures into lines of taxable income: capital
// gains (reverse the accounting result on disposals, set off the capital loss brought
// forward, include the gain at the inclusion rate, carry capital losses forward
// ring-fenced) and the farming development limit (limited capital development deducted
// only up to farming taxable income, the excess carried forward).

import { formatMoney, formatPercentage } from './moneyText.ts';
import { AMOUNT_TOLERANCE, parseRate } from './amounts.ts';
import { signReviewWarning } from './differences.ts';
import type { AdjustmentRow, CgtInputs, FarmingLimitInputs } from './workbook.ts';

export const PARAGRAPH_12_DEDUCTION_LABEL = 'Capital development - limited (First Schedule paragraph 12)';
export const LEGACY_PARAGRAPH_12_LABEL = 'Capital development utilised - First Schedule paragraph 12';

export const DEFAULT_INCLUSION_RATE = 80;

export const INVALID_INCLUSION_RATE_MESSAGE =
  'Enter a valid CGT inclusion rate between 1% and 100% — the entered rate was ignored and 80% was used (companies and ordinary trusts 80%; individuals and special trusts 40%).';

export interface GeneratedAdjustmentLine {
  description: string;
  amount: number;
  calculatedAmount: number;
  group: string;
  subcategory: string;
  direction: 'Add-back' | 'Deduction';
  warning: string;
}

export interface CapitalGainsResult {
  accountingProfitOnDisposal: number;
  accountingLossOnDisposal: number;
  netCapitalGain: number;
  netCapitalLoss: number;
  inclusionRate: number;
  assessedCapitalLossBroughtForward: number;
  taxableCapitalGain: number;
  assessedCapitalLossCarriedForward: number;
  generatedLines: GeneratedAdjustmentLine[];
  adjustmentTotal: number;
  warnings: string[];
}

export interface FarmingDevelopmentResult extends FarmingLimitInputs {
  farmingTaxableIncomeBeforeLimitedCapitalDevelopment: number;
  availableLimitedCapitalDevelopment: number;
  allowedLimitedCapitalDevelopmentDeduction: number;
  capitalDevelopmentQualifyingBalanceCarriedForward: number;
  generatedLines: GeneratedAdjustmentLine[];
  adjustmentTotal: number;
}

export function createCgtInputs(): CgtInputs {
  return {
    accountingProfitOnDisposal: 0,
    accountingLossOnDisposal: 0,
    netCapitalGain: 0,
    netCapitalLoss: 0,
    inclusionRate: DEFAULT_INCLUSION_RATE,
    assessedCapitalLossBroughtForward: 0,
  };
}

export function createFarmingLimitInputs(): FarmingLimitInputs {
  return {
    farmingIncome: 0,
    farmingOperatingExpenses: 0,
    otherFarmingDeductionsBeforeLimitedCapitalDevelopment: 0,
    unlimitedCapitalDevelopmentDeductions: 0,
    currentYearLimitedCapitalDevelopmentIncurred: 0,
    broughtForwardQualifyingBalance: 0,
    useAllowedDeduction: false,
  };
}

// 80 gives "80%", 66.6 gives "66.60%".
export function formatPercent(rate: number): string {
  return formatPercentage(rate);
}

function line(description: string, amount: number, direction: GeneratedAdjustmentLine['direction'], group: string, subcategory: string): GeneratedAdjustmentLine {
  const generated = { description, amount, calculatedAmount: amount, group, subcategory, direction, warning: '' };
  generated.warning = signReviewWarning(generated);
  return generated;
}

const cgtLine = (description: string, amount: number, direction: GeneratedAdjustmentLine['direction']) =>
  line(description, amount, direction, 'CGT adjustment', 'Capital gains');

// Amounts inside the capital gains texts: comma thousands, up to three decimals.
const rand = (amount: number) => formatMoney(amount);

export function computeCapitalGains(inputs: CgtInputs): CapitalGainsResult {
  const profit = inputs.accountingProfitOnDisposal;
  const loss = inputs.accountingLossOnDisposal;
  const gain = inputs.netCapitalGain;
  const capitalLoss = inputs.netCapitalLoss;
  const broughtForward = inputs.assessedCapitalLossBroughtForward;

  const validation = parseRate(inputs.inclusionRate ?? DEFAULT_INCLUSION_RATE);
  const rate = validation.valid ? validation.rate : DEFAULT_INCLUSION_RATE;

  const openingLoss = Math.max(0, broughtForward);
  const positiveGain = Math.max(0, gain);
  const setOff = Math.min(openingLoss, positiveGain);
  const gainAfterSetOff = positiveGain - setOff;
  const taxableCapitalGain = (gainAfterSetOff * rate) / 100;
  const carriedForward = openingLoss - setOff + Math.max(0, capitalLoss);

  const generatedLines: GeneratedAdjustmentLine[] = [];
  if (Math.abs(profit) > AMOUNT_TOLERANCE) generatedLines.push(cgtLine('Reverse accounting profit on disposal', -Math.abs(profit), 'Deduction'));
  if (Math.abs(loss) > AMOUNT_TOLERANCE) generatedLines.push(cgtLine('Reverse accounting loss on disposal', Math.abs(loss), 'Add-back'));
  if (Math.abs(taxableCapitalGain) > AMOUNT_TOLERANCE) {
    generatedLines.push(cgtLine(`Taxable capital gain included at ${formatPercent(rate)}`, taxableCapitalGain, 'Add-back'));
  }
  let adjustmentTotal = 0;
  for (const generated of generatedLines) adjustmentTotal += generated.amount;

  const warnings: string[] = [];
  if (gain < -AMOUNT_TOLERANCE) {
    warnings.push('Net capital gain was negative and was treated as zero. Enter the amount as a net capital loss if that is the intended figure.');
  }
  if (capitalLoss < -AMOUNT_TOLERANCE) {
    warnings.push('Net capital loss was negative and was treated as zero. Enter the amount as a net capital gain if that is the intended figure.');
  }
  if (broughtForward < -AMOUNT_TOLERANCE) {
    warnings.push('Assessed capital loss brought forward was negative and was treated as zero. Enter the opening balance as a positive amount.');
  }
  if (setOff > AMOUNT_TOLERANCE) {
    warnings.push(
      `Assessed capital loss brought forward of ${rand(openingLoss)} was set off against the net capital gain of ${rand(positiveGain)} ` +
        `before the ${formatPercent(rate)} inclusion (gain after set-off ${rand(gainAfterSetOff)}).`,
    );
  }
  if (Math.abs(profit) > AMOUNT_TOLERANCE && Math.abs(loss) > AMOUNT_TOLERANCE) {
    warnings.push('Please review: normally only an accounting profit or accounting loss on disposal should be entered, not both.');
  }
  if (gain > AMOUNT_TOLERANCE && capitalLoss > AMOUNT_TOLERANCE) {
    warnings.push('Please review: normally only a net capital gain or a net capital loss should be entered, not both.');
  }
  if (carriedForward > AMOUNT_TOLERANCE) {
    warnings.push('Capital losses are ring-fenced and may only be set off against capital gains.');
    warnings.push('Capital losses may only be set off against capital gains. They should not reduce ordinary taxable income.');
  }
  if (gain > AMOUNT_TOLERANCE && !generatedLines.some((generated) => generated.description.includes('Reverse accounting'))) {
    warnings.push('Confirm whether the accounting profit or loss on disposal has already been reversed elsewhere.');
  }
  if (gain > AMOUNT_TOLERANCE && openingLoss <= AMOUNT_TOLERANCE) {
    warnings.push('Confirm that any assessed capital loss brought forward from prior years has been set off in arriving at the net capital gain entered here.');
  }
  if (!validation.valid) warnings.push(INVALID_INCLUSION_RATE_MESSAGE);

  return {
    accountingProfitOnDisposal: profit,
    accountingLossOnDisposal: loss,
    netCapitalGain: gain,
    netCapitalLoss: capitalLoss,
    inclusionRate: rate,
    assessedCapitalLossBroughtForward: openingLoss,
    taxableCapitalGain,
    assessedCapitalLossCarriedForward: carriedForward,
    generatedLines,
    adjustmentTotal,
    warnings,
  };
}

export function computeFarmingDevelopment(inputs: FarmingLimitInputs): FarmingDevelopmentResult {
  const income = inputs.farmingIncome;
  const expenses = inputs.farmingOperatingExpenses;
  const otherDeductions = inputs.otherFarmingDeductionsBeforeLimitedCapitalDevelopment;
  const unlimited = inputs.unlimitedCapitalDevelopmentDeductions;
  const incurred = inputs.currentYearLimitedCapitalDevelopmentIncurred;
  const broughtForward = inputs.broughtForwardQualifyingBalance;
  const useAllowedDeduction = inputs.useAllowedDeduction;

  const farmingTaxableIncome = income - expenses - otherDeductions - unlimited;
  const available = incurred + broughtForward;
  const allowed = Math.min(available, Math.max(0, farmingTaxableIncome));
  const carriedForward = available - allowed;

  const generatedLines =
    useAllowedDeduction && allowed > AMOUNT_TOLERANCE
      ? [line(PARAGRAPH_12_DEDUCTION_LABEL, -allowed, 'Deduction', 'Temporary differences', 'Capital development')]
      : [];

  return {
    farmingIncome: income,
    farmingOperatingExpenses: expenses,
    otherFarmingDeductionsBeforeLimitedCapitalDevelopment: otherDeductions,
    unlimitedCapitalDevelopmentDeductions: unlimited,
    currentYearLimitedCapitalDevelopmentIncurred: incurred,
    broughtForwardQualifyingBalance: broughtForward,
    farmingTaxableIncomeBeforeLimitedCapitalDevelopment: farmingTaxableIncome,
    availableLimitedCapitalDevelopment: available,
    allowedLimitedCapitalDevelopmentDeduction: allowed,
    capitalDevelopmentQualifyingBalanceCarriedForward: carriedForward,
    generatedLines,
    adjustmentTotal: generatedLines.length > 0 ? generatedLines[0].amount : 0,
    useAllowedDeduction,
  };
}

// A manual temporary row that earlier workbooks used for the paragraph 12 deduction.
export function isLegacyParagraph12Row(row: Pick<AdjustmentRow, 'description' | 'optionLabel'>): boolean {
  return row.description === LEGACY_PARAGRAPH_12_LABEL || row.optionLabel === LEGACY_PARAGRAPH_12_LABEL;
}
