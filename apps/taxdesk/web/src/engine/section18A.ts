// Section 18A: donations to approved public benefit organisations are deductible up to
// 10% of taxable income before the deduction. The excess is not deductible this year;
// it is carried forward and treated as a donation of the next year, when it competes
// for that year's limit with the year's own donations.

import { AMOUNT_TOLERANCE } from './amounts.ts';
import { formatMoney } from './moneyText.ts';

export const SECTION_18A_RECON_LABEL = 'Section 18A donations over the limit';
export const SECTION_18A_BROUGHT_FORWARD_LABEL = 'Section 18A donations brought forward deducted';

export interface Section18AResult {
  /** Donation deductions entered on this year's rows (a positive figure). */
  donationsDeducted: number;
  /** Donations carried forward from the previous year (a positive figure). */
  broughtForward: number;
  /** Taxable income before the deduction (and before the assessed loss), never below 0. */
  base: number;
  /** 10% of the base. */
  limit: number;
  /** What the year may deduct: this year's donations and those brought forward, up to the limit. */
  allowed: number;
  /** Added to taxable income: the rows' deductions above `allowed`, less any brought-forward amount deducted. */
  adjustment: number;
  /** Not deductible this year; next year's donation brought forward. */
  carriedForward: number;
}

export interface DonationRowLike {
  optionLabel?: string;
  description?: string;
  calculatedAmount: number;
}

// A row whose label names a donation; carried-forward and opening-balance rows are the
// preparer's own corrections and stay outside the limit.
export function isDonationRow(row: DonationRowLike): boolean {
  const optionLabel = (row.optionLabel ?? '').toLowerCase();
  const label = optionLabel !== '' ? optionLabel : (row.description ?? '').toLowerCase();
  return label.includes('donation') && !label.includes('carried forward') && !label.includes('opening balance');
}

/** The donation deductions (negative amounts) of the donation rows, as a positive total. */
export function donationDeductions(rows: readonly DonationRowLike[]): number {
  let total = 0;
  for (const row of rows) if (isDonationRow(row) && row.calculatedAmount < 0) total -= row.calculatedAmount;
  return total;
}

/**
 * `taxableIncomeWithDeductions` is taxable income before the assessed loss with every
 * donation row deducted in full; `enteredBroughtForward` the donations brought forward as entered.
 */
export function applySection18ALimit(donationsDeducted: number, taxableIncomeWithDeductions: number, enteredBroughtForward: number): Section18AResult {
  const broughtForward = Math.max(0, enteredBroughtForward);
  const base = Math.max(0, taxableIncomeWithDeductions + donationsDeducted);
  const limit = (base * 10) / 100;
  const pool = donationsDeducted + broughtForward;
  const allowed = pool - limit > 0.005 ? limit : pool;
  const carriedForward = pool - allowed;
  return {
    donationsDeducted,
    broughtForward,
    base,
    limit,
    allowed,
    adjustment: donationsDeducted - allowed,
    carriedForward: carriedForward > AMOUNT_TOLERANCE ? carriedForward : 0,
  };
}

/** The note each negative donation row carries when the year's donations exceed the limit; "" otherwise. */
export function section18ARowNote(result: Section18AResult): string {
  const notDeducted = result.donationsDeducted - result.limit;
  if (result.donationsDeducted <= AMOUNT_TOLERANCE || !(notDeducted > 0.005)) return '';
  return (
    `Section 18A limit: donation deductions of ${formatMoney(result.donationsDeducted)} exceed 10% of taxable income before the deduction ` +
    `(${formatMoney(result.limit)} on ${formatMoney(result.base)}, before the assessed loss). ${formatMoney(notDeducted)} is added back to taxable income ` +
    'and carried forward to next year under section 18A(1)(B). Confirm the precise 10% base for this taxpayer.'
  );
}
