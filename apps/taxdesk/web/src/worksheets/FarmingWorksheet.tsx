// The First Schedule paragraph 12 limit on capital development: the limited
// deduction allowed against farming income and the balance carried forward.
import type { FarmingLimitInputs } from '../engine/workbook.ts';
import type { PatchOf } from '../lib/mergeWorkbookPatch.ts';
import { MetricCard } from '../components/MetricCard.tsx';
import { AmountInput } from '../components/AmountInput.tsx';
import { formatMoney } from '../engine/moneyText.ts';
import { useTaxWorkbook } from '../providers/TaxWorkbookProvider.tsx';
import { GeneratedLinesTable } from './GeneratedLinesTable.tsx';
import { PendingRecompileNote, RecompileButton } from './RecompileBar.tsx';

export const FARMING_INPUT_FIELDS = [
  { field: 'farmingIncome', label: 'Farming income/revenue' },
  { field: 'farmingOperatingExpenses', label: 'Farming operating expenses' },
  { field: 'otherFarmingDeductionsBeforeLimitedCapitalDevelopment', label: 'Other farming deductions before limited capital development' },
  { field: 'unlimitedCapitalDevelopmentDeductions', label: 'Unlimited capital development deductions' },
  { field: 'currentYearLimitedCapitalDevelopmentIncurred', label: 'Current year limited capital development incurred' },
  { field: 'broughtForwardQualifyingBalance', label: 'Brought forward qualifying balance' },
] as const;

export function FarmingWorksheet() {
  const { currentWorkbook, compiledOutput, updateWorkbook } = useTaxWorkbook();
  const stored = currentWorkbook.currentTax.capitalDevelopment.farmingLimit;
  const farming = compiledOutput.currentTax.capitalDevelopment.farmingLimit;
  const write = (change: PatchOf<FarmingLimitInputs>) => updateWorkbook({ currentTax: { capitalDevelopment: { farmingLimit: change } } });
  return (
    <div className="tax-worksheet">
      <section className="tax-panel" data-guide-target="tax-farming-workpaper-content">
        <RecompileButton />
        <div className="tax-fields">
          {FARMING_INPUT_FIELDS.map(({ field, label }) => (
            <label key={field} className="tax-field">
              <span>{label}</span>
              <AmountInput value={stored[field]} ariaLabel={label} onCommit={(value) => write({ [field]: value })} />
            </label>
          ))}
        </div>
        <label className="tax-check">
          <input type="checkbox" checked={stored.useAllowedDeduction === true} onChange={(event) => write({ useAllowedDeduction: event.target.checked })} />
          <span>
            Use allowed deduction in tax calculation
            <span className="tax-muted tax-small"> When enabled, the allowed limited capital development deduction feeds the linked capital development line in the current tax computation.</span>
          </span>
        </label>
      </section>
      <section className="tax-metrics" aria-label="Farming results">
        <MetricCard label="Farming taxable income before limited capital development" value={formatMoney(farming.farmingTaxableIncomeBeforeLimitedCapitalDevelopment)} />
        <MetricCard label="Limited capital development available" value={formatMoney(farming.availableLimitedCapitalDevelopment)} />
        <MetricCard label="Allowed deduction" value={formatMoney(farming.allowedLimitedCapitalDevelopmentDeduction)} />
        <MetricCard label="Qualifying balance carried forward" value={formatMoney(farming.capitalDevelopmentQualifyingBalanceCarriedForward)} />
      </section>
      {farming.generatedLines.length > 0 && (
        <section className="tax-panel" aria-label="Generated current tax line">
          <h4 className="tax-panel-title">Generated current tax line</h4>
          <p className="tax-muted">This line is owned by the farming worksheet and feeds the current tax computation — you do not add it manually in the temporary differences table.</p>
          <GeneratedLinesTable lines={farming.generatedLines} />
        </section>
      )}
      <PendingRecompileNote />
    </div>
  );
}
