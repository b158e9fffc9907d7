// The income tax note: the expense with its rate reconciliation, the deferred tax
// movement and balances, and the effective rate; with the check that the
// reconciliation agrees to the total tax expense within fifty cents.
import { formatMoney, formatPercentage } from './moneyText.ts';
import { boundedAmount } from './amounts.ts';
import type { DeferredTaxResult } from './deferredTax.ts';
import type { TaxReconciliation } from './reconciliation.ts';
import type { TaxWorkbook } from './workbook.ts';
import { roundToCents } from '@tolvar/web/money.ts';

export interface TaxDisclosureRow {
  label: string;
  amount: number;
}

export interface TaxDisclosureNote {
  title: string;
  paragraphs: string[];
  rows: TaxDisclosureRow[];
}

export interface TaxDisclosure {
  notes: TaxDisclosureNote[];
  agreesToReconciliation: boolean;
  reconDifference: number;
}

/** The reconciliation agrees when it is open by no more than fifty cents. */
export const DISCLOSURE_AGREEMENT = 0.5;

const EN_ZA_CENTS = new Intl.NumberFormat('en-ZA', { minimumFractionDigits: 2, maximumFractionDigits: 2 });

/** Two decimals grouped as en-ZA writes them; negatives in parentheses. */
export function formatDisclosureAmount(value: number): string {
  const text = EN_ZA_CENTS.format(Math.abs(value));
  return value < 0 && roundToCents(Math.abs(value)) !== 0 ? `(${text})` : text;
}

const rand = formatMoney;
const pct = formatPercentage;

export function buildDisclosureNote(_workbook: TaxWorkbook, deferredTax: DeferredTaxResult, reconciliation: TaxReconciliation): TaxDisclosure {
  const rate = boundedAmount(reconciliation.rate);
  const profit = boundedAmount(reconciliation.accountingProfit);
  const expected = roundToCents(boundedAmount(reconciliation.expectedTax));
  const total = roundToCents(boundedAmount(reconciliation.actualTaxExpense));
  const difference = roundToCents(boundedAmount(reconciliation.reconDifference));
  const agrees = Math.abs(difference) <= DISCLOSURE_AGREEMENT;
  const under = boundedAmount(reconciliation.priorYearUnderProvision);

  const expenseRows: TaxDisclosureRow[] = [{ label: `Tax at statutory rate ${pct(rate)} on accounting profit of ${rand(profit)}`, amount: expected }];
  for (const item of reconciliation.reconItems) {
    const amount = boundedAmount(item.amount);
    if (Math.abs(amount) <= 0.005) continue;
    expenseRows.push({ label: item.label, amount: roundToCents(amount) });
  }
  expenseRows.push({ label: 'Total income tax expense / (income)', amount: total });
  const current = boundedAmount(reconciliation.currentTaxCharge);
  const deferredMovement = boundedAmount(reconciliation.plDeferredTaxMovement);
  const expense: TaxDisclosureNote = {
    title: 'Income tax expense',
    rows: expenseRows,
    paragraphs: [
      `Accounting profit before tax ${rand(profit)} at the statutory rate of ${pct(rate)} produces expected tax of ${rand(expected)}.`,
      Math.abs(under) > 0.005
        ? `Current tax charge ${rand(current)}; prior year under/(over) provision ${rand(under)}; deferred tax (P&L) ${rand(deferredMovement)}; total tax expense / (income) ${rand(total)}.`
        : `Current tax charge ${rand(current)}; deferred tax (P&L) ${rand(deferredMovement)}; total tax expense / (income) ${rand(total)}.`,
      agrees ? 'The tax rate reconciliation agrees to total tax expense.' : `Reconciliation difference of ${rand(difference)} requires review.`,
    ],
  };

  const totals = deferredTax.totals;
  const globalRate = boundedAmount(deferredTax.globalRate);
  const otherRate = deferredTax.items.some((item) => {
    const applicable = item.measurement?.applicableRate;
    return typeof applicable === 'number' && Number.isFinite(applicable) && Math.abs(applicable - globalRate) > 0.005;
  });
  const paragraphs = [
    otherRate
      ? `Deferred tax is measured primarily at ${pct(globalRate)} using the temporary-difference approach under IAS 12, with explicit asset/liability item kinds and DTA/DTL positions. Some schedule rows use a different applicable rate; see the per-row explanations below.`
      : `Deferred tax is measured at ${pct(globalRate)} using the temporary-difference approach under IAS 12, with explicit asset/liability item kinds and DTA/DTL positions.`,
  ];
  if (deferredTax.priorGlobalRate !== undefined) {
    paragraphs.push(
      `Opening deferred tax balances are measured at the prior-year rate of ${pct(boundedAmount(deferredTax.priorGlobalRate ?? 0))}; the effect of the change to ${pct(globalRate)} is recognised in profit or loss and presented as "Tax rate change" in the tax rate reconciliation.`,
    );
  }
  paragraphs.push(
    `Closing deferred tax assets ${rand(boundedAmount(totals.totalAsset))}; closing deferred tax liabilities ${rand(boundedAmount(totals.totalLiability))}; net ${rand(boundedAmount(totals.netBalance))}.`,
  );
  const named = (description: string) => (description === '' ? 'Deferred tax row' : description);
  for (const item of deferredTax.items) if (item.explanation) paragraphs.push(`${item.description}: ${item.explanation}`);
  for (const item of deferredTax.items) {
    if (item.needsClassification && !item.incompleteInputs) paragraphs.push(`${named(item.description)}: needs item kind (asset or liability) before measurement can compute.`);
  }
  for (const item of deferredTax.items) {
    if (item.incompleteInputs) paragraphs.push(`${named(item.description)}: incomplete measured inputs — enter closing carrying amount and tax base (blank is not treated as zero).`);
  }
  const deferredRows: TaxDisclosureRow[] = [
    { label: 'Opening net deferred tax (asset positive)', amount: roundToCents(boundedAmount(totals.openingDeferredTax)) },
    { label: 'Deferred tax charged / (credited) to profit or loss', amount: roundToCents(boundedAmount(totals.plMovement)) },
    { label: 'Closing net deferred tax (asset positive)', amount: roundToCents(boundedAmount(totals.closingDeferredTax)) },
    { label: 'Closing deferred tax assets', amount: roundToCents(boundedAmount(totals.totalAsset)) },
    { label: 'Closing deferred tax liabilities', amount: roundToCents(boundedAmount(totals.totalLiability)) },
  ];
  for (const item of deferredTax.items) {
    if (item.position === 'nil') continue;
    deferredRows.push({ label: `${item.description} (${item.position})`, amount: roundToCents(boundedAmount(item.closingBalance)) });
  }

  const effective = roundToCents(boundedAmount(reconciliation.effectiveTaxRate));
  return {
    notes: [
      expense,
      { title: 'Deferred tax', paragraphs, rows: deferredRows },
      { title: 'Effective tax rate', paragraphs: [`Effective tax rate ${pct(effective)} (total tax expense / accounting profit).`], rows: [{ label: 'Effective tax rate (%)', amount: effective }] },
    ],
    agreesToReconciliation: agrees,
    reconDifference: difference,
  };
}
