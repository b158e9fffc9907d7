// The company page: the claimant's profile and the companies kept on this computer
// (switch, add, remove after a verified backup, leave the sample farm demo).
import { useEffect, useState, type ReactNode } from 'react';
import { CompanySwitcher } from '../../components/CompanySwitcher.tsx';
import { HelperPanel } from '../../components/HelperPanel.tsx';
import { SelectField } from '../../components/SelectField.tsx';
import type { BusinessProfile, Sector } from '../../lib/model/document.ts';
import { companyDisplayName } from '../../lib/model/workspace.ts';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import { initialsInput, saveCompanyProfile, SECTORS, vatNumberInput } from './companyProfile.ts';

export function CompanyPage() {
  return (
    <div className="space-y-6">
      <CompanyProfileForm />
      <CompaniesSection />
    </div>
  );
}

function Field({ label, htmlFor, children, hint }: { label: string; htmlFor: string; children: ReactNode; hint?: string }) {
  return (
    <div className="space-y-1">
      <label className="label" htmlFor={htmlFor}>{label}</label>
      {children}
      {hint ? <p className="text-xs text-muted">{hint}</p> : null}
    </div>
  );
}

function CompanyProfileForm() {
  const { doc, updateDoc } = useDocument();
  const [form, setForm] = useState<BusinessProfile>(doc.business);
  const [errors, setErrors] = useState<string[]>([]);
  const [savedAt, setSavedAt] = useState<string | null>(null);
  useEffect(() => setForm(doc.business), [doc.business]);
  const set = (change: Partial<BusinessProfile>) => setForm((f) => ({ ...f, ...change }));

  const save = () => {
    const saved = saveCompanyProfile(form);
    if (!saved.ok) {
      setErrors(saved.errors);
      return;
    }
    setErrors([]);
    updateDoc((d) => ({ ...d, business: saved.business }));
    setSavedAt(new Date().toLocaleTimeString('en-ZA'));
  };

  return (
    <section className="space-y-4 border border-line bg-surface p-4" data-guide-target="company-identity" aria-labelledby="company-profile-heading">
      <h2 id="company-profile-heading" className="text-lg font-semibold text-ink">Company profile</h2>
      <div className="grid gap-4 md:grid-cols-2">
        <Field label="Company name" htmlFor="company-name">
          <input id="company-name" className="input" value={form.name} onChange={(e) => set({ name: e.target.value })} />
        </Field>
        <div data-guide-target="company-vat-number">
          <Field label="VAT number" htmlFor="company-vat">
            <input id="company-vat" className="input" inputMode="numeric" placeholder="10 digits" value={form.vatNumber}
              onChange={(e) => set({ vatNumber: vatNumberInput(e.target.value) })} />
          </Field>
        </div>
        <Field label="Contact name" htmlFor="company-contact">
          <input id="company-contact" className="input" value={form.contactName} onChange={(e) => set({ contactName: e.target.value })} />
        </Field>
        <Field label="Reviewer initials" htmlFor="company-initials" hint="Used when you explain a dip difference or lock a period.">
          <input id="company-initials" className="input uppercase" placeholder="e.g. HG" maxLength={6} value={form.reviewerInitials}
            onChange={(e) => set({ reviewerInitials: initialsInput(e.target.value) })} />
        </Field>
        <Field label="Sector" htmlFor="company-sector">
          <SelectField id="company-sector" ariaLabel="Sector" value={form.sector} onChange={(v) => set({ sector: v as Sector })}
            options={SECTORS.map((s) => ({ value: s, label: s }))} />
        </Field>
        <label className="flex items-center gap-2 self-end text-sm text-ink">
          <input type="checkbox" checked={form.dieselRefundRegistered} onChange={(e) => set({ dieselRefundRegistered: e.target.checked })} />
          Registered for diesel refunds with SARS
        </label>
      </div>
      <Field label="Notes" htmlFor="company-notes">
        <textarea id="company-notes" className="input" rows={3} value={form.notes} onChange={(e) => set({ notes: e.target.value })} />
      </Field>
      {errors.length > 0 ? (
        <ul role="alert" className="list-disc pl-5 text-sm text-red-700">
          {errors.map((e) => <li key={e}>{e}</li>)}
        </ul>
      ) : null}
      <div className="flex items-center gap-3">
        <button type="button" className="btn-primary" data-guide-target="company-save" onClick={save}>Save company</button>
        {savedAt ? <span className="text-sm text-muted" role="status">Saved at {savedAt}</span> : null}
      </div>
    </section>
  );
}

function CompaniesSection() {
  const store = useDocument();
  const [running, setRunning] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [message, setMessage] = useState<string | null>(null);
  const [newName, setNewName] = useState('');
  const busy = running || store.busy;
  const limit = store.maxEntities;

  const run = async (action: () => Promise<void>) => {
    setRunning(true);
    setError(null);
    setMessage(null);
    try {
      await action();
    } finally {
      setRunning(false);
    }
  };

  if (store.isSampleDemo) {
    return (
      <section className="space-y-2 border border-amber-300 bg-amber-50 p-4 text-amber-900">
        <h2 className="font-semibold">Sample farm demo</h2>
        <p className="text-sm">Changes here stay in the separate demo and do not alter a client company.</p>
        <button type="button" className="btn-secondary" disabled={busy}
          onClick={() => void run(async () => {
            const result = await store.returnToClientData();
            if (!result.ok) setError(result.error ?? null);
          })}>
          Return to client data
        </button>
        {error ? <p role="alert" className="text-sm text-red-700">{error}</p> : null}
      </section>
    );
  }

  const add = () => run(async () => {
    const name = newName.trim();
    const result = await store.createCompany(name || undefined);
    if (!result.ok) {
      setError(result.error ?? null);
      return;
    }
    setNewName('');
    setMessage('New company opened. Finish the short setup for this company when you are ready.');
  });

  const remove = (id: string) => run(async () => {
    const result = await store.deleteCompany(id);
    if (!result.ok) {
      if (!result.cancelled) setError(result.error ?? null);
      return;
    }
    setMessage(result.cleanupPending
      ? `Company removed after the complete Excel backup was saved to ${result.backupPath}. A protected cleanup copy remains temporarily; Tolvar will retry that cleanup safely when it next starts.`
      : `Company removed only after the complete Excel backup was saved to ${result.backupPath}.`);
  });

  return (
    <section className="space-y-4 border border-line bg-surface p-4" aria-labelledby="companies-heading">
      <h2 id="companies-heading" className="text-lg font-semibold text-ink">Your companies</h2>
      <p className="text-sm text-muted">
        Switch between companies without mixing their purchases, tanks or claim periods. Removing a company is blocked until a
        complete Excel backup of all periods, records, review history, evidence and every other retained company file has been saved and verified.
      </p>
      {!store.isNative ? <p className="text-sm text-muted">Open the Tolvar desktop app to create the verified Excel backup and remove a company.</p> : null}
      <div className="flex flex-wrap items-center gap-3">
        <span className="label">Active company</span>
        <CompanySwitcher entities={store.entities} activeEntityId={store.activeEntityId} disabled={busy} onSwitch={(id) => void store.switchCompany(id)} />
        <span className="text-sm text-muted">{store.entities.length} of {limit} used</span>
      </div>
      <ul className="divide-y divide-line border border-line">
        {store.entities.map((entity) => (
          <li key={entity.id} className="flex items-center justify-between gap-3 px-3 py-2" data-entity-id={entity.id}>
            <span className="text-ink">
              {companyDisplayName(entity)}
              {entity.id === store.activeEntityId ? <span className="ml-2 text-muted">(open now)</span> : null}
            </span>
            <span className="flex gap-2">
              {entity.id !== store.activeEntityId ? (
                <button type="button" className="btn-secondary" disabled={busy} onClick={() => void store.switchCompany(entity.id)}>Open</button>
              ) : null}
              {store.isNative ? (
                <button type="button" className="btn-secondary" disabled={busy} title="Create a complete Excel backup, then remove this company"
                  onClick={() => void remove(entity.id)}>
                  Backup &amp; remove…
                </button>
              ) : (
                <button type="button" className="btn-secondary" disabled title="Company removal requires the Tolvar desktop app">Desktop app required</button>
              )}
            </span>
          </li>
        ))}
      </ul>
      <div className="flex flex-wrap items-end gap-3">
        <div className="space-y-1">
          <label className="label" htmlFor="new-company-name">New company name (optional)</label>
          <input id="new-company-name" className="input" placeholder="e.g. Rietvlei Citrus Boerdery" value={newName}
            disabled={busy || !store.canAddCompany} onChange={(e) => setNewName(e.target.value)} />
        </div>
        <button type="button" className="btn-primary" disabled={busy || !store.canAddCompany} onClick={() => void add()}>Add company</button>
      </div>
      {!store.canAddCompany ? <p className="text-sm text-amber-800">You already have {limit} companies. Remove one before adding another.</p> : null}
      {error ? <p role="alert" className="text-sm text-red-700">{error}</p> : null}
      {message ? <p role="status" className="text-sm text-muted">{message}</p> : null}
      <HelperPanel title="Company profile">
        <p className="text-sm">
          The claimant must be a VAT vendor registered for diesel refunds. This profile feeds weekly sheets and the SARS support pack.
          You can keep up to {limit} companies on this computer, each with its own diesel records.
        </p>
      </HelperPanel>
    </section>
  );
}
