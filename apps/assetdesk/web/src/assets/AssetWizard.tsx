// The full-screen add and edit wizards. Every save goes through the register store;
// a change of useful life or residual is a change in estimate and asks its IAS 8
// reason first, and a leasehold improvement passes the Section 11(g) attestation.
import { useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { LiveDateInput } from '@tolvar/web/LiveDateInput.tsx';
import { TypedNumberField } from '../components/TypedNumberField.tsx';
import { useDialogFocus } from '@tolvar/web/dialog/dialogFocus.ts';
import { useEscape } from '@tolvar/web/dialog/useEscape.ts';
import { DiscardConfirm } from '../components/DiscardConfirm.tsx';
import { useAssetActions, useAssetState } from '../store/AssetProvider.tsx';
import { yearEndMonthOf } from '../store/assetActions.ts';
import { financialYearWindow, localToday } from '../model/calendar.ts';
import { classDefinition, depreciates, LAND, LEASEHOLD_IMPROVEMENTS, manualAssetClasses, OTHER_PPE, defaultWriteOffPeriod } from '../model/assetClasses.ts';
import { checkText, LENGTHY_TEXT_ADVISORY, TEXT_LIMIT } from '../model/validators.ts';
import { formatMoney } from '../model/money.ts';
import type { Asset } from '../model/asset.ts';
import { DATES_LOCKED, DISPOSED_LOCKED } from '../engine/disposal.ts';
import { isTakeOnMisaligned, TAKE_ON_MISALIGNMENT_ADVISORY } from '../engine/bookDepreciation.ts';
import {
  addFormErrors,
  errorsStillShown,
  amountOf,
  chooseClass,
  chooseTreatmentIn,
  editFormErrors,
  editPlan,
  emptyForm,
  formFromAsset,
  hasTaxStep,
  newAssetValues,
  S12C,
  showsPeriod,
  treatmentOptions,
  type AssetFormValues,
  type FormErrors,
} from './assetForm.ts';
import { Field, WizardFrame } from '../components/Field.tsx';
import { ReasonDialog } from '../components/ReasonDialog.tsx';
import { LeaseholdAttestationDialog } from '../components/LeaseholdAttestationDialog.tsx';
import { AuditTrail } from './AuditTrail.tsx';
import { AssetLabel } from './QrLabel.tsx';
import { ReclassifyDialog } from './ReclassifyDialog.tsx';
import { ListBoxSelect } from '../components/ListBoxSelect.tsx';
import { ClassIcon } from '../components/classIcons.tsx';
import { FARMING_ONLY_TREATMENTS, TAX_TREATMENTS, WIP_CLASS } from '../model/assetClasses.ts';

const STEP_FIELDS: Record<string, (keyof AssetFormValues)[]> = {
  Identity: ['name', 'assetClass', 'location', 'supplier', 'serial'],
  Dates: ['purchaseDate', 'availableForUseDate'],
  Financials: ['cost', 'residualValue', 'usefulLife'],
  'Take-on Balances': ['takeOnAccDepreciation', 'takeOnCarryingAmount', 'takeOnAccTaxAllowances'],
  'Tax & Compliance': ['taxTreatment', 'taxPeriod', 'leaseTermYears'],
  Leasing: ['isLeased', 'leaseContractNumber'],
  'Change Reason': ['reason'],
};

export function AssetWizard({ asset, onClose }: { asset?: Asset; onClose(): void }) {
  const { register } = useAssetState();
  const actions = useAssetActions();
  const farming = register?.registerSettings.isFarmingEntity === true;
  const window = financialYearWindow(register ? yearEndMonthOf(register) : 2, localToday());
  const [values, setValues] = useState<AssetFormValues>(() => (asset ? formFromAsset(asset) : emptyForm()));
  const [errors, setErrors] = useState<FormErrors>({});
  const [step, setStep] = useState(0);
  const [tab, setTab] = useState<'details' | 'audit'>('details');
  const [busy, setBusy] = useState(false);
  const [failure, setFailure] = useState<string | null>(null);
  const [askReason, setAskReason] = useState(false);
  const [attest, setAttest] = useState<null | ((estimateReason: string | null) => Promise<void>)>(null);
  const [estimateReason, setEstimateReason] = useState<string | null>(null);
  const [reverseComplete, setReverseComplete] = useState(false);
  const [reclassifying, setReclassifying] = useState(false);
  const sheet = useRef<HTMLDivElement>(null);
  // The wizard opens with the keyboard on the asset's name, where typing starts.
  const nameInput = useRef<HTMLInputElement>(null);
  const [initialValues] = useState(values);
  const [confirmingDiscard, setConfirmingDiscard] = useState(false);
  const typed = JSON.stringify(values) !== JSON.stringify(initialValues);
  useDialogFocus(!askReason && attest === null && !reclassifying && !confirmingDiscard, sheet, nameInput);
  // Escape asks before it drops details the user typed.
  useEscape(!busy && !askReason && attest === null && !reclassifying && !confirmingDiscard, () => (typed ? setConfirmingDiscard(true) : onClose()));

  const editing = asset !== undefined;
  const steps = useMemo(() => {
    const list = ['Identity', 'Dates', 'Financials'];
    if (editing) list.push('Take-on Balances');
    if (hasTaxStep(values.assetClass, farming, asset?.taxTreatment)) list.push('Tax & Compliance');
    list.push('Leasing');
    if (editing) list.push('Change Reason');
    return list;
  }, [values.assetClass, farming, asset?.taxTreatment, editing]);
  const current = steps[Math.min(step, steps.length - 1)]!;
  const last = step >= steps.length - 1;
  const update = (patch: Partial<AssetFormValues>) => setValues((v) => ({ ...v, ...patch }));
  const prefix = editing ? 'Could not save changes:' : 'Error saving asset:';

  // Save with errors opens the step of the first one, with the keyboard on that field.
  const [errorField, setErrorField] = useState<string | null>(null);
  const jumpToFirstError = (found: FormErrors) => {
    const index = steps.findIndex((name) => (STEP_FIELDS[name] ?? []).some((key) => found[key]));
    if (index < 0) return;
    setStep(index);
    setErrorField((STEP_FIELDS[steps[index]!] ?? []).find((key) => found[key]) ?? null);
  };
  useEffect(() => {
    if (errorField === null) return;
    document.getElementById(id(errorField))?.focus();
    setErrorField(null);
  }, [errorField, step]);

  const run = async (work: () => Promise<void>) => {
    setBusy(true);
    setFailure(null);
    try {
      await work();
      onClose();
    } catch (error) {
      setFailure(`${prefix} ${errorText(error)}`);
      setBusy(false);
      setAttest(null);
      setAskReason(false);
    }
  };

  const saveNew = () => {
    const found = addFormErrors(values, window, farming);
    setErrors(found);
    if (Object.keys(found).length) return jumpToFirstError(found);
    const fresh = newAssetValues(values, farming);
    if (values.assetClass === LEASEHOLD_IMPROVEMENTS) {
      setAttest(() => async () => run(() => actions.addAsset(fresh, { recordLeaseholdTaxAttestation: true })));
    } else void run(() => actions.addAsset(fresh));
  };

  const plan = asset ? editPlan(asset, values, farming) : null;
  // A corrected field loses its error at once, not only at the next Save.
  const formErrors = () => (asset && plan ? editFormErrors(asset, values, farming, plan) : addFormErrors(values, window, farming));
  useEffect(() => {
    setErrors((shown) => {
      if (Object.keys(shown).length === 0) return shown;
      const still = errorsStillShown(shown, formErrors());
      const same = Object.keys(still).length === Object.keys(shown).length && Object.entries(still).every(([key, text]) => shown[key as keyof FormErrors] === text);
      return same ? shown : still;
    });
    // Only a change of the typed values re-checks the errors shown.
  }, [values]);
  const saveEdit = (confirmedEstimateReason: string | null) => {
    if (!asset || !plan) return;
    const leasehold = asset.assetClass === LEASEHOLD_IMPROVEMENTS;
    const options = { recordLeaseholdTaxAttestation: leasehold, reverseDepreciationCompleteAtTakeOn: reverseComplete };
    const work = async () => {
      if (plan.estimate) {
        await actions.applyAssetEstimateChange(
          asset.code,
          { newUsefulLifeRemaining: plan.estimate.newUsefulLifeRemaining, newResidualValue: plan.estimate.newResidualValue, otherUpdates: plan.changes, generalReason: values.reason },
          confirmedEstimateReason ?? '',
          options,
        );
      } else {
        await actions.updateAsset(asset.code, plan.changes, values.reason.trim(), options);
      }
    };
    if (leasehold) setAttest(() => async () => run(work));
    else void run(work);
  };

  const submitEdit = () => {
    if (!asset || !plan) return;
    const found = editFormErrors(asset, values, farming, plan);
    setErrors(found);
    if (Object.keys(found).length) return jumpToFirstError(found);
    if (Object.keys(plan.changes).length === 0 && plan.estimate === null && !reverseComplete) {
      setFailure('No changes detected. Modify at least one field before saving.');
      return;
    }
    if (plan.estimate) return setAskReason(true);
    saveEdit(null);
  };

  const classes = manualAssetClasses(farming);
  const id = (key: string) => `adk-asset-${key}`;
  const textField = (key: 'name' | 'location' | 'supplier' | 'serial', label: string, placeholder: string, required = false) => (
    <Field id={id(key)} label={label} required={required} error={errors[key]} advisory={checkText(values[key]).advisory === LENGTHY_TEXT_ADVISORY ? LENGTHY_TEXT_ADVISORY : undefined}>
      <input id={id(key)} ref={key === 'name' ? nameInput : undefined} className="adk-input" maxLength={TEXT_LIMIT} placeholder={placeholder} value={values[key]} disabled={busy} onChange={(e) => update({ [key]: e.target.value })} />
    </Field>
  );
  const amountField = (key: 'cost' | 'residualValue' | 'taxCost' | 'takeOnAccDepreciation' | 'takeOnCarryingAmount' | 'takeOnAccTaxAllowances', label: string, extra: { required?: boolean; help?: ReactNode; placeholder?: string; hint?: string } = {}) => (
    <Field id={id(key)} label={label} required={extra.required} help={extra.help} advisory={extra.hint} error={errors[key]}>
      <TypedNumberField
        id={id(key)}
        className="adk-input adk-mono"
        fieldName={label}
        negatives
        placeholder={extra.placeholder}
        value={values[key]}
        disabled={busy}
        onCommit={(text) => update({ [key]: text })}
      />
    </Field>
  );

  if (asset?.disposed) {
    return (
      <WizardFrame title="Edit Asset" steps={[]} step={0} onStep={() => {}} sheetRef={sheet} footer={<button type="button" className="adk-btn" onClick={onClose}>Close</button>}>
        <h3 className="font-bold">Disposed assets are locked</h3>
        <p className="text-sm">{DISPOSED_LOCKED}</p>
        <p className="text-sm">Go to Reports → Disposed Assets to reverse this disposal if a correction to cost, dates, or proceeds is needed.</p>
      </WizardFrame>
    );
  }

  const definition = classDefinition(values.assetClass);
  const life = definition && definition.lifeMin !== null ? `${definition.lifeMin}–${definition.lifeMax} yrs for ${values.assetClass}` : undefined;
  const offered = treatmentOptions(values.assetClass, farming);
  const legacy = asset?.taxTreatment && !offered.includes(asset.taxTreatment) ? asset.taxTreatment : null;

  let body: ReactNode = null;
  if (current === 'Identity') {
    body = (
      <>
        {asset && (
          <div className="grid grid-cols-2 gap-3">
            <Field id={id('code')} label="Asset Code">
              <input id={id('code')} className="adk-input adk-mono" readOnly value={asset.code} />
            </Field>
            <Field id={id('category')} label="Category">
              <input id={id('category')} className="adk-input" readOnly value={asset.assetClass} />
            </Field>
            <div className="col-span-2">
              <AssetLabel asset={asset} />
            </div>
          </div>
        )}
        {textField('name', 'Asset Name', 'e.g. Dell Latitude 5540 Laptop', true)}
        {textField('location', 'Location', 'e.g. Head Office — Floor 2')}
        {textField('supplier', 'Supplier', 'e.g. Incredible Connection')}
        {!asset && (
          <Field id={id('assetClass')} label="Asset Category" required error={errors.assetClass}>
            <ListBoxSelect
              id={id('assetClass')}
              value={values.assetClass}
              placeholder="— Select category —"
              options={classes.map((name) => ({ value: name, label: name, icon: <ClassIcon assetClass={name} /> }))}
              disabled={busy}
              invalid={errors.assetClass !== undefined}
              onChange={(next) => setValues((v) => chooseClass(v, next, farming))}
            />
          </Field>
        )}
        {textField('serial', 'Serial / Asset Tag', 'Optional')}
      </>
    );
  } else if (current === 'Dates') {
    body = asset ? (
      <>
        {!asset.purchaseDate && (
          <p className="text-sm text-amber-800">
            No purchase date — imported as a legacy exception. This asset stays visible in Register Health until the date issue is resolved (re-import with a date) or documented.
          </p>
        )}
        <Field id={id('purchaseDate')} label="Purchase Date" help={DATES_LOCKED}>
          <input id={id('purchaseDate')} className="adk-input" readOnly value={values.purchaseDate} />
        </Field>
        <Field id={id('availableForUseDate')} label="Available for Use Date" help={DATES_LOCKED}>
          <input id={id('availableForUseDate')} className="adk-input" readOnly value={values.availableForUseDate} />
        </Field>
      </>
    ) : (
      <>
        <Field
          id={id('purchaseDate')}
          label="Purchase Date"
          required
          error={errors.purchaseDate}
          help="Any date from the start of the current financial year up to today. Earlier historical assets are added via the dedicated Import module."
        >
          <LiveDateInput openOnFocus
            id={id('purchaseDate')}
            fieldName="Purchase Date"
            className="adk-input"
            value={values.purchaseDate}
            min={window.fyStart}
            max={window.today}
            disabled={busy}
            onValueChange={(date) =>
              setValues((v) => ({ ...v, purchaseDate: date, availableForUseDate: v.availableForUseDate && date && v.availableForUseDate < date ? '' : v.availableForUseDate }))
            }
          />
        </Field>
        {!values.wipNotInUse && (
          <Field
            id={id('availableForUseDate')}
            label="Available for Use Date"
            error={errors.availableForUseDate}
            help="Leave blank if same as purchase date. Use the WIP option until the asset is actually ready for use."
          >
            <LiveDateInput openOnFocus
              id={id('availableForUseDate')}
              fieldName="Available for Use Date"
              className="adk-input"
              value={values.availableForUseDate}
              min={values.purchaseDate || window.fyStart}
              max={window.today}
              disabled={busy}
              onValueChange={(date) => update({ availableForUseDate: date })}
            />
          </Field>
        )}
        <label className="flex items-start gap-2 text-sm">
          <input type="checkbox" className="mt-1" checked={values.wipNotInUse} disabled={busy} onChange={(e) => update({ wipNotInUse: e.target.checked, availableForUseDate: e.target.checked ? '' : values.availableForUseDate })} />
          <span>
            <span className="font-semibold">Work in progress — not yet in use</span>
            <span className="adk-help block">Depreciation will not accrue until the asset is transferred to the register.</span>
            <span className="adk-help block">Tax treatment may be recorded now, but no tax allowance is calculated while the asset remains work in progress.</span>
          </span>
        </label>
      </>
    );
  } else if (current === 'Financials') {
    const cost = amountOf(values.cost);
    const lockedLife = asset?.depreciationCompleteAtTakeOn === true && !reverseComplete;
    body = (
      <>
        {amountField('cost', 'Purchase Cost', { required: true, help: asset ? 'Changing the cost will recalculate all depreciation schedules.' : undefined, placeholder: '0.00' })}
        <details className="text-sm">
          <summary className="adk-link cursor-pointer">See Recommended Journals?</summary>
          <p className="adk-muted text-xs">Acquisition</p>
          {cost !== undefined && cost >= 0.01 ? (
            <table className="adk-table">
              <thead>
                <tr>
                  <th>Account</th>
                  <th>Debit (Dr)</th>
                  <th>Credit (Cr)</th>
                </tr>
              </thead>
              <tbody>
                <tr>
                  <td>Property, Plant &amp; Equipment — {values.assetClass || 'Asset'}</td>
                  <td className="adk-mono">{formatMoney(cost)}</td>
                  <td />
                </tr>
                <tr>
                  <td>Bank / Creditor</td>
                  <td />
                  <td className="adk-mono">{formatMoney(cost)}</td>
                </tr>
              </tbody>
            </table>
          ) : (
            <p>Enter a valid purchase cost to see journal amounts.</p>
          )}
        </details>
        {values.assetClass === LAND && <p className="text-sm">Land has an indefinite useful life under IAS 16.58 and is never depreciated.</p>}
        {values.assetClass && depreciates(values.assetClass) && (
          <>
            {amountField('residualValue', 'Residual Value', {
              required: definition?.residualRequired,
              help: definition?.residualRequired ? undefined : '(enter 0 if none)',
              hint: definition?.residualRequired ? `${values.assetClass} requires a residual value greater than R0.00.` : undefined,
            })}
            {asset?.depreciationCompleteAtTakeOn && (
              <div className="rounded-lg border border-[var(--adk-line-strong)] p-3 text-sm">
                <p className="font-bold">Depreciation complete at take-on</p>
                {reverseComplete ? (
                  <>
                    <p>Reversal is pending. Normal useful-life validation now applies and the status will clear only when this form saves successfully.</p>
                    <button type="button" className="adk-btn mt-2" onClick={() => setReverseComplete(false)}>
                      Cancel depreciation-complete reversal
                    </button>
                  </>
                ) : (
                  <>
                    <p>The supplied accumulated depreciation stays fixed and no future book depreciation accrues. This status is retained by ordinary edits.</p>
                    <button type="button" className="adk-btn mt-2" onClick={() => setReverseComplete(true)}>
                      Reverse depreciation-complete status
                    </button>
                  </>
                )}
              </div>
            )}
            <Field
              id={id('usefulLife')}
              label="Useful Life (years)"
              required
              error={errors.usefulLife}
              help={lockedLife ? 'Useful life is not required while the depreciation-complete status remains in force.' : life}
            >
              <input id={id('usefulLife')} className="adk-input" inputMode="numeric" value={values.usefulLife} disabled={busy || lockedLife} onChange={(e) => update({ usefulLife: e.target.value })} />
            </Field>
          </>
        )}
      </>
    );
  } else if (current === 'Take-on Balances') {
    body = (
      <>
        <p className="text-sm">Used when migrating an asset from a prior accounting system. Leave all fields blank if not applicable.</p>
        <Field id={id('takeOnDate')} label="Take-on Date">
          <input id={id('takeOnDate')} className="adk-input" readOnly value={values.takeOnDate} />
        </Field>
        {amountField('takeOnAccDepreciation', 'Acc. Depreciation', {
          hint: isTakeOnMisaligned({
            purchaseDate: values.purchaseDate,
            takeOnDate: values.takeOnDate,
            cost: amountOf(values.cost),
            residualValue: amountOf(values.residualValue),
            usefulLife: values.usefulLife.trim() ? Number(values.usefulLife) : undefined,
            takeOnAccDepreciation: amountOf(values.takeOnAccDepreciation),
          })
            ? TAKE_ON_MISALIGNMENT_ADVISORY
            : undefined,
        })}
        {amountField('takeOnCarryingAmount', 'Carrying Amount / NBV')}
        {amountField('takeOnAccTaxAllowances', 'Acc. Tax Allowances')}
      </>
    );
  } else if (current === 'Tax & Compliance') {
    const otherWithout = values.assetClass === OTHER_PPE && !values.taxTreatment;
    body = (
      <>
        <Field id={id('taxTreatment')} label="Tax Treatment" error={errors.taxTreatment}>
          <ListBoxSelect
            id={id('taxTreatment')}
            value={values.taxTreatment}
            placeholder="— None / not applicable —"
            options={[
              { value: '', label: '— None / not applicable —' },
              ...(legacy ? [{ value: legacy, label: `${legacy} (legacy — no longer offered for this class)` }] : []),
              ...offered.map((label) => ({ value: label, label })),
            ]}
            disabled={busy || values.declaresNoAllowance}
            invalid={errors.taxTreatment !== undefined}
            onChange={(next) => setValues((v) => chooseTreatmentIn(v, next, farming))}
          />
        </Field>
        {farming && FARMING_ONLY_TREATMENTS.some((key) => TAX_TREATMENTS[key] === values.taxTreatment) && (
          <p className="text-sm" data-testid="farming-only-note">
            <strong>Farming entity only.</strong> This treatment is restricted to farming-income registers and will not appear on non-farming schedules.
            {!editing && values.taxTreatment === TAX_TREATMENTS['5'] && ' Para 12 First Schedule deductions are subject to the farming-income limitation.'}
          </p>
        )}
        {editing && asset.taxDeferralExcluded === true && (
          <p className="text-sm" data-testid="deferral-excluded-note">
            <strong>Excluded from deferred tax</strong> by the take-on deferral election. Set a tax treatment or declare that no allowance applies and this asset rejoins deferred tax immediately.
          </p>
        )}
        {legacy && (
          <p className="text-sm">
            <strong>Review needed.</strong> This asset's tax treatment is no longer offered for {values.assetClass}. It has not been changed automatically — confirm whether it should be corrected.
          </p>
        )}
        {values.taxTreatment === S12C && (
          <fieldset>
            <legend className="adk-label">Section 12C — plant condition at acquisition *</legend>
            {(
              [
                ['new', 'New or unused (40/20/20/20)'],
                ['used', 'Used (20% over 5 years)'],
              ] as const
            ).map(([value, label]) => (
              <label key={value} className="mr-4 text-sm">
                <input type="radio" name="adk-s12c" checked={values.s12cNewOrUnused === value} onChange={() => update({ s12cNewOrUnused: value })} /> {label}
              </label>
            ))}
            {!values.s12cNewOrUnused && <p className="adk-help">Until answered, this asset counts as tax-unconfirmed and holds deferred tax back. Tolvar never assumes a profile.</p>}
          </fieldset>
        )}
        {otherWithout && (
          <p className="text-sm">
            <strong>Tax review required.</strong> Tolvar does not infer a tax allowance for Other PPE. The asset will be saved with no tax treatment and marked tax-unconfirmed until an accountant documents the appropriate treatment.
          </p>
        )}
        {showsPeriod(values, farming) && (
          <Field
            id={id('taxPeriod')}
            label="S11(e) Write-off Period (years)"
            required
            error={errors.taxPeriod}
            help={`Default for ${values.assetClass}: ${defaultWriteOffPeriod(values.assetClass)} years. Override if SARS approved a different period.`}
          >
            <input id={id('taxPeriod')} className="adk-input" inputMode="numeric" value={values.taxPeriod} disabled={busy} onChange={(e) => update({ taxPeriod: e.target.value })} />
          </Field>
        )}
        {values.assetClass === LEASEHOLD_IMPROVEMENTS && (
          <Field
            id={id('leaseTermYears')}
            label="Lease Term (years)"
            required
            error={errors.leaseTermYears}
            help="Book depreciation uses the shorter of useful life or lease term. S11(g) tax allowance uses min(lease term, 25 years)."
          >
            <input id={id('leaseTermYears')} className="adk-input" inputMode="numeric" value={values.leaseTermYears} disabled={busy} onChange={(e) => update({ leaseTermYears: e.target.value })} />
          </Field>
        )}
        {(values.assetClass === OTHER_PPE || values.taxTreatment) && (
          <label className="flex items-start gap-2 text-sm">
            <input type="checkbox" className="mt-1" checked={values.taxUnconfirmed || otherWithout} disabled={busy || otherWithout} onChange={(e) => update({ taxUnconfirmed: e.target.checked })} />
            <span>
              <span className="font-semibold">Treatment entered but not yet confirmed</span>
              <span className="adk-help block">
                {values.assetClass === OTHER_PPE && !values.taxTreatment
                  ? 'Required for Other PPE because no tax allowance is assigned automatically.'
                  : asset
                    ? 'Use this when the treatment above is a best estimate you still need to confirm. Deferred tax stays on hold until it is.'
                    : 'Use this when the treatment above is a best estimate you still need to confirm. Recoupment and deferred tax stay on hold until it is.'}
              </span>
            </span>
          </label>
        )}
        <label className="flex items-start gap-2 text-sm">
          <input
            type="checkbox"
            className="mt-1"
            checked={values.declaresNoAllowance}
            disabled={busy}
            onChange={(e) => update(e.target.checked ? { declaresNoAllowance: true, taxTreatment: '', taxPeriod: '', s12cNewOrUnused: '', taxUnconfirmed: false } : { declaresNoAllowance: false })}
          />
          <span>
            <span className="font-semibold">No tax allowance applies</span>
            <span className="adk-help block">Records a deliberate "no allowance" position. Without this, a blank tax treatment reads as "never captured" rather than a decision.</span>
          </span>
        </label>
        {amountField('taxCost', 'Tax Cost', {
          placeholder: values.cost || 'Same as cost',
          help: 'Leave blank when the tax cost equals the accounting cost. Used for tax reporting only — allowance and deferred tax calculations still use the accounting cost, so entering a different tax cost here does not yet change any calculated figure.',
        })}
      </>
    );
  } else if (current === 'Leasing') {
    body = (
      <>
        <label className="flex items-center gap-2 text-sm">
          <input type="checkbox" checked={values.isLeased} disabled={busy} onChange={(e) => update({ isLeased: e.target.checked, leaseContractNumber: e.target.checked ? values.leaseContractNumber : '' })} />
          Asset is held under a lease / Right-of-Use (IFRS 16)
        </label>
        {values.isLeased && (
          <Field id={id('leaseContractNumber')} label="Lease Contract Number" required error={errors.leaseContractNumber}>
            <input id={id('leaseContractNumber')} className="adk-input" placeholder="e.g. LC-2025-0042" value={values.leaseContractNumber} disabled={busy} onChange={(e) => update({ leaseContractNumber: e.target.value })} />
          </Field>
        )}
      </>
    );
  } else if (current === 'Change Reason') {
    body = (
      <Field id={id('reason')} label="Reason for this change" required error={errors.reason} help="This note will appear in the audit trail alongside every changed field.">
        <textarea id={id('reason')} className="adk-input" rows={3} placeholder="e.g. Corrected purchase cost per invoice INV-2024-1234" value={values.reason} disabled={busy} onChange={(e) => update({ reason: e.target.value })} />
      </Field>
    );
  }

  const footer = (
    <>
      {failure && (
        <p className="adk-error mr-auto self-center" role="alert" data-testid="wizard-failure">
          {failure}
        </p>
      )}
      {step > 0 && (
        <button type="button" className="adk-btn" disabled={busy} onClick={() => setStep(step - 1)}>
          Back
        </button>
      )}
      <button type="button" className="adk-btn" disabled={busy} onClick={onClose}>
        Cancel
      </button>
      {last ? (
        <button type="button" className="adk-btn-primary" disabled={busy} onClick={editing ? submitEdit : saveNew}>
          {busy ? 'Saving…' : editing ? 'Save Changes' : 'Save Asset'}
        </button>
      ) : (
        <button type="button" className="adk-btn-primary" disabled={busy} onClick={() => setStep(step + 1)}>
          Next: {steps[step + 1]}
        </button>
      )}
    </>
  );

  const subtitle = asset ? (
    <>
      <span className="adk-mono">{asset.code}</span>
      <span>{asset.assetClass}</span>
      {!asset.disposed && asset.assetClass !== WIP_CLASS && (
        <button type="button" className="adk-link" onClick={() => setReclassifying(true)}>
          Reclassify
        </button>
      )}
      {farming && <span className="adk-badge">Farming entity</span>}
    </>
  ) : (
    <>
      <span>{register?.registerSettings.companyName}</span>
      {farming && <span className="adk-badge">Farming entity</span>}
    </>
  );
  const history = asset?.changeHistory ?? [];
  return (
    <>
      <WizardFrame
        title={editing ? 'Edit Asset' : 'Add Asset'}
        subtitle={subtitle}
        steps={tab === 'details' ? steps : []}
        step={step}
        onStep={setStep}
        sheetRef={sheet}
        footer={tab === 'details' ? footer : <button type="button" className="adk-btn" onClick={onClose}>Close</button>}
        tabs={
          editing ? (
            <div role="tablist" className="flex gap-2">
              <button type="button" role="tab" aria-selected={tab === 'details'} className="adk-btn" onClick={() => setTab('details')}>
                Edit Details
              </button>
              <button type="button" role="tab" aria-selected={tab === 'audit'} className="adk-btn" onClick={() => setTab('audit')}>
                Audit Trail ({history.length})
              </button>
            </div>
          ) : undefined
        }
      >
        {tab === 'details' ? body : <AuditTrail history={history} />}
      </WizardFrame>
      {askReason && (
        <ReasonDialog
          busy={busy}
          error={failure}
          onCancel={() => setAskReason(false)}
          onConfirm={(reason) => {
            setEstimateReason(reason);
            setAskReason(false);
            saveEdit(reason);
          }}
        />
      )}
      {confirmingDiscard && <DiscardConfirm onKeep={() => setConfirmingDiscard(false)} onDiscard={onClose} />}
      {reclassifying && asset && <ReclassifyDialog asset={asset} isFarming={farming} onClose={() => setReclassifying(false)} onDone={onClose} />}
      {attest && <LeaseholdAttestationDialog busy={busy} onCancel={() => setAttest(null)} onConfirm={() => void attest(estimateReason)} />}
    </>
  );
}
