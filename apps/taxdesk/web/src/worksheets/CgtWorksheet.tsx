// Capital gains from the preparer's own CGT working paper: the accounting result on
// disposal comes out, the taxable capital gain at the inclusion rate goes in.
import { MetricCard } from '../components/MetricCard.tsx';
import { ReviewWarningsPanel } from '../components/ReviewWarningsPanel.tsx';
import { AmountInput } from '../components/AmountInput.tsx';
import { rateRangeCheck } from '../lib/amountText.ts';
import { formatMoney, formatPercentage } from '../engine/moneyText.ts';
import type { CgtInputs } from '../engine/workbook.ts';
import type { PatchOf } from '../lib/mergeWorkbookPatch.ts';
import { useTaxWorkbook } from '../providers/TaxWorkbookProvider.tsx';
import { GeneratedLinesTable } from './GeneratedLinesTable.tsx';
import { PendingRecompileNote, RecompileButton } from './RecompileBar.tsx';

export const CGT_INPUT_FIELDS = [
  { field: 'accountingProfitOnDisposal', label: 'Accounting profit on disposal per AFS' },
  { field: 'accountingLossOnDisposal', label: 'Accounting loss on disposal per AFS' },
  { field: 'netCapitalGain', label: 'Net capital gain per user CGT working paper' },
  { field: 'netCapitalLoss', label: 'Net capital loss per user CGT working paper' },
  { field: 'assessedCapitalLossBroughtForward', label: 'Assessed capital loss brought forward (prior year closing)' },
] as const;

export function CgtWorksheet() {
  const { currentWorkbook, compiledOutput, updateWorkbook } = useTaxWorkbook();
  const stored = currentWorkbook.currentTax.cgt;
  const cgt = compiledOutput.currentTax.cgt;
  const reconRate = compiledOutput.reconciliation.rate;
  const write = (change: PatchOf<CgtInputs>) => updateWorkbook({ currentTax: { cgt: change } });
  return (
    <div className="tax-worksheet">
      <section className="tax-panel" data-guide-target="tax-cgt-workpaper-content">
        <RecompileButton />
        <div className="tax-fields">
          {CGT_INPUT_FIELDS.map(({ field, label }) => (
            <label key={field} className="tax-field">
              <span>{label}</span>
              <AmountInput value={stored[field]} ariaLabel={label} onCommit={(value) => write({ [field]: value })} />
            </label>
          ))}
        </div>
        <details className="tax-collapsible">
          <summary>Advanced rate setting</summary>
          <p className="tax-muted">Company default is 80%.</p>
          <label className="tax-field">
            <span>Company CGT inclusion rate (%)</span>
            <AmountInput value={cgt.inclusionRate} ariaLabel="Company CGT inclusion rate (%)" percent validate={rateRangeCheck} onCommit={(value) => write({ inclusionRate: value })} />
          </label>
        </details>
      </section>
      <section className="tax-metrics" aria-label="Capital gains results">
        <MetricCard label="Taxable capital gain included in taxable income" value={formatMoney(cgt.taxableCapitalGain)} />
        <MetricCard label="Net CGT adjustment to taxable income" value={formatMoney(cgt.adjustmentTotal)} />
        <MetricCard label="Assessed capital loss carried forward" value={formatMoney(cgt.assessedCapitalLossCarriedForward)} />
        <MetricCard label={`Company tax effect (at ${formatPercentage(reconRate)})`} value={formatMoney((cgt.taxableCapitalGain * reconRate) / 100)} />
      </section>
      <PendingRecompileNote />
      <section className="tax-panel" aria-label="Generated CGT taxable income lines">
        <h4 className="tax-panel-title">Generated CGT taxable income lines</h4>
        <p className="tax-muted">Inclusion rate applied: {formatPercentage(cgt.inclusionRate)}. These lines feed the current tax computation.</p>
        <GeneratedLinesTable lines={cgt.generatedLines} empty="No CGT taxable income lines generated yet." />
      </section>
      <div data-guide-target="tax-cgt-warnings">
        <ReviewWarningsPanel warnings={cgt.warnings} changeKey={JSON.stringify(currentWorkbook.currentTax?.cgt ?? null)} />
      </div>
    </div>
  );
}
