// "Register settings": administrative fields save at once; accounting and tax fields
// need an IAS 8 reason and reach the register's audit trail.
import { useState } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { Modal } from '../components/Modal.tsx';
import { TypedNumberField } from '../components/TypedNumberField.tsx';
import { typedRate } from './CreateRegisterDialog.tsx';
import { ReasonDialog } from '../components/ReasonDialog.tsx';
import { MONTH_NAMES } from '../engine/fiscalYear.ts';
import type { AssetRegister, RegisterSettings, SettingsChangeRequest } from '../model/register.ts';

export interface SettingsForm {
  companyName: string;
  responsiblePerson: string;
  isFarmingEntity: boolean;
  depreciationConvention: string;
  defaultDepreciationMethod: 'StraightLine';
  financialYearEnd: number;
  taxRate: string;
}

export function settingsForm(register: AssetRegister): SettingsForm {
  const s = register.registerSettings;
  return {
    companyName: s.companyName ?? '',
    responsiblePerson: s.responsiblePerson ?? '',
    isFarmingEntity: s.isFarmingEntity === true,
    depreciationConvention: String(s.depreciationConvention || 'Monthly'),
    defaultDepreciationMethod: 'StraightLine',
    financialYearEnd: s.financialYearEnd ?? register.fyEndMonth ?? 2,
    taxRate: register.taxRate === null || register.taxRate === undefined ? '27' : String(register.taxRate),
  };
}

/** The changed settings, whether the rate changed and whether a reason is needed. */
export function settingsChanges(register: AssetRegister, form: SettingsForm): { request: SettingsChangeRequest; needsReason: boolean; changed: boolean } {
  const s = register.registerSettings;
  const settings: Partial<RegisterSettings> = {};
  if (form.companyName !== (s.companyName ?? '')) settings.companyName = form.companyName.trim();
  if (form.responsiblePerson !== (s.responsiblePerson ?? '')) settings.responsiblePerson = form.responsiblePerson.trim();
  if (form.defaultDepreciationMethod !== (s.defaultDepreciationMethod ?? 'StraightLine')) settings.defaultDepreciationMethod = form.defaultDepreciationMethod;
  if (form.depreciationConvention !== String(s.depreciationConvention || 'Monthly')) settings.depreciationConvention = form.depreciationConvention;
  if (form.isFarmingEntity !== (s.isFarmingEntity === true)) settings.isFarmingEntity = form.isFarmingEntity;
  const storedMonth = s.financialYearEnd ?? register.fyEndMonth ?? null;
  if (form.financialYearEnd !== storedMonth) settings.financialYearEnd = form.financialYearEnd;
  const rate = typedRate(form.taxRate);
  const rateChanged = Number.isFinite(rate) && rate !== register.taxRate;
  const keys = Object.keys(settings);
  const needsReason = rateChanged || keys.some((key) => key !== 'companyName' && key !== 'responsiblePerson');
  return { request: { settings, taxRate: rateChanged ? rate : null }, needsReason, changed: keys.length > 0 || rateChanged };
}

export function RegisterSettingsDialog({
  register,
  onApply,
  onClose,
}: {
  register: AssetRegister;
  onApply(request: SettingsChangeRequest, reason: string): Promise<void>;
  onClose(): void;
}) {
  const [form, setForm] = useState(() => settingsForm(register));
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [askReason, setAskReason] = useState(false);
  const set = <K extends keyof SettingsForm>(key: K, value: SettingsForm[K]) => setForm((f) => ({ ...f, [key]: value }));
  const apply = async (request: SettingsChangeRequest, reason: string) => {
    setBusy(true);
    setError(null);
    try {
      await onApply(request, reason);
      onClose();
    } catch (failure) {
      setError(errorText(failure));
      setBusy(false);
      setAskReason(false);
    }
  };
  const save = () => {
    const { request, needsReason, changed } = settingsChanges(register, form);
    if (!changed) return onClose();
    if (needsReason) return setAskReason(true);
    void apply(request, '');
  };
  return (
    <>
      <Modal
        title="Register settings"
        subtitle={register.registerSettings.companyName || 'This register'}
        onClose={onClose}
        busy={busy || askReason}
        footer={
          <>
            <button type="button" className="adk-btn" disabled={busy} onClick={onClose}>
              Cancel
            </button>
            <button type="button" className="adk-btn-primary" disabled={busy} onClick={save}>
              {busy ? 'Saving…' : 'Save changes'}
            </button>
          </>
        }
      >
        <p className="adk-help">Administrative fields save immediately. Accounting and tax fields require an IAS 8 reason and are logged to the register audit trail.</p>
        <div className="grid grid-cols-2 gap-3">
          <div>
            <label className="adk-label" htmlFor="adk-rs-company">
              Company name
            </label>
            <input id="adk-rs-company" className="adk-input" value={form.companyName} disabled={busy} onChange={(e) => set('companyName', e.target.value)} />
          </div>
          <div>
            <label className="adk-label" htmlFor="adk-rs-person">
              Responsible person
            </label>
            <input id="adk-rs-person" className="adk-input" value={form.responsiblePerson} disabled={busy} onChange={(e) => set('responsiblePerson', e.target.value)} />
          </div>
          <div>
            <label className="adk-label" htmlFor="adk-rs-month">
              Financial year end month
            </label>
            <select id="adk-rs-month" className="adk-input" value={form.financialYearEnd} disabled={busy} onChange={(e) => set('financialYearEnd', Number(e.target.value))}>
              {MONTH_NAMES.map((label, i) => (
                <option key={label} value={i + 1}>
                  {label}
                </option>
              ))}
            </select>
          </div>
          <div>
            <label className="adk-label" htmlFor="adk-rs-rate">
              Tax rate (%)
            </label>
            <TypedNumberField id="adk-rs-rate" percent fieldName="Tax rate (%)" className="adk-input" value={form.taxRate} disabled={busy} onCommit={(text) => set('taxRate', text)} />
          </div>
          <div>
            <label className="adk-label" htmlFor="adk-rs-convention">
              Depreciation interval
            </label>
            <select id="adk-rs-convention" className="adk-input" value={form.depreciationConvention} disabled={busy} onChange={(e) => set('depreciationConvention', e.target.value)}>
              <option value="Monthly">Monthly</option>
              <option value="Daily">Daily</option>
            </select>
          </div>
          <div>
            <span className="adk-label">Default depreciation method</span>
            <p className="text-sm">Straight-line</p>
          </div>
        </div>
        <label className="flex items-start gap-2 text-sm">
          <input type="checkbox" role="switch" className="mt-1" checked={form.isFarmingEntity} disabled={busy} onChange={(e) => set('isFarmingEntity', e.target.checked)} />
          <span>
            <span className="font-semibold">Farming entity</span>
            <span className="adk-help block">Enables farming-specific tax treatments for this register.</span>
          </span>
        </label>
        {error && (
          <p className="adk-error" role="alert">
            {error}
          </p>
        )}
      </Modal>
      {askReason && (
        <ReasonDialog
          busy={busy}
          onCancel={() => setAskReason(false)}
          onConfirm={(reason) => void apply(settingsChanges(register, form).request, reason)}
        />
      )}
    </>
  );
}
