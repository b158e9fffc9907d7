// The statutory-rate reconciliation as a table: accounting profit at the rate, each
// reconciling line grossed up to its full amount, the tax expense and the difference.
import { formatPercentage } from '../engine/moneyText.ts';
import { TAX_ONLY_RECON_LABELS, type TaxReconciliation } from '../engine/reconciliation.ts';

export interface RateReconRow {
  label: string;
  fullAmount: number | undefined;
  taxEffect: number;
  warn?: boolean;
}

export function rateReconciliationRows(recon: TaxReconciliation): RateReconRow[] {
  const rate = recon.rate;
  return [
    { label: 'Accounting profit/(loss) before tax', fullAmount: recon.accountingProfit, taxEffect: recon.expectedTax },
    ...recon.reconItems
      .filter((item) => Math.abs(item.amount) > 0.005)
      .map((item) => ({
        label: item.label,
        // A tax line (a provision, a rate change) has no amount before tax.
        fullAmount: TAX_ONLY_RECON_LABELS.has(item.label) ? undefined : rate === 0 ? 0 : (item.amount * 100) / rate,
        taxEffect: item.amount,
      })),
    { label: 'Tax expense per reconciliation', fullAmount: undefined, taxEffect: recon.targetTaxExpense },
    { label: 'Total tax expense per workbook', fullAmount: undefined, taxEffect: recon.actualTaxExpense },
    { label: 'Difference', fullAmount: undefined, taxEffect: recon.reconDifference, warn: Math.abs(recon.reconDifference) > 0.5 },
  ];
}

export function effectiveRateText(recon: TaxReconciliation): string {
  return recon.accountingProfit === 0 ? 'n/a' : formatPercentage(recon.effectiveTaxRate);
}
