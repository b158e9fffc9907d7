// "Create new register": a new client register with its year-end month, interval,
// tax rate and farming setting; it opens as soon as it is created.
import { useRef, useState, type FormEvent } from 'react';
import { readPercentText } from '@tolvar/web/form/numberText.ts';
import { Modal } from '../components/Modal.tsx';
import { TypedNumberField } from '../components/TypedNumberField.tsx';
import { MONTH_NAMES } from '../engine/fiscalYear.ts';
import type { RegisterSetup } from '../store/registerStore.ts';

/** The rate typed in a rate field ("27", "27,5", "27,5 %"), or NaN when it reads as none. */
export function typedRate(text: string): number {
  const reading = readPercentText(text, { max: Number.MAX_VALUE });
  return reading.kind === 'value' ? reading.value : Number.NaN;
}

export function newRegisterErrors(name: string, rate: string): string | null {
  if (!name.trim()) return 'Company name is required.';
  const value = typedRate(rate);
  if (!Number.isFinite(value) || value <= 0 || value > 100) return 'Enter a valid tax rate between 0 and 100.';
  return null;
}

export function CreateRegisterDialog({ onCreate, onClose }: { onCreate(setup: RegisterSetup): Promise<void>; onClose(): void }) {
  const [name, setName] = useState('');
  const [month, setMonth] = useState(2);
  const [convention, setConvention] = useState('Monthly');
  const [rate, setRate] = useState('27');
  const [farming, setFarming] = useState(false);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const nameRef = useRef<HTMLInputElement>(null);
  const submit = async (event: FormEvent) => {
    event.preventDefault();
    const problem = newRegisterErrors(name, rate);
    if (problem) return setError(problem);
    setBusy(true);
    setError(null);
    try {
      await onCreate({ companyName: name.trim(), fyEndMonth: month, taxRate: typedRate(rate), isFarmingEntity: farming, depreciationConvention: convention });
    } catch {
      setError('Could not create register. Please try again.');
      setBusy(false);
    }
  };
  return (
    <Modal title="Create new register" subtitle="Set up a new client register in about 30 seconds." onClose={onClose} busy={busy}>
      <form onSubmit={(e) => void submit(e)} className="space-y-3">
        <div>
          <label className="adk-label" htmlFor="adk-create-name">
            Company name
          </label>
          <input id="adk-create-name" ref={nameRef} autoFocus className="adk-input" placeholder="e.g. Tolvar Farming (Pty) Ltd" value={name} disabled={busy} onChange={(e) => setName(e.target.value)} />
        </div>
        <div>
          <label className="adk-label" htmlFor="adk-create-month">
            Financial year end month
          </label>
          <select id="adk-create-month" className="adk-input" value={month} disabled={busy} onChange={(e) => setMonth(Number(e.target.value))}>
            {MONTH_NAMES.map((label, i) => (
              <option key={label} value={i + 1}>
                {label}
              </option>
            ))}
          </select>
          <p className="adk-help">The month your financial year closes.</p>
        </div>
        <div>
          <label className="adk-label" htmlFor="adk-create-convention">
            Depreciation interval
          </label>
          <select id="adk-create-convention" className="adk-input" value={convention} disabled={busy} onChange={(e) => setConvention(e.target.value)}>
            <option value="Monthly">Monthly</option>
            <option value="Daily">Daily</option>
          </select>
          <p className="adk-help">Monthly uses a purchase-day fraction for the first month, then full owned months. Daily accrues per calendar day.</p>
        </div>
        <div>
          <label className="adk-label" htmlFor="adk-create-rate">
            Corporate income tax rate
          </label>
          <div className="flex items-center gap-2">
            <TypedNumberField id="adk-create-rate" percent fieldName="Corporate income tax rate" className="adk-input max-w-[8rem]" value={rate} disabled={busy} onCommit={setRate} />
            <span>%</span>
          </div>
          <p className="adk-help">Used for deferred tax (IAS 12). South African standard is 27%.</p>
        </div>
        <label className="flex items-start gap-2 text-sm">
          <input type="checkbox" role="switch" className="mt-1" checked={farming} disabled={busy} onChange={(e) => setFarming(e.target.checked)} />
          <span>
            <span className="font-semibold">Farming entity</span>
            <span className="adk-help block">Enables Section 12B farming, solar, and Para 12 allowances — isolated to farming registers only.</span>
          </span>
        </label>
        {error && (
          <p className="adk-error" role="alert">
            {error}
          </p>
        )}
        <div className="flex justify-end gap-2">
          <button type="button" className="adk-btn" disabled={busy} onClick={onClose}>
            Cancel
          </button>
          <button type="submit" className="adk-btn-primary" disabled={busy}>
            {busy ? 'Creating register…' : 'Create register'}
          </button>
        </div>
      </form>
    </Modal>
  );
}
