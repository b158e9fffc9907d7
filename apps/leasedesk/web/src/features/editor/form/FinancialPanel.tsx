// Panel C of the lease form: rate basis, rate, payments, schedule, timing and the
// terminal cash flows.
import { useEffect, useState } from 'react';
import { BoundedNumberInput, FormField, MoneyInput, ToggleCard } from '@tolvar/web/form/FormPrimitives.tsx';
import { scheduleYearCount } from '../../../lib/inputHelpers';
import type { AccountingFramework, FinancialTerms, LeaseInput, PaymentSchedule, RateSource } from '../../../records.ts';
import { describedBy, errorId, type FieldErrors } from './fieldProps';
import { currentSchedule, parseFactorText, rateBasisMissing, scheduleForKind, updateFinancial, wholeMonthsOrAbsent, withMember, type LockState, type ScheduleKind } from './leaseFormUpdates';

const rateSourceOptions: ReadonlyArray<{ value: RateSource; label: string }> = [
  { value: 'implicitCalculated', label: 'Rate implicit in the lease — calculated' },
  { value: 'implicitContract', label: 'Implicit rate stated in the contract' },
  { value: 'incrementalBorrowing', label: 'Incremental borrowing rate (IBR)' },
];

const scheduleOptions: ReadonlyArray<{ value: ScheduleKind; label: string }> = [
  { value: 'level', label: 'Level (constant)' },
  { value: 'fixedAnnualEscalation', label: 'Fixed annual escalation' },
  { value: 'knownIndexSchedule', label: 'Known index / CPI schedule' },
  { value: 'custom', label: 'Custom period amounts' },
];

export interface FinancialPanelProps {
  input: LeaseInput;
  framework: AccountingFramework;
  onChange(input: LeaseInput): void;
  lock: LockState;
  fieldErrors: FieldErrors;
  rateSource: RateSource;
  solvedImplicitRate: number | null;
}

export function FinancialPanel({ input, framework, onChange, lock, fieldErrors, rateSource, solvedImplicitRate }: FinancialPanelProps) {
  const financial = input.financial;
  const locked = lock.isDay1Locked;
  const inputClass = locked ? 'ldk-input-locked' : 'ldk-input';
  const missing = rateBasisMissing(input);
  const rateLocked = locked && !lock.rateRemediationAllowed;
  const schedule = currentSchedule(input);
  const factorCount = scheduleYearCount(input) ?? 1;
  const [factorText, setFactorText] = useState(schedule.kind === 'knownIndexSchedule' ? schedule.annualIncreasePercents.join(', ') : '');
  useEffect(() => {
    if (schedule.kind === 'knownIndexSchedule') setFactorText(schedule.annualIncreasePercents.join(', '));
    // The text follows the schedule only when the schedule kind is chosen.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [schedule.kind]);

  const change = (patch: Partial<FinancialTerms>) => {
    const next = updateFinancial(input, patch, lock);
    if (next !== input) onChange(next);
  };
  const setSchedule = (paymentSchedule: PaymentSchedule) => change({ paymentSchedule });
  const money = (id: string, label: string, key: 'balloonPayment' | 'guaranteedResidual' | 'unguaranteedResidual' | 'cashPriceOfAsset', tooltip: string) => (
    <FormField label={label} htmlFor={id} tooltip={tooltip} error={fieldErrors[id]} errorId={errorId(id)}>
      <MoneyInput
        id={id}
        className={inputClass}
        disabled={locked}
        aria-describedby={describedBy(id, fieldErrors)}
        value={financial[key] ?? 0}
        onValueChange={(amount) => change({ [key]: amount })}
      />
    </FormField>
  );

  return (
    <section className="ldk-panel flex flex-col gap-4" aria-labelledby="lease-panel-financial">
      <h2 id="lease-panel-financial" className="ldk-section-title">C · Financial elements</h2>
      <div className="grid gap-4 sm:grid-cols-2" data-guide-target="lease-payment-terms">
        <FormField
          label="Rate basis"
          htmlFor="rate-source"
          hint={missing ? 'Not recorded on this saved lease — select a basis before saving.' : undefined}
          hintId="rate-source-hint"
          error={fieldErrors['rate-source']}
          errorId={errorId('rate-source')}
          tooltip="How the discount rate for this lease is determined. Selected explicitly — Tolvar never infers the basis from the numeric rate. Locked after saving for audit integrity; a legacy lease without a recorded basis must have one selected before it can be saved again."
        >
          <select
            id="rate-source"
            data-guide-target="lease-rate-source"
            className={rateLocked ? 'ldk-input-locked' : 'ldk-input'}
            disabled={rateLocked}
            aria-describedby={describedBy('rate-source', fieldErrors, missing)}
            value={missing ? '' : rateSource}
            onChange={(event) => {
              const value = rateSourceOptions.find((option) => option.value === event.target.value)?.value;
              if (value) change({ rateSource: value });
            }}
          >
            {missing && (
              <option value="" disabled>
                Rate basis not recorded — legacy lease
              </option>
            )}
            {rateSourceOptions.map((option) => (
              <option key={option.value} value={option.value}>
                {option.label}
              </option>
            ))}
          </select>
        </FormField>

        {framework === 'ifrsSme' && rateSource !== 'implicitCalculated' && (
          <FormField
            label="Fair value of leased asset"
            htmlFor="asset-value"
            error={fieldErrors['asset-value']}
            errorId={errorId('asset-value')}
            tooltip="IFRS for SMEs Section 20.9 — a finance lease is recognised at the lower of the fair value of the leased property and the present value of the minimum lease payments. Leave at zero if not provided; no cap is applied."
          >
            <MoneyInput
              id="asset-value"
              className={inputClass}
              disabled={locked}
              value={input.contract.assetValue}
              onValueChange={(assetValue) => !locked && onChange({ ...input, contract: { ...input.contract, assetValue } })}
            />
          </FormField>
        )}

        {rateSource === 'implicitCalculated' ? (
          <div className="flex flex-col gap-4" data-guide-target="lease-implicit-fields">
            {money(
              'cash-price',
              'Cash price of underlying asset',
              'cashPriceOfAsset',
              'The price the asset would sell for in a cash sale at lease commencement, including fitted extras that form part of the leased asset (e.g. canopy, tow bar). Excludes finance charges, initiation fees, insurance products, extended warranties, and recoverable VAT. Used solely to derive the implicit rate.',
            )}
            {solvedImplicitRate !== null && (
              <FormField label="Discount rate">
                <span className="text-sm">Derived implicit rate: {solvedImplicitRate.toFixed(2)}% p.a. (effective annual rate)</span>
              </FormField>
            )}
          </div>
        ) : (
          <FormField
            label="Discount rate (% p.a.)"
            htmlFor="borrowing-rate"
            error={fieldErrors['borrowing-rate']}
            errorId={errorId('borrowing-rate')}
            tooltip={
              rateSource === 'incrementalBorrowing'
                ? 'Incremental borrowing rate — the rate the lessee would pay to borrow funds of a similar amount, term, and security as the lease, in a similar economic environment.'
                : 'The rate implicit in the lease as stated in the contract, accepted without re-derivation.'
            }
          >
            <BoundedNumberInput
              id="borrowing-rate"
              className={inputClass}
              disabled={locked}
              max={100}
              aria-describedby={describedBy('borrowing-rate', fieldErrors)}
              aria-invalid={!!fieldErrors['borrowing-rate']}
              value={financial.borrowingRatePercent}
              onValueChange={(borrowingRatePercent) => change({ borrowingRatePercent })}
            />
          </FormField>
        )}

        <FormField label="Payment amount" htmlFor="payment-amount" error={fieldErrors['payment-amount']} errorId={errorId('payment-amount')}>
          <MoneyInput
            id="payment-amount"
            className={inputClass}
            disabled={locked}
            aria-describedby={describedBy('payment-amount', fieldErrors)}
            aria-invalid={!!fieldErrors['payment-amount']}
            value={financial.paymentAmount}
            onValueChange={(paymentAmount) => change({ paymentAmount })}
          />
        </FormField>

        <FormField
          label="Payment schedule"
          htmlFor="payment-schedule"
          error={fieldErrors['payment-schedule']}
          errorId={errorId('payment-schedule')}
          tooltip="Level uses the payment amount for every period. Fixed escalation and known index expand at commencement. Custom supplies explicit period amounts (pro-rata / seasonal)."
        >
          <select
            id="payment-schedule"
            className={inputClass}
            disabled={locked}
            aria-describedby={describedBy('payment-schedule', fieldErrors)}
            value={schedule.kind}
            onChange={(event) => setSchedule(scheduleForKind(input, event.target.value as ScheduleKind))}
          >
            {scheduleOptions.map((option) => (
              <option key={option.value} value={option.value}>
                {option.label}
              </option>
            ))}
          </select>
        </FormField>

        {framework === 'ifrsSme' && (
          <ToggleCard
            label="Elect Section 20.15(b) inflation basis"
            description="Recognise each lease payment as incurred when increases in the payments compensate the lessor for expected general-inflation cost increases."
            tooltip="IFRS for SMEs Section 20.15(b) — use only where the contractual payment increases are structured in line with expected general inflation. The election is recorded for this lease at commencement."
            checked={input.smeOperatingLeaseExpenseBasis === 'asIncurredExpectedInflation'}
            disabled={locked}
            onChange={(on) => onChange({ ...input, smeOperatingLeaseExpenseBasis: on ? 'asIncurredExpectedInflation' : 'straightLine' })}
          />
        )}

        {schedule.kind === 'fixedAnnualEscalation' && (
          <FormField label="Annual escalation (%)" htmlFor="annual-escalation">
            <BoundedNumberInput
              id="annual-escalation"
              className={inputClass}
              disabled={locked}
              max={100}
              value={schedule.annualPercent}
              onValueChange={(annualPercent) => setSchedule({ kind: 'fixedAnnualEscalation', annualPercent })}
            />
          </FormField>
        )}

        {schedule.kind === 'knownIndexSchedule' && (
          <FormField
            label="Annual increase % (Y0, Y1, …)"
            htmlFor="index-factors"
            tooltip="Comma-separated year factors. Y0 is usually 0. Y1 applies from the first anniversary."
            hint={`${factorCount} factors required for this contractual term (Y0 to Y${Math.max(0, factorCount - 1)}).`}
            hintId="index-factors-hint"
          >
            <input
              id="index-factors"
              type="text"
              className={inputClass}
              disabled={locked}
              aria-describedby="index-factors-hint"
              value={factorText}
              onChange={(event) => {
                setFactorText(event.target.value);
                setSchedule({ kind: 'knownIndexSchedule', annualIncreasePercents: parseFactorText(event.target.value) });
              }}
            />
          </FormField>
        )}

        <FormField label="Payment timing" htmlFor="payment-timing">
          <select
            id="payment-timing"
            className={inputClass}
            disabled={locked}
            value={financial.paymentFrequency}
            onChange={(event) => change({ paymentFrequency: event.target.value === 'advance' ? 'advance' : 'arrears' })}
          >
            <option value="arrears">In arrears</option>
            <option value="advance">In advance</option>
          </select>
        </FormField>
        <FormField label="Payment interval" htmlFor="payment-interval">
          <select
            id="payment-interval"
            className={inputClass}
            disabled={locked}
            value={financial.paymentInterval}
            onChange={(event) => change({ paymentInterval: event.target.value as FinancialTerms['paymentInterval'] })}
          >
            <option value="monthly">Monthly</option>
            <option value="quarterly">Quarterly</option>
            <option value="annually">Annually</option>
          </select>
        </FormField>
      </div>

      {schedule.kind === 'custom' && (
        <CustomEntries input={input} locked={locked} inputClass={inputClass} onSchedule={setSchedule} />
      )}

      <div id="terminal-cash-flows" tabIndex={-1} className="flex flex-col gap-3">
        {fieldErrors['terminal-cash-flows'] && (
          <p role="alert" id={errorId('terminal-cash-flows')} className="ldk-callout-error-sm">
            {fieldErrors['terminal-cash-flows']}
          </p>
        )}
        <h3 className="ldk-label">Terminal contractual cash flows</h3>
        <p className="text-xs text-gray-500 dark:text-slate-400">
          Optional. Balloon payments and guaranteed residual values are included once in the final contractual payment and in the lease liability.
        </p>
        <div className="grid gap-4 sm:grid-cols-2">
          {money('balloon-payment', 'Balloon payment', 'balloonPayment', 'A lump-sum payment due at the end of the lease term, in addition to regular payments. Common in vehicle and equipment finance.')}
          {money('guaranteed-residual', 'Guaranteed residual value', 'guaranteedResidual', 'The amount the lessee guarantees the asset will be worth at lease end. Included in the lease liability calculation.')}
        </div>
        {rateSource === 'implicitCalculated' && (
          <div className="flex flex-col gap-3">
            <h4 className="ldk-label">Calculated implicit-rate inputs</h4>
            <p className="text-xs text-gray-500 dark:text-slate-400">
              These values support the implicit-rate derivation. Unguaranteed residual value is excluded from the lessee liability.
            </p>
            <div className="grid gap-4 sm:grid-cols-2">
              {money('unguaranteed-residual', 'Unguaranteed residual value', 'unguaranteedResidual', 'Used only to derive the implicit rate — it does not form part of the lease liability.')}
              <FormField
                label="Deferred period (months)"
                htmlFor="deferred-period"
                error={fieldErrors['deferred-period']}
                errorId={errorId('deferred-period')}
                tooltip="Number of months from lease commencement to the first payment. Leave blank or zero for standard timing."
              >
                <input
                  id="deferred-period"
                  type="number"
                  min={0}
                  step={1}
                  className={inputClass}
                  disabled={locked}
                  value={financial.deferredPeriodMonths ?? ''}
                  onChange={(event) => {
                    if (locked) return;
                    onChange({ ...input, financial: withMember(financial, 'deferredPeriodMonths', wholeMonthsOrAbsent(event.target.value)) });
                  }}
                />
              </FormField>
            </div>
          </div>
        )}
      </div>

      {rateSource === 'incrementalBorrowing' && (
        <div data-guide-target="lease-ibr-fields">
          <FormField
            label="IBR justification"
            htmlFor="ibr-justification"
            hint="Required. Minimum 20 characters."
            hintId="ibr-justification-hint"
            error={fieldErrors['ibr-justification']}
            errorId={errorId('ibr-justification')}
          >
            <textarea
              id="ibr-justification"
              rows={4}
              className={rateLocked ? 'ldk-input-locked' : 'ldk-input'}
              disabled={rateLocked}
              placeholder="Describe the build-up: risk-free benchmark rate, credit spread, adjustments for term and security, and any reference to comparable recent borrowings."
              aria-describedby={describedBy('ibr-justification', fieldErrors, true)}
              value={financial.ibrJustification ?? ''}
              onChange={(event) => change({ ibrJustification: event.target.value })}
            />
          </FormField>
        </div>
      )}
    </section>
  );
}

function CustomEntries({
  input,
  locked,
  inputClass,
  onSchedule,
}: {
  input: LeaseInput;
  locked: boolean;
  inputClass: string;
  onSchedule(schedule: PaymentSchedule): void;
}) {
  const schedule = currentSchedule(input);
  if (schedule.kind !== 'custom') return null;
  const entries = schedule.entries;
  const set = (next: typeof entries) => onSchedule({ kind: 'custom', entries: next });
  return (
    <div className="flex flex-col gap-2">
      <p className="text-xs text-gray-500 dark:text-slate-400">
        Enter 1-based payment periods and amounts. Omitted periods pay R0 (seasonal patterns). Optional payment dates are for the audit trail only.
      </p>
      {entries.map((entry, index) => (
        <div key={index} className="flex items-center gap-2">
          <input
            type="number"
            min={0}
            step={1}
            aria-label={`Custom period ${index + 1}`}
            className={inputClass}
            disabled={locked}
            value={entry.period}
            onChange={(event) => {
              const value = Number(event.target.value);
              const period = Number.isFinite(value) ? Math.max(0, Math.floor(value)) : 0;
              set(entries.map((e, i) => (i === index ? { ...e, period } : e)));
            }}
          />
          <MoneyInput
            aria-label={`Custom amount ${index + 1}`}
            className={inputClass}
            disabled={locked}
            value={entry.amount}
            onValueChange={(amount) => set(entries.map((e, i) => (i === index ? { ...e, amount } : e)))}
          />
          <button type="button" className="ldk-btn-ghost" disabled={locked || entries.length <= 1} onClick={() => set(entries.filter((_, i) => i !== index))}>
            Remove
          </button>
        </div>
      ))}
      <button
        type="button"
        className="ldk-btn-secondary self-start"
        disabled={locked}
        onClick={() => set([...entries, { period: (entries.at(-1)?.period ?? 0) + 1, amount: input.financial.paymentAmount }])}
      >
        Add period
      </button>
    </div>
  );
}
