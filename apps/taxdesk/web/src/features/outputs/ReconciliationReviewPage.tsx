// The reconciliation and review tab: the figures, the reconciling items with their
// tie-out, the assessed-loss recognition and the review warnings.
import { MetricCard } from '../../components/MetricCard.tsx';
import { ReviewWarningsPanel } from '../../components/ReviewWarningsPanel.tsx';
import { textOf } from '../../engine/amounts.ts';
import { formatMoney, formatPercentage } from '../../engine/moneyText.ts';
import { countReviewWarnings, reconciliationPageWarnings } from '../../lib/reviewWarnings.ts';
import { useTaxWorkbook } from '../../providers/TaxWorkbookProvider.tsx';

export function ReconciliationReviewPage() {
  const { currentWorkbook, compiledOutput, needsRecompile, compileWorkbook } = useTaxWorkbook();
  const recon = compiledOutput.reconciliation;
  const current = compiledOutput.currentTax;
  const dta = current.assessedLossDeferredTax;
  const priorYearReview = currentWorkbook.deferredTax.priorYearReview;
  const warnings = countReviewWarnings(compiledOutput, priorYearReview);
  const agrees = Math.abs(recon.reconDifference) <= 0.5;
  const storedOption = currentWorkbook.currentTax.assessedLossDeferredTax.recognitionOption;
  return (
    <div className="tax-page">
      <section className="tax-panel tax-panel-header">
        <div>
          <p className="tax-eyebrow">Reconciliation</p>
          <h2 className="tax-heading">Reconciliation / Review</h2>
          <p className="tax-subline">
            The reconciliation explains differences between accounting profit at the statutory tax rate and the tax charge/current tax result.
            Assessed-loss DTA non-recognition affects deferred tax/reconciliation presentation but does not remove assessed-loss utilisation from
            the current tax computation.
          </p>
        </div>
        <button type="button" className="tax-button" onClick={() => compileWorkbook()}>
          Recompile
        </button>
      </section>
      <div className="tax-metrics" data-guide-target="tax-reconciliation-summary">
        <MetricCard label="Accounting profit before tax" value={formatMoney(recon.accountingProfit)} />
        <MetricCard label={`Tax at ${formatPercentage(current.rate)}`} value={formatMoney(recon.expectedTax)} />
        <MetricCard label="Permanent difference tax effect" value={formatMoney(recon.permanentDifferenceEffect)} />
        <MetricCard label="Current tax payable" value={formatMoney(recon.currentTaxCharge)} />
        <MetricCard label="Deferred tax movement" value={formatMoney(recon.plDeferredTaxMovement)} />
        <MetricCard label="Total tax expense / charge" value={formatMoney(recon.actualTaxExpense)} />
        <MetricCard label="Effective tax rate" value={formatPercentage(recon.effectiveTaxRate)} />
        <MetricCard label="Review warnings" value={String(warnings)} tone={warnings > 0 ? 'review' : 'soft'} />
      </div>
      <section className="tax-panel" data-guide-target="tax-reconciliation-detail">
        <h3 className="tax-panel-title">Tax reconciliation items</h3>
        <p className={agrees ? 'tax-good' : 'tax-warn-text'}>
          {agrees
            ? '✓ Reconciliation agrees to total tax expense'
            : `Reconciliation open by ${formatMoney(recon.reconDifference)} — review the items below`}
        </p>
        <table className="tax-table">
          <thead>
            <tr>
              <th scope="col">Item</th>
              <th scope="col" className="num">
                Tax effect
              </th>
              <th scope="col">Type</th>
            </tr>
          </thead>
          <tbody>
            {recon.reconItems.map((item) => (
              <tr key={item.label}>
                <td>{item.label}</td>
                <td className="num">{formatMoney(item.amount)}</td>
                <td>{item.standard ? 'Standard' : 'Generated review item'}</td>
              </tr>
            ))}
          </tbody>
        </table>
      </section>
      <section className="tax-panel" data-guide-target="tax-reconciliation-assessed-loss">
        <h3 className="tax-panel-title">Assessed-loss DTA recognition</h3>
        <p>Recognition option: {textOf(storedOption ?? dta.recognitionOption)}</p>
        <div className="tax-metrics">
          <MetricCard label="Recognised assessed-loss DTA" value={formatMoney(dta.recognisedDta)} />
          <MetricCard label="Unrecognised assessed-loss DTA" value={formatMoney(dta.unrecognisedDta)} tone={dta.unrecognisedDta > 0 ? 'review' : 'default'} />
          <MetricCard label="Recon effect" value={formatMoney(dta.reconEffectOfUnrecognisedDta)} />
          <MetricCard label="Assessed loss carried forward" value={formatMoney(current.assessedLossCarriedForward)} />
        </div>
        <p>Preparer comment: {dta.preparerNote ? dta.preparerNote : 'No comment captured yet.'}</p>
      </section>
      {needsRecompile && <p className="tax-warn-box">Changes are waiting to be recompiled.</p>}
      <div data-guide-target="tax-reconciliation-warnings">
        <ReviewWarningsPanel warnings={reconciliationPageWarnings(compiledOutput, priorYearReview)} changeKey={JSON.stringify(currentWorkbook)} />
      </div>
    </div>
  );
}
