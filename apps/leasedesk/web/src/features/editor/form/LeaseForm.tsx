// The input side of the lease editor: contract, accounting parameters, financial
// elements and initial measurement of one lease input owned by the page.
import { LiveDateInput } from '@tolvar/web/LiveDateInput.tsx';
import { useEffect } from 'react';
import { FormField, LimitedTextInput, ModeSwitch, MoneyInput, ToggleCard, BoundedNumberInput } from '@tolvar/web/form/FormPrimitives.tsx';
import { leaseTermMonths, termRoundTripsExactly } from '../../../lib/dateTerms.ts';
import { frameworkLabel } from '../../../lib/leaseDefaults.ts';
import { SeparateLeaseNotice } from '../ModificationDialog';
import type { AccountingFramework, LeaseInput, RateSource } from '../../../records.ts';
import { FinancialPanel } from './FinancialPanel';
import { describedBy, errorId, type FieldErrors } from './fieldProps';
import {
  changeStartDate,
  changeTermText,
  rateBasisMissing,
  setOwnership,
  switchToTerm,
  updateContract,
  updateTopLevel,
  wholeMonthsOrAbsent,
  withMember,
  type LockState,
  type PeriodEntryMode,
} from './leaseFormUpdates';

export interface LeaseFormProps {
  input: LeaseInput;
  framework: AccountingFramework;
  onChange(input: LeaseInput): void;
  periodEntryMode?: PeriodEntryMode;
  termMonthsValue?: string;
  onPeriodEntryModeChange?(mode: PeriodEntryMode): void;
  onTermMonthsValueChange?(text: string): void;
  fieldErrors?: FieldErrors;
  allowLegacyRateRemediation?: boolean;
  isDay1Locked?: boolean;
  rateSource: RateSource;
  solvedImplicitRate?: number | null;
}

const noop = () => {};

export function LeaseForm({
  input,
  framework,
  onChange,
  periodEntryMode = 'endDate',
  termMonthsValue = '',
  onPeriodEntryModeChange = noop,
  onTermMonthsValueChange = noop,
  fieldErrors = {},
  allowLegacyRateRemediation = false,
  isDay1Locked = false,
  rateSource,
  solvedImplicitRate = null,
}: LeaseFormProps) {
  const lock: LockState = { isDay1Locked, rateRemediationAllowed: allowLegacyRateRemediation || rateBasisMissing(input) };
  const contract = input.contract;
  const termMonths = leaseTermMonths(contract.startDate, contract.contractEndDate);
  const irregular = isDay1Locked && !termRoundTripsExactly(contract.startDate, contract.contractEndDate);
  const inputClass = isDay1Locked ? 'ldk-input-locked' : 'ldk-input';
  const exemptions = input.ifrs16Exemptions ?? {};
  const shortTerm = exemptions.shortTermExemption ?? exemptions.shortTerm ?? false;
  const lowValue = exemptions.lowValueExemption ?? exemptions.lowValue ?? false;
  const ownership = contract.ownershipTransfer === true;
  const sme = input.smeTest ?? { transfersOwnership: true, bargainPurchaseOption: false, leaseTermPercentOfLife: 0, pvPercentOfFairValue: 0 };

  const setExemptions = (next: { shortTerm: boolean; lowValue: boolean }) => {
    const { shortTermExemption: _s, lowValueExemption: _l, ...rest } = exemptions;
    onChange({ ...input, ifrs16Exemptions: { ...rest, shortTerm: next.shortTerm, lowValue: next.lowValue } });
  };

  // Corrections that follow the inputs they depend on.
  useEffect(() => {
    if (!isDay1Locked && termMonths !== null && termMonths > 12 && shortTerm) setExemptions({ shortTerm: false, lowValue });
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [isDay1Locked, termMonths, shortTerm]);
  useEffect(() => {
    if (!isDay1Locked && framework === 'fullIfrs' && input.smeOperatingLeaseExpenseBasis !== 'straightLine') {
      onChange({ ...input, smeOperatingLeaseExpenseBasis: 'straightLine' });
    }
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [isDay1Locked, framework, input.smeOperatingLeaseExpenseBasis]);

  const changeMode = (mode: PeriodEntryMode) => {
    if (mode === periodEntryMode) return;
    if (mode === 'term') {
      const switched = switchToTerm(input, lock);
      onTermMonthsValueChange(switched.termText);
      if (switched.input !== input) onChange(switched.input);
    }
    onPeriodEntryModeChange(mode);
  };
  const contractChange = (patch: Partial<LeaseInput['contract']>) => {
    const next = updateContract(input, patch, lock);
    if (next !== input) onChange(next);
  };
  const topLevel = (patch: Partial<LeaseInput>) => {
    const next = updateTopLevel(input, patch, lock);
    if (next !== input) onChange(next);
  };

  const modeHint = irregular
    ? 'This saved lease has an irregular stored period. Manual end-date mode preserves its dates without rewriting them.'
    : isDay1Locked
      ? 'Saved Day 1 dates remain unchanged. This control only changes how the stored period is displayed.'
      : 'Use a whole-month term for standard leases, or enter the end date for an unusual contract.';
  const termHint = termMonthsValue.trim() !== '' && !contract.startDate
    ? 'Choose the start date to calculate the contract end date.'
    : 'Enter a whole positive number of months.';
  const usefulLifeHint = ownership && !contract.usefulLifeMonths ? 'Required when ownership transfers to the lessee.' : undefined;

  return (
    <div className="flex flex-col gap-4" data-testid="lease-form">
      {isDay1Locked && (
        <p className="ldk-callout-info">
          Day 1 terms are locked for audit integrity. Use modifications for post-commencement changes. Separate-lease additions (IFRS 16.44)
          require a new standalone lease — not a modification to this contract.
        </p>
      )}

      <section className="ldk-panel flex flex-col gap-4" aria-labelledby="lease-panel-contract">
        <h2 id="lease-panel-contract" className="ldk-section-title">A · Contract info</h2>
        <FormField label="Set lease period by" hint={modeHint} hintId="lease-period-entry-mode-hint">
          <ModeSwitch
            id="lease-period-entry-mode"
            ariaLabel="Set lease period by"
            value={periodEntryMode}
            offValue="term"
            onValue="endDate"
            offLabel="Term in months"
            onLabel="Contract end date"
            disabled={irregular}
            onChange={changeMode}
          />
        </FormField>
        <div className="grid gap-4 sm:grid-cols-2" data-guide-target="lease-contract-period">
          <FormField
            label="Lease number"
            htmlFor="lease-number"
            error={fieldErrors['lease-number']}
            errorId={errorId('lease-number')}
            tooltip="IFRS 16.44 — a separate-lease addition (additional underlying asset at stand-alone price) is recorded as a new lease number, not as a modification to an existing lease."
          >
            <LimitedTextInput
              id="lease-number"
              className="ldk-input"
              maxLength={100}
              placeholder="LSE-2024-001"
              aria-describedby={describedBy('lease-number', fieldErrors)}
              aria-invalid={!!fieldErrors['lease-number']}
              value={contract.leaseNumber}
              onValueChange={(leaseNumber) => contractChange({ leaseNumber })}
            />
          </FormField>
          <FormField label="Provider / lessor" htmlFor="provider" error={fieldErrors.provider} errorId={errorId('provider')}>
            <LimitedTextInput
              id="provider"
              className="ldk-input"
              maxLength={300}
              aria-describedby={describedBy('provider', fieldErrors)}
              aria-invalid={!!fieldErrors.provider}
              value={contract.provider}
              onValueChange={(provider) => contractChange({ provider })}
            />
          </FormField>
          <FormField label="Start date" htmlFor="start-date" error={fieldErrors['start-date']} errorId={errorId('start-date')}>
            <LiveDateInput
              id="start-date"
              className={inputClass}
              disabled={isDay1Locked}
              aria-describedby={describedBy('start-date', fieldErrors)}
              aria-invalid={!!fieldErrors['start-date']}
              value={contract.startDate}
              onValueChange={(startDate) => {
                const next = changeStartDate(input, startDate, periodEntryMode, termMonthsValue, lock);
                if (next !== input) onChange(next);
              }}
            />
          </FormField>
          {periodEntryMode === 'term' ? (
            <>
              <FormField
                label="Lease term (months)"
                htmlFor="lease-term-months"
                hint={termHint}
                hintId="lease-term-months-hint"
                error={fieldErrors['lease-term-months']}
                errorId={errorId('lease-term-months')}
              >
                <input
                  id="lease-term-months"
                  type="text"
                  inputMode="numeric"
                  placeholder="12"
                  className={inputClass}
                  disabled={isDay1Locked}
                  aria-describedby={describedBy('lease-term-months', fieldErrors, true)}
                  aria-invalid={!!fieldErrors['lease-term-months']}
                  value={termMonthsValue}
                  onChange={(event) => {
                    const text = event.target.value;
                    onTermMonthsValueChange(text);
                    const next = changeTermText(input, text, lock);
                    if (next !== input) onChange(next);
                  }}
                />
              </FormField>
              <FormField
                label="Contract end date"
                htmlFor="contract-end-date"
                hint="Calculated from the start date and lease term."
                hintId="contract-end-date-hint"
                error={fieldErrors['contract-end-date']}
                errorId={errorId('contract-end-date')}
              >
                <LiveDateInput
                  id="contract-end-date"
                  className="ldk-input-readonly"
                  readOnly
                  aria-describedby={describedBy('contract-end-date', fieldErrors, true)}
                  value={contract.contractEndDate}
                  onValueChange={noop}
                />
              </FormField>
            </>
          ) : (
            <FormField
              label="Contract end date"
              htmlFor="contract-end-date"
              hint="Use this method when the contract does not fit a simple whole-month term."
              hintId="contract-end-date-hint"
              error={fieldErrors['contract-end-date']}
              errorId={errorId('contract-end-date')}
            >
              <LiveDateInput
                id="contract-end-date"
                className={inputClass}
                disabled={isDay1Locked}
                aria-describedby={describedBy('contract-end-date', fieldErrors, true)}
                aria-invalid={!!fieldErrors['contract-end-date']}
                value={contract.contractEndDate}
                onValueChange={(contractEndDate) => contractChange({ contractEndDate })}
              />
            </FormField>
          )}
          <FormField label="Lease term" hint="Derived using the current Lease engine date convention.">
            <span className="text-sm font-semibold" aria-live="polite" data-testid="lease-term-display">
              {termMonths === null ? '—' : `${termMonths} months`}
            </span>
          </FormField>
          <FormField
            label="Ownership transfers to lessee"
            tooltip="IFRS 16.32 / IFRS for SMEs 20.12 — tick when ownership of the underlying asset transfers to the lessee by the end of the lease, or a purchase option is reasonably certain to be exercised. The right-of-use asset is then depreciated over the asset's useful life instead of the lease term, so the useful life below becomes required."
          >
            <label className="flex items-center gap-2 text-sm">
              <input
                id="ownership-transfer"
                type="checkbox"
                checked={ownership}
                disabled={isDay1Locked}
                onChange={(event) => onChange(setOwnership(input, event.target.checked))}
              />
              {ownership ? 'Yes — depreciate over useful life' : 'No / not expected'}
            </label>
          </FormField>
          <FormField
            label="Useful life of asset (months)"
            htmlFor="useful-life"
            hint={usefulLifeHint}
            hintId="useful-life-hint"
            error={fieldErrors['useful-life']}
            errorId={errorId('useful-life')}
            tooltip="Economic useful life of the underlying asset. With an ownership transfer the right-of-use asset depreciates over this life (even past the lease term); without one it depreciates over the shorter of this life and the lease term. Leave blank to depreciate over the lease term."
          >
            <input
              id="useful-life"
              type="number"
              min={1}
              step={1}
              className={inputClass}
              disabled={isDay1Locked}
              aria-describedby={describedBy('useful-life', fieldErrors, !!usefulLifeHint)}
              aria-invalid={!!fieldErrors['useful-life']}
              value={contract.usefulLifeMonths ?? ''}
              onChange={(event) => {
                if (isDay1Locked) return;
                onChange({ ...input, contract: withMember(contract, 'usefulLifeMonths', wholeMonthsOrAbsent(event.target.value)) });
              }}
            />
          </FormField>
        </div>
        {!isDay1Locked && <SeparateLeaseNotice />}
      </section>

      <section className="ldk-panel flex flex-col gap-4" aria-labelledby="lease-panel-accounting">
        <h2 id="lease-panel-accounting" className="ldk-section-title">B · Accounting parameters</h2>
        <div className="flex flex-wrap items-center gap-2 text-sm">
          <span className="ldk-label">Entity standard</span>
          <span className="ldk-badge" data-guide-target="lease-framework-badge">{frameworkLabel(framework)}</span>
          <span className="text-xs text-gray-500 dark:text-slate-400">Set at entity level — change via the register entity selector.</span>
        </div>
        {framework === 'fullIfrs' ? (
          <div className="grid gap-3 sm:grid-cols-2">
            <div id="short-term-exemption" tabIndex={-1}>
              <ToggleCard
                label="Elect short-term exemption"
                description="Lease term ≤ 12 months — expense on a straight-line basis instead of capitalising."
                tooltip="IFRS 16.5 — A lessee may elect not to apply the recognition requirements to short-term leases (lease term of 12 months or less). Payments are recognised as an expense on a straight-line basis over the lease term. The election is made by class of underlying asset."
                checked={shortTerm}
                disabled={isDay1Locked || (termMonths !== null && termMonths > 12)}
                onChange={(on) => setExemptions({ shortTerm: on, lowValue })}
              />
            </div>
            <ToggleCard
              label="Elect low-value exemption"
              description="Low-value underlying asset — expense on a straight-line basis instead of capitalising."
              tooltip="IFRS 16.5 — A lessee may elect not to apply the recognition requirements to leases for which the underlying asset is of low value (IFRS 16 Basis for Conclusions paragraph BC100 suggests approximately USD 5,000 when new). Payments are recognised as an expense on a straight-line basis."
              checked={lowValue}
              disabled={isDay1Locked}
              onChange={(on) => setExemptions({ shortTerm, lowValue: on })}
            />
          </div>
        ) : (
          <div id="sme-classification" tabIndex={-1} className="grid gap-3 sm:grid-cols-2" data-guide-target="lease-sme-test">
            <ToggleCard
              label="Transfer of ownership"
              description="Ownership transfers at end of lease term."
              checked={sme.transfersOwnership}
              disabled={isDay1Locked}
              onChange={(on) => onChange(setOwnership(input, on))}
            />
            <ToggleCard
              label="Bargain purchase option"
              description="Bargain purchase option likely exercised."
              checked={sme.bargainPurchaseOption}
              disabled={isDay1Locked}
              onChange={(on) => onChange({ ...input, smeTest: { ...sme, bargainPurchaseOption: on } })}
            />
            <FormField label="Term % of economic life" htmlFor="sme-term-percent">
              <BoundedNumberInput
                id="sme-term-percent"
                className={inputClass}
                max={100}
                disabled={isDay1Locked}
                value={sme.leaseTermPercentOfLife}
                onValueChange={(leaseTermPercentOfLife) => onChange({ ...input, smeTest: { ...sme, leaseTermPercentOfLife } })}
              />
            </FormField>
            <FormField label="PV % of fair value" htmlFor="sme-pv-percent">
              <BoundedNumberInput
                id="sme-pv-percent"
                className={inputClass}
                max={100}
                disabled={isDay1Locked}
                value={sme.pvPercentOfFairValue}
                onValueChange={(pvPercentOfFairValue) => onChange({ ...input, smeTest: { ...sme, pvPercentOfFairValue } })}
              />
            </FormField>
          </div>
        )}
      </section>

      <FinancialPanel
        input={input}
        framework={framework}
        onChange={onChange}
        lock={lock}
        fieldErrors={fieldErrors}
        rateSource={rateSource}
        solvedImplicitRate={solvedImplicitRate}
      />

      <section id="initial-measurement" tabIndex={-1} className="ldk-panel flex flex-col gap-4" aria-labelledby="lease-panel-measurement">
        <h2 id="lease-panel-measurement" className="ldk-section-title">D · Initial measurement (IFRS 16.24)</h2>
        {fieldErrors['initial-measurement'] && (
          <p role="alert" id={errorId('initial-measurement')} className="ldk-callout-error-sm">
            {fieldErrors['initial-measurement']}
          </p>
        )}
        <p className="text-xs text-gray-500 dark:text-slate-400">
          Adjustments to the right-of-use asset at commencement. The lease liability is measured separately at the present value of unpaid lease payments.
        </p>
        <div className="grid gap-4 sm:grid-cols-2">
          {(
            [
              ['prepaymentsAtCommencement', 'Prepayments at commencement', 'IFRS 16.24(a) — lease payments made at or before commencement, added to the ROU asset cost.'],
              ['initialDirectCosts', 'Initial direct costs', 'IFRS 16.24(c) — incremental costs of obtaining the lease, capitalised into the ROU asset.'],
              ['leaseIncentiveReceived', 'Lease incentive received', 'IFRS 16.24(b) — incentives from the lessor, deducted from the ROU asset cost.'],
              ['restorationCostEstimate', 'Restoration cost estimate', 'IFRS 16.24(d) — estimated dismantling or restoration costs, included in the ROU asset cost.'],
            ] as const
          ).map(([key, label, tooltip]) => (
            <FormField key={key} label={label} htmlFor={`measurement-${key}`} tooltip={tooltip}>
              <MoneyInput
                id={`measurement-${key}`}
                className={inputClass}
                disabled={isDay1Locked}
                value={input[key] ?? 0}
                onValueChange={(amount) => topLevel({ [key]: amount })}
              />
            </FormField>
          ))}
        </div>
      </section>
    </div>
  );
}
