// The staged-row editor: a panel over the page's right edge that edits a working copy of
// one row (a new asset, or the tax fields of a tax update) and, on save, merges it back
// and has the row checked again. Nothing changes until the save.
import { useRef, useState, type ReactNode } from 'react';
import { LiveDateInput } from '@tolvar/web/LiveDateInput.tsx';
import { useDialogFocus } from '@tolvar/web/dialog/dialogFocus.ts';
import { useEscape } from '@tolvar/web/dialog/useEscape.ts';
import { Field } from '../components/Field.tsx';
import { TypedNumberField } from '../components/TypedNumberField.tsx';
import { ListBoxSelect } from '../components/ListBoxSelect.tsx';
import { ClassIcon } from '../components/classIcons.tsx';
import type { Asset } from '../model/asset.ts';
import {
  attractsTax,
  classDefinition,
  defaultWriteOffPeriod,
  depreciates,
  LEASEHOLD_IMPROVEMENTS,
  selectableAssetClasses,
  TAX_TREATMENTS,
} from '../model/assetClasses.ts';
import { formatMoney } from '../model/money.ts';
import { checkResidualValue, checkUsefulLife, LENGTHY_TEXT, LENGTHY_TEXT_ADVISORY, TEXT_LIMIT } from '../model/validators.ts';
import {
  chooseEditorClass,
  chooseEditorTreatment,
  declareNoAllowance,
  editorTreatments,
  editorValues,
  periodChoosable,
  saveEditedRow,
  type RowEditorValues,
} from '../import/rowEditorForm.ts';
import type { FieldMessage, StagedRow } from '../import/stagedRow.ts';
import { FIRST_DAY_WARNING, isFirstDayOfFinancialYear } from '../import/validateImportRow.ts';

const S11E = TAX_TREATMENTS['1'];
const S12C = TAX_TREATMENTS['7'];
const shownDate = (iso?: string) => (iso ? iso.split('-').reverse().join('/') : '—');

export interface RowEditorProps {
  row: StagedRow;
  existing?: Asset;
  farming: boolean;
  fyEndMonth: number | null;
  onSave(row: StagedRow): void;
  onDiscard(): void;
  onCancel(): void;
}

function Section({ title, children }: { title: string; children: ReactNode }) {
  return (
    <fieldset className="space-y-3 border-t border-[var(--adk-line)] pt-3">
      <legend className="pr-2 text-sm font-bold">{title}</legend>
      {children}
    </fieldset>
  );
}

export function RowEditor({ row, existing, farming, fyEndMonth, onSave, onDiscard, onCancel }: RowEditorProps) {
  const [values, setValues] = useState<RowEditorValues>(() => editorValues(row));
  const [refused, setRefused] = useState<FieldMessage[]>([]);
  const panel = useRef<HTMLDivElement>(null);
  useDialogFocus(true, panel);
  useEscape(true, onCancel);
  const taxUpdate = row.isUpdate === true || row.existingCode !== undefined;
  const title = taxUpdate ? 'Review Tax Update' : `Edit Row ${row.rowNumber}`;
  const update = (patch: Partial<RowEditorValues>) => setValues((v) => ({ ...v, ...patch }));
  const id = (field: string) => `adk-row-${field}`;
  const errorOf = (field: string) =>
    [...refused, ...row.errors]
      .filter((e) => e.field === field)
      .map((e) => e.message)
      .join(' ') || undefined;
  const className = taxUpdate ? (existing?.assetClass ?? row.parsed.assetClass ?? '') : values.assetClass;

  const limited = (text: string) => text.slice(0, TEXT_LIMIT);
  const textField = (field: 'name' | 'serial' | 'leaseContractNumber', label: string, required = false) => (
    <Field id={id(field)} label={label} required={required} error={errorOf(field)} advisory={values[field].length > LENGTHY_TEXT ? LENGTHY_TEXT_ADVISORY : undefined}>
      <input id={id(field)} className="adk-input" aria-invalid={errorOf(field) ? true : undefined} value={values[field]} onChange={(e) => update({ [field]: limited(e.target.value) })} />
    </Field>
  );
  const numberField = (field: keyof RowEditorValues, label: string, options: { required?: boolean; help?: ReactNode; advisory?: string; disabled?: boolean } = {}) => (
    <Field id={id(field)} label={label} required={options.required} help={options.help} advisory={options.advisory} error={errorOf(field)}>
      <input
        id={id(field)}
        className="adk-input adk-mono"
        inputMode="decimal"
        aria-invalid={errorOf(field) ? true : undefined}
        disabled={options.disabled}
        value={String(values[field])}
        onChange={(e) => update({ [field]: e.target.value })}
      />
    </Field>
  );
  // Amounts read as typed ("485 000,00", "R 12 850"), refused at the field when they do not read.
  const amountField = (field: 'cost' | 'residualValue' | 'takeOnAccDepreciation' | 'takeOnCarryingAmount' | 'takeOnAccTaxAllowances', label: string, options: { required?: boolean; help?: ReactNode; advisory?: string; disabled?: boolean } = {}) => (
    <Field id={id(field)} label={label} required={options.required} help={options.help} advisory={options.advisory} error={errorOf(field)}>
      <TypedNumberField
        id={id(field)}
        className="adk-input adk-mono"
        fieldName={label}
        negatives
        aria-invalid={errorOf(field) ? true : undefined}
        disabled={options.disabled}
        value={values[field]}
        onCommit={(text) => update({ [field]: text })}
      />
    </Field>
  );
  const dateField = (field: 'purchaseDate' | 'availableForUseDate' | 'takeOnDate', label: string, options: { required?: boolean; help?: ReactNode } = {}) => {
    const firstDay = field === 'takeOnDate' && fyEndMonth !== null && values.takeOnDate !== '' && isFirstDayOfFinancialYear(values.takeOnDate, fyEndMonth);
    return (
      <Field id={id(field)} label={label} required={options.required} help={options.help} advisory={firstDay ? FIRST_DAY_WARNING : undefined} error={errorOf(field)}>
        <LiveDateInput id={id(field)} fieldName={label} className="adk-input" aria-invalid={errorOf(field) ? true : undefined} value={values[field]} onValueChange={(date) => update({ [field]: date })} />
      </Field>
    );
  };

  const treatments = editorTreatments(taxUpdate ? existing?.assetClass : values.assetClass || undefined, farming);
  const taxFields = (
    <>
      {!taxUpdate && treatments.length === 0 ? (
        <p className="text-sm">
          No automatic tax allowance is available for {className}. Leave the tax position unconfirmed and resolve it on the register, or declare that no allowance applies.
        </p>
      ) : (
        <Field id={id('taxTreatment')} label="Tax Treatment" error={errorOf('taxTreatment')}>
          <ListBoxSelect
            id={id('taxTreatment')}
            value={values.taxTreatment}
            placeholder="— None / not applicable —"
            options={[{ value: '', label: '— None / not applicable —' }, ...treatments.map((label) => ({ value: label, label }))]}
            disabled={values.noAllowanceDeclared}
            onChange={(next) => setValues((v) => chooseEditorTreatment(v, next, className))}
          />
        </Field>
      )}
      {values.taxTreatment === S12C && (
        <fieldset className="space-y-1 text-sm">
          <legend className="font-semibold">Section 12C — plant condition at acquisition</legend>
          {(['new', 'used'] as const).map((answer) => (
            <label key={answer} className="flex items-center gap-2">
              <input type="radio" name={id('s12c')} checked={values.s12cNewOrUnused === answer} onChange={() => update({ s12cNewOrUnused: answer })} />
              {answer === 'new' ? 'New or unused (40/20/20/20)' : 'Used (20% over 5 years)'}
            </label>
          ))}
          {values.s12cNewOrUnused === '' && <p className="adk-help">Until answered, this asset stays tax-unconfirmed and holds deferred tax back.</p>}
        </fieldset>
      )}
      {values.taxTreatment === S11E &&
        className !== '' &&
        periodChoosable(className) &&
        numberField('taxPeriod', 'S11(e) Write-off Period (years)', { required: !taxUpdate, help: taxUpdate ? undefined : `Default for ${className}: ${defaultWriteOffPeriod(className)} years.` })}
    </>
  );
  const noAllowance = (
    <label className="flex items-start gap-2 text-sm">
      <input type="checkbox" checked={values.noAllowanceDeclared} onChange={(e) => setValues((v) => declareNoAllowance(v, e.target.checked))} />
      <span>
        No tax allowance applies
        <span className="adk-help block">A deliberate declaration, not a blank.</span>
      </span>
    </label>
  );

  let body: ReactNode;
  if (taxUpdate) {
    const fixedTakeOn = existing?.takeOnDate;
    body = (
      <>
        <p className="text-sm">Merging tax fields into existing asset {row.existingCode}</p>
        <section className="rounded-lg border border-[var(--adk-line)] p-3 text-sm" aria-label="Existing Asset in Register">
          <h3 className="font-bold">Existing Asset in Register</h3>
          <dl className="grid grid-cols-[8rem_1fr] gap-x-2">
            <dt>Name</dt>
            <dd>{existing?.name ?? '—'}</dd>
            <dt>Class</dt>
            <dd>{existing?.assetClass ?? '—'}</dd>
            <dt>Cost</dt>
            <dd>{typeof existing?.cost === 'number' ? formatMoney(existing.cost) : '—'}</dd>
            <dt>Current Tax</dt>
            <dd>{existing?.taxTreatment || 'None'}</dd>
          </dl>
        </section>
        <p className="text-sm">Only the tax fields below will be written to the ledger. All other asset data is preserved.</p>
        <Section title="Tax Fields to Merge">
          {taxFields}
          {noAllowance}
          {fixedTakeOn ? (
            <Field id={id('takeOnDate')} label="Take-on Date" help={`Fixed at registration (${shownDate(fixedTakeOn)}). Dates cannot be modified after registration.`}>
              <input id={id('takeOnDate')} className="adk-input" readOnly value={shownDate(fixedTakeOn)} />
            </Field>
          ) : (
            dateField('takeOnDate', 'Take-on Date', { help: 'Supplied here because this asset has no take-on date yet; it is fixed once saved.' })
          )}
          {amountField('takeOnAccTaxAllowances', 'Take-on Accumulated Tax Allowances', { disabled: values.noAllowanceDeclared })}
          <label className="flex items-start gap-2 text-sm">
            <input type="checkbox" checked={values.taxUnconfirmed} disabled={values.noAllowanceDeclared} onChange={(e) => update({ taxUnconfirmed: e.target.checked })} />
            <span>
              Tax treatment unconfirmed
              <span className="adk-help block">Mark as pending SARS confirmation.</span>
            </span>
          </label>
        </Section>
      </>
    );
  } else {
    const definition = classDefinition(values.assetClass);
    const life = Number(values.usefulLife);
    const lifeCheck = values.assetClass && values.usefulLife.trim() !== '' ? checkUsefulLife(values.assetClass, life) : {};
    const residual = values.residualValue.trim() === '' ? undefined : Number(values.residualValue);
    const cost = values.cost.trim() === '' ? undefined : Number(values.cost);
    const residualCheck = values.assetClass ? checkResidualValue(values.assetClass, residual, cost) : {};
    body = (
      <>
        <Section title="Identity">
          {textField('name', 'Asset Name', true)}
          <Field id={id('assetClass')} label="Asset Category" required error={errorOf('assetClass')}>
            <ListBoxSelect
              id={id('assetClass')}
              value={values.assetClass}
              placeholder="— Select category —"
              options={selectableAssetClasses(farming).map((name) => ({ value: name, label: name, icon: <ClassIcon assetClass={name} /> }))}
              invalid={errorOf('assetClass') !== undefined}
              onChange={(next) => setValues((v) => chooseEditorClass(v, next, farming))}
            />
          </Field>
          {textField('serial', 'Serial / Asset Tag')}
        </Section>
        <Section title="Dates">
          {dateField('purchaseDate', 'Purchase Date', { required: true })}
          {!values.wipNotInUse && dateField('availableForUseDate', 'Available for Use Date')}
          <label className="flex items-center gap-2 text-sm">
            <input type="checkbox" checked={values.wipNotInUse} onChange={(e) => update({ wipNotInUse: e.target.checked, availableForUseDate: e.target.checked ? '' : values.availableForUseDate })} />
            Work in progress — not yet in use
          </label>
        </Section>
        <Section title="Financials">
          {amountField('cost', 'Purchase Cost', { required: true })}
          {(!values.assetClass || depreciates(values.assetClass)) && (
            <>
              {amountField('residualValue', definition?.residualRequired ? 'Residual Value' : 'Residual Value (enter 0 if none)', {
                required: definition?.residualRequired,
                help: residualCheck.hint,
                advisory: residualCheck.error ?? residualCheck.advisory,
              })}
              {numberField('usefulLife', 'Useful Life (years)', {
                required: true,
                help: definition && definition.lifeMin !== null ? `${definition.lifeMin}–${definition.lifeMax} yrs` : undefined,
                advisory: lifeCheck.error ?? lifeCheck.advisory,
              })}
            </>
          )}
        </Section>
        <Section title="Historical Take-on Balances">
          {dateField('takeOnDate', 'Take-on Date', { help: 'The date at which the historical balances below were recorded (typically year-end of the migration period).' })}
          {amountField('takeOnAccDepreciation', 'Take-on Accumulated Depreciation')}
          {amountField('takeOnCarryingAmount', 'Take-on Carrying Amount / NBV')}
          {amountField('takeOnAccTaxAllowances', 'Take-on Accumulated Tax Allowances', { disabled: values.noAllowanceDeclared })}
        </Section>
        {values.assetClass !== '' && attractsTax(values.assetClass) && (
          <Section title="Tax & Compliance">
            {taxFields}
            {values.assetClass === LEASEHOLD_IMPROVEMENTS &&
              numberField('leaseTermYears', 'Lease Term (years)', {
                required: true,
                help: 'Required for Section 11(g). Book dep: shorter of useful life or lease term. Tax allowance: min(lease term, 25 years).',
              })}
            {values.taxTreatment !== '' && (
              <label className="flex items-center gap-2 text-sm">
                <input type="checkbox" checked={values.taxUnconfirmed} onChange={(e) => update({ taxUnconfirmed: e.target.checked })} />
                Treatment entered but not yet confirmed
              </label>
            )}
            {noAllowance}
          </Section>
        )}
        <Section title="Leasing">
          <label className="flex items-center gap-2 text-sm">
            <input type="checkbox" checked={values.isLeased} onChange={(e) => update({ isLeased: e.target.checked, leaseContractNumber: e.target.checked ? values.leaseContractNumber : '' })} />
            Asset is held under a lease
          </label>
          {values.isLeased && textField('leaseContractNumber', 'Lease Contract Number', true)}
        </Section>
      </>
    );
  }

  const save = () => {
    const result = saveEditedRow(row, values);
    if (result.ok) onSave(result.row);
    else setRefused(result.errors);
  };

  return (
    <div className="fixed inset-0 z-40 flex justify-end bg-black/30">
      <div ref={panel} role="dialog" aria-modal="true" aria-label={title} className="adk-dialog flex h-full max-h-none w-full max-w-xl flex-col rounded-none" data-testid="row-editor">
        <h2 className="text-lg font-extrabold">{title}</h2>
        <div className="mt-3 min-h-0 flex-1 space-y-4 overflow-y-auto pr-1">{body}</div>
        <div className="mt-4 flex flex-wrap justify-end gap-2 border-t border-[var(--adk-line)] pt-3">
          <button type="button" className="adk-btn mr-auto text-red-700" onClick={onDiscard}>
            Discard Row
          </button>
          <button type="button" className="adk-btn" onClick={onCancel}>
            Cancel
          </button>
          <button type="button" className="adk-btn-primary" onClick={save}>
            {taxUpdate ? 'Save Tax Update to Staging' : 'Save & Re-validate'}
          </button>
        </div>
      </div>
    </div>
  );
}
