// "Record a diesel purchase": the supplier invoice, its three linked amounts and where
// its litres went (one destination or split lines), with inline registration of a
// destination that is not on a register yet.
import { useState } from 'react';
import { LiveDateInput } from '@tolvar/web/LiveDateInput.tsx';
import { SelectField, type SelectOption } from '../../components/SelectField.tsx';
import type { DestinationKind, DieselDocument } from '../../lib/model/document.ts';
import { selectedPeriod } from '../../lib/model/periods.ts';
import { clampLitres, now, today } from '../../lib/model/units.ts';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import { AmountField } from './AmountField.tsx';
import { commitAmountExVat, commitAmountInclVat, commitVatAmount, type Amount } from './amountLinkage.ts';
import { emptyLine, emptyPurchaseForm, purchaseFromForm, recordPurchase, type DestinationLine, type PurchaseForm as FormState } from './purchaseEntry.ts';
import { RegistrationPanel } from './RegistrationPanel.tsx';

/** Which picker a registration panel belongs to: the single destination, or a split line. */
type PanelTarget = { line: 'single' | number; kind: DestinationKind } | null;

function destinationOptions(doc: DieselDocument): SelectOption[] {
  return [
    ...doc.tanks.filter((t) => t.active).map((t) => ({ value: `tank::${t.id}`, label: `${t.code}: ${t.name}`, groupLabel: 'Tanks' })),
    ...doc.assets.filter((a) => a.active).map((a) => ({ value: `direct_asset::${a.id}`, label: `${a.code}: ${a.name}`, groupLabel: 'Machines' })),
    ...doc.portableBatches.filter((b) => b.active).map((b) => ({ value: `portable_batch::${b.id}`, label: `${b.code}: ${b.name}`, groupLabel: 'Portable batches' })),
  ];
}

const numberOrEmpty = (text: string): number | '' => (text === '' ? '' : clampLitres(text));

export function PurchaseForm() {
  const { doc, updateDoc } = useDocument();
  const startDate = selectedPeriod(doc)?.startDate || today();
  const [form, setForm] = useState<FormState>(() => emptyPurchaseForm(startDate));
  const [panel, setPanel] = useState<PanelTarget>(null);
  const [errors, setErrors] = useState<string[]>([]);
  const [warnings, setWarnings] = useState<string[]>([]);
  const [message, setMessage] = useState<string | null>(null);
  const set = (change: Partial<FormState>) => setForm((f) => ({ ...f, ...change }));
  const amounts = { amountExVat: form.amountExVat, vatAmount: form.vatAmount, amountInclVat: form.amountInclVat };
  const options = destinationOptions(doc);
  const activities = doc.activities.filter((a) => a.active);

  const setLine = (line: 'single' | number, change: Partial<DestinationLine>) =>
    setForm((f) => (line === 'single'
      ? { ...f, single: { ...f.single, ...change } }
      : { ...f, lines: f.lines.map((l, i) => (i === line ? { ...l, ...change } : l)) }));

  const submit = () => {
    setErrors([]);
    setWarnings([]);
    setMessage(null);
    const at = now();
    const draft = purchaseFromForm(doc, form, { now: at });
    if (!draft.ok) {
      setErrors(draft.errors);
      return;
    }
    const recorded = recordPurchase(doc, draft.purchase, at);
    if (!recorded.ok) {
      setErrors(recorded.errors);
      return;
    }
    updateDoc((latest) => {
      const result = recordPurchase(latest, draft.purchase, at);
      return result.ok ? result.doc : latest;
    });
    setWarnings(recorded.warnings);
    setMessage(`Saved invoice ${draft.purchase.invoiceNumber}: ${draft.purchase.litresMl / 1000} L routed to the litre ledger.`);
    setForm(emptyPurchaseForm(form.date));
    setPanel(null);
  };

  const picker = (line: 'single' | number, value: DestinationLine, id: string) => {
    if (panel && panel.line === line) {
      return (
        <RegistrationPanel kind={panel.kind} idPrefix={`${id}-register`} onCancel={() => setPanel(null)}
          onRegistered={(entityId, text) => {
            setLine(line, { kind: panel.kind, entityId });
            setPanel(null);
            setMessage(text);
          }} />
      );
    }
    const registerLinks = (style: string) => (
      <div className="flex flex-wrap gap-3">
        {(['tank', 'direct_asset', 'portable_batch'] as const).map((kind) => (
          <button key={kind} type="button" className={style} onClick={() => setPanel({ line, kind })}>
            {kind === 'tank' ? 'Register a tank' : kind === 'direct_asset' ? 'Register a machine' : 'Register a batch'}
          </button>
        ))}
      </div>
    );
    if (options.length === 0) {
      return (
        <div className="space-y-2">
          <p className="text-sm text-muted">No tanks, machines, or batches registered yet. You can only send diesel to something on the register.</p>
          {registerLinks('btn-secondary')}
        </div>
      );
    }
    return (
      <div className="space-y-1">
        <SelectField id={id} ariaLabel="Destination" placeholder="Select a destination…" options={options}
          value={value.entityId ? `${value.kind}::${value.entityId}` : ''}
          onChange={(v) => {
            const [kind, entityId] = v.split('::');
            setLine(line, { kind: kind as DestinationKind, entityId });
          }} />
        {registerLinks('text-xs text-signal-deep underline')}
      </div>
    );
  };

  const machineFields = (line: 'single' | number, value: DestinationLine, id: string, plain: boolean) => (
    <div className="grid gap-3 md:grid-cols-2">
      <div className="space-y-1" data-guide-target={line === 'single' ? 'purchase-activity' : undefined}>
        <label className="label" htmlFor={`${id}-activity`}>Activity at fill</label>
        {plain ? (
          <select id={`${id}-activity`} className="input" value={value.activityId} onChange={(e) => setLine(line, { activityId: e.target.value })}>
            <option value="">Select an activity…</option>
            {activities.map((a) => <option key={a.id} value={a.id}>{`${a.code}: ${a.name}`}</option>)}
          </select>
        ) : (
          <SelectField id={`${id}-activity`} ariaLabel="Activity at fill" placeholder="Select an activity…" value={value.activityId}
            options={activities.map((a) => ({ value: a.id, label: `${a.code} · ${a.name}` }))} onChange={(v) => setLine(line, { activityId: v })} />
        )}
      </div>
      <div className="space-y-1">
        <label className="label" htmlFor={`${id}-meter`}>Meter reading at fill</label>
        <input id={`${id}-meter`} className="input" type="number" min={0} max={10_000_000} placeholder="Hours or kilometres" value={value.meterReading}
          onChange={(e) => setLine(line, { meterReading: numberOrEmpty(e.target.value) })} />
      </div>
    </div>
  );

  const commitAmounts = (next: typeof amounts) => set(next);

  return (
    <section className="space-y-4 border border-line bg-surface p-4" data-guide-target="purchase-form" aria-labelledby="purchase-form-heading">
      <div>
        <h2 id="purchase-form-heading" className="text-lg font-semibold text-ink">Record a diesel purchase</h2>
        <p className="text-sm text-muted">
          Capture the supplier invoice and where the litres went. Destinations must be tanks, machines, or batches you have registered. Split lines must add up to the invoice litres.
        </p>
      </div>
      <div className="grid gap-3 md:grid-cols-4">
        <div className="space-y-1">
          <label className="label" htmlFor="purch-date">Date</label>
          <LiveDateInput id="purch-date" className="input" value={form.date} onValueChange={(v) => set({ date: v })} />
        </div>
        <div className="space-y-1">
          <label className="label" htmlFor="purch-supplier">Supplier</label>
          <input id="purch-supplier" className="input" placeholder="e.g. Overberg Agri Fuels" value={form.supplier} onChange={(e) => set({ supplier: e.target.value })} />
        </div>
        <div className="space-y-1">
          <label className="label" htmlFor="purch-invoice">Invoice number</label>
          <input id="purch-invoice" className="input" placeholder="As printed on the invoice" value={form.invoiceNumber} onChange={(e) => set({ invoiceNumber: e.target.value })} />
        </div>
        <div className="space-y-1">
          <label className="label" htmlFor="purch-litres">Litres</label>
          <input id="purch-litres" className="input" type="number" min={0} max={10_000_000} placeholder="1000" value={form.litres}
            onChange={(e) => set({ litres: numberOrEmpty(e.target.value) })} />
        </div>
        <div className="space-y-1">
          <label className="label" htmlFor="purch-excl">Amount excl. VAT (R)</label>
          <AmountField id="purch-excl" value={form.amountExVat} onCommit={(v: Amount) => commitAmounts(commitAmountExVat(amounts, v))} />
        </div>
        <div className="space-y-1">
          <label className="label" htmlFor="purch-vat">VAT (R)</label>
          <AmountField id="purch-vat" value={form.vatAmount} onCommit={(v: Amount) => commitAmounts(commitVatAmount(amounts, v))} />
        </div>
        <div className="space-y-1">
          <label className="label" htmlFor="purch-incl">Amount incl. VAT (R)</label>
          <AmountField id="purch-incl" value={form.amountInclVat} onCommit={(v: Amount) => commitAmounts(commitAmountInclVat(amounts, v))} />
        </div>
      </div>

      <div className="space-y-3" data-guide-target="purchase-form-destination">
        <div className="flex items-center justify-between gap-3">
          <span className="label">Destination</span>
          <label className="flex items-center gap-2 text-sm text-ink">
            <input type="checkbox" checked={form.split} onChange={(e) => {
              set({ split: e.target.checked });
              setPanel(null);
            }} />
            Split across destinations
          </label>
        </div>
        {!form.split ? (
          <div className="space-y-3">
            {picker('single', form.single, 'purch-dest-entity')}
            <p className="text-xs text-muted">Pick the tank, machine, or batch that received the diesel. Register a new one if it is not listed.</p>
            {form.single.kind === 'direct_asset' && form.single.entityId ? (
              <div className="space-y-2">
                {machineFields('single', form.single, 'purch-single', false)}
                <p className="text-xs text-muted">Activity and meter evidence are required before a direct fill can be confirmed eligible. Missing evidence keeps the item pending review.</p>
              </div>
            ) : null}
          </div>
        ) : (
          <div className="space-y-3 border border-line p-3">
            <p className="font-semibold text-ink">Split lines (must total invoice litres)</p>
            {form.lines.map((line, index) => (
              <div key={index} className="space-y-2 border-b border-line pb-3" data-split-line={index}>
                <div className="grid gap-3 md:grid-cols-[2fr_1fr]">
                  <div className="space-y-1">
                    <span className="label">Destination</span>
                    {picker(index, line, `purchase-destination-split-${index}`)}
                  </div>
                  <div className="space-y-1">
                    <label className="label" htmlFor={`purchase-split-litres-${index}`}>Litres</label>
                    <input id={`purchase-split-litres-${index}`} className="input" type="number" min={0} max={10_000_000} value={line.litres}
                      onChange={(e) => setLine(index, { litres: numberOrEmpty(e.target.value) })} />
                  </div>
                </div>
                {line.kind === 'direct_asset' && line.entityId ? machineFields(index, line, `purchase-split-${index}`, true) : null}
              </div>
            ))}
            <div className="flex gap-2">
              <button type="button" className="btn-secondary" onClick={() => set({ lines: [...form.lines, emptyLine()] })}>Add split line</button>
              {form.lines.length > 1 ? (
                <button type="button" className="btn-secondary" onClick={() => {
                  const removed = form.lines.length - 1;
                  set({ lines: form.lines.slice(0, -1) });
                  if (panel && typeof panel.line === 'number' && panel.line >= removed) setPanel(null);
                }}>Remove last line</button>
              ) : null}
            </div>
          </div>
        )}
      </div>

      <div className="space-y-1">
        <label className="label" htmlFor="purch-notes">Notes (optional)</label>
        <input id="purch-notes" className="input" placeholder="Delivery note, dip reading, etc." value={form.notes} onChange={(e) => set({ notes: e.target.value })} />
      </div>
      {errors.length > 0 ? <ul role="alert" className="list-disc pl-5 text-sm text-red-700">{errors.map((e) => <li key={e}>{e}</li>)}</ul> : null}
      {warnings.length > 0 ? <ul className="list-disc pl-5 text-sm text-amber-800" data-purchase-warnings="">{warnings.map((w) => <li key={w}>{w}</li>)}</ul> : null}
      {message ? <p role="status" className="text-sm text-muted">{message}</p> : null}
      <button type="button" className="btn-primary" data-guide-target="purchase-submit" onClick={submit}>Post purchase</button>
    </section>
  );
}
