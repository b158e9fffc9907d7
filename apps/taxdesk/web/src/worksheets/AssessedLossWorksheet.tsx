// Section 20 set-off of the assessed loss, and the decision whether to recognise a
// deferred tax asset on what is carried forward. The figures come from the compiled
// output; the worksheet only writes inputs.
import { UNRECOGNISED_DTA_LABEL } from '../engine/reconciliation.ts';
import type { AssessedLossDtaSettings } from '../engine/workbook.ts';
import type { PatchOf } from '../lib/mergeWorkbookPatch.ts';
import { MetricCard } from '../components/MetricCard.tsx';
import { ReviewWarningsPanel } from '../components/ReviewWarningsPanel.tsx';
import { AmountInput } from '../components/AmountInput.tsx';
import { formatMoney } from '../engine/moneyText.ts';
import { useTaxWorkbook } from '../providers/TaxWorkbookProvider.tsx';
import { PendingRecompileNote, RecompileButton } from './RecompileBar.tsx';

export const RECOGNITION_OPTIONS = [
  { value: 'review_required', label: 'Review required' },
  { value: 'none', label: 'Do not recognise DTA' },
  { value: 'partial', label: 'Recognise partial DTA' },
  { value: 'full', label: 'Recognise full DTA' },
] as const;

/** A stored optional rate: a number above 0, else null. */
export function optionalRate(value: number): number | null {
  return Number.isFinite(value) && value !== 0 ? value : null;
}

export function AssessedLossWorksheet() {
  const { currentWorkbook, compiledOutput, updateWorkbook } = useTaxWorkbook();
  const current = compiledOutput.currentTax;
  const dta = current.assessedLossDeferredTax;
  const settings = currentWorkbook.currentTax.assessedLossDeferredTax;
  const option = RECOGNITION_OPTIONS.some((o) => o.value === settings.recognitionOption) ? settings.recognitionOption : 'review_required';
  const storedRecognised = settings.recognisedAssessedLossAmount;
  const openingRate = settings.openingTaxRate ?? 0;
  const rateText = String(currentWorkbook.taxRate ?? '');
  const writeSettings = (change: PatchOf<AssessedLossDtaSettings>) => updateWorkbook({ currentTax: { assessedLossDeferredTax: change } });

  const unrecognisedItem = compiledOutput.reconciliation.reconItems.find((item) => item.label === UNRECOGNISED_DTA_LABEL);
  const warnings = [
    ...(dta.reviewNotes ?? []),
    dta.validationMessage,
    unrecognisedItem ? `${unrecognisedItem.label}: ${formatMoney(unrecognisedItem.disclosureAmount ?? unrecognisedItem.amount)}` : '',
  ].filter((text): text is string => typeof text === 'string' && text !== '');
  const changeKey = JSON.stringify([currentWorkbook.currentTax.assessedLossBroughtForward, currentWorkbook.currentTax.assessedLossDeferredTax, currentWorkbook.taxRate]);

  return (
    <div className="tax-worksheet">
      <section className="tax-panel" data-guide-target="tax-assessed-loss-calculation">
        <RecompileButton />
        <p className="tax-warn-box">
          Non-recognition of an assessed-loss DTA does not remove the assessed loss from the current tax calculation. It affects deferred tax recognition and the tax reconciliation/disclosure presentation.
        </p>
        <div className="tax-fields">
          <label className="tax-field">
            <span>Opening assessed loss / balance brought forward</span>
            <AmountInput
              value={currentWorkbook.currentTax.assessedLossBroughtForward}
              ariaLabel="Opening assessed loss / balance brought forward"
              onCommit={(value) => updateWorkbook({ currentTax: { assessedLossBroughtForward: value } })}
            />
          </label>
          <MetricCard label="Taxable income before assessed loss" value={formatMoney(current.taxableIncomeBeforeLoss)} />
        </div>
      </section>
      <section className="tax-metrics" data-guide-target="tax-assessed-loss-results" aria-label="Assessed loss results">
        <MetricCard label="Section 20 limit" value={formatMoney(current.assessedLossLimit)} />
        <MetricCard label="80% threshold" value={formatMoney(current.assessedLossEightyPercentThreshold)} tone="soft" />
        <MetricCard label="Fixed threshold" value={formatMoney(current.assessedLossFixedThreshold)} tone="soft" />
        <MetricCard label="Allowed utilisation" value={formatMoney(current.assessedLossUtilised)} />
        <MetricCard label="Taxable income after assessed loss" value={formatMoney(current.taxableIncomeAfterLoss)} />
        <MetricCard label="Current tax payable" value={formatMoney(current.currentTax)} />
        <MetricCard label="Current year assessed loss created" value={formatMoney(current.currentYearAssessedLoss)} />
        <MetricCard label="Assessed loss carried forward" value={formatMoney(current.assessedLossCarriedForward)} />
      </section>
      <section className="tax-panel" data-guide-target="tax-assessed-loss-opening">
        <p className="tax-eyebrow">Opening position</p>
        <h4 className="tax-panel-title">Opening / prior-year assessed-loss DTA position</h4>
        <p className="tax-muted">
          Capture the prior-year assessed-loss deferred tax position so the year-on-year movement is measured correctly. Enter the opening assessed-loss amounts; the deferred tax is grossed up at the opening tax rate, which defaults to the current workbook rate when left blank.
        </p>
        <div className="tax-fields">
          <label className="tax-field">
            <span>Opening recognised assessed loss</span>
            <AmountInput value={settings.openingRecognisedAssessedLossAmount} ariaLabel="Opening recognised assessed loss" onCommit={(value) => writeSettings({ openingRecognisedAssessedLossAmount: value })} />
          </label>
          <label className="tax-field">
            <span>Opening unrecognised assessed loss</span>
            <AmountInput value={settings.openingUnrecognisedAssessedLossAmount} ariaLabel="Opening unrecognised assessed loss" onCommit={(value) => writeSettings({ openingUnrecognisedAssessedLossAmount: value })} />
          </label>
          <label className="tax-field">
            <span>Opening tax rate (%) — optional</span>
            <AmountInput
              value={Number.isFinite(openingRate) ? openingRate : 0}
              blankZero
              placeholder={`Defaults to ${rateText}%`}
              ariaLabel="Opening tax rate (%) — optional"
              percent
              onCommit={(value) => writeSettings({ openingTaxRate: optionalRate(value) })}
            />
          </label>
        </div>
        <div className="tax-metrics">
          <MetricCard label="Opening recognised DTA" value={formatMoney(dta.openingRecognisedDta)} />
          <MetricCard label="Opening unrecognised DTA" value={formatMoney(dta.openingUnrecognisedDta)} />
          <MetricCard label="Recon effect of unrecognised DTA" value={formatMoney(dta.reconEffectOfUnrecognisedDta)} />
        </div>
      </section>
      <section className="tax-panel" data-guide-target="tax-assessed-loss-recognition">
        <p className="tax-eyebrow">Deferred tax decision</p>
        <h4 className="tax-panel-title">Assessed loss deferred tax recognition</h4>
        <p className="tax-muted">
          The assessed loss carried forward exists for tax purposes regardless of this decision. Recognition here only controls the deferred tax asset and related reconciliation disclosure.
        </p>
        <div className="tax-fields">
          <label className="tax-field">
            <span>Recognition option</span>
            <select
              value={option}
              onChange={(event) => {
                const next = event.target.value;
                if (next === 'partial' && Math.abs(storedRecognised) <= 0.005) {
                  writeSettings({ recognitionOption: next, recognisedAssessedLossAmount: Math.max(0, current.assessedLossCarriedForward) });
                } else {
                  writeSettings({ recognitionOption: next });
                }
              }}
            >
              {RECOGNITION_OPTIONS.map((entry) => (
                <option key={entry.value} value={entry.value}>
                  {entry.label}
                </option>
              ))}
            </select>
          </label>
          <label className="tax-field">
            <span>Recognised assessed loss amount</span>
            <AmountInput
              value={option === 'full' ? dta.recognisedAssessedLossAmount : storedRecognised}
              disabled={option !== 'partial'}
              ariaLabel="Recognised assessed loss amount"
              onCommit={(value) => writeSettings({ recognisedAssessedLossAmount: value })}
            />
            {option === 'full' && <span className="tax-muted tax-small">Full recognition uses the potential assessed-loss amount from the engine.</span>}
            {(option === 'none' || option === 'review_required') && <span className="tax-muted tax-small">Amount applies when partial recognition is selected.</span>}
          </label>
        </div>
        <div className="tax-metrics">
          <MetricCard label="Potential DTA on closing assessed loss" value={formatMoney(dta.potentialDta ?? 0)} />
          <MetricCard label="Recognised DTA amount" value={formatMoney(dta.recognisedDta)} />
          <MetricCard label="Unrecognised DTA amount" value={formatMoney(dta.unrecognisedDta)} tone="review" />
          <MetricCard label="Recognised assessed loss" value={formatMoney(dta.recognisedAssessedLossAmount)} />
          <MetricCard label="Unrecognised assessed loss" value={formatMoney(dta.unrecognisedAssessedLossAmount)} />
          <MetricCard label="Recon effect of unrecognised DTA" value={formatMoney(dta.reconEffectOfUnrecognisedDta)} />
        </div>
        <label className="tax-field tax-field-wide">
          <span>Reason/comment for non-recognition or partial recognition</span>
          <textarea
            rows={3}
            placeholder="Document the preparer's conclusion on probable future taxable profits."
            value={typeof settings.preparerNote === 'string' ? settings.preparerNote : ''}
            onChange={(event) => writeSettings({ preparerNote: event.target.value })}
          />
        </label>
      </section>
      <PendingRecompileNote />
      <ReviewWarningsPanel warnings={warnings} changeKey={changeKey} />
    </div>
  );
}
