// The purchases page: the sample-demo controls, the company summary, the purchase form
// and the purchase history with reversal by ledger voids.
import { useState } from 'react';
import { WorkflowHelpButton } from '../../components/WorkflowBlockerPanel.tsx';
import { formatLitres, formatRand, mlToLitres, newId, now } from '../../lib/model/units.ts';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import { DESTINATION_LABEL, purchaseHistory, purchaseLedgerState, reversePurchase } from './purchaseEntry.ts';
import { PurchaseForm } from './PurchaseForm.tsx';

export function PurchasesPage() {
  const { doc } = useDocument();
  return (
    <div className="space-y-5">
      <div className="helper-panel">
        <p className="font-semibold text-ink">Diesel purchases</p>
        <p className="text-sm">
          Capture supplier invoices and route every delivery into a tank or directly to an asset. Company, tanks, assets and activities each have
          their own setup page. The sample farm demo opens separately and never replaces this client.
        </p>
      </div>
      <SampleDemoControls />
      <div className="border border-line bg-surface p-3 text-sm">
        <p className="font-semibold text-ink">{doc.business.name.trim() || 'Unnamed business'}</p>
        <p className="text-muted">VAT {doc.business.vatNumber.trim() || 'n/a'}</p>
        <p className="text-muted">Tanks: {doc.tanks.length > 0 ? doc.tanks.map((t) => `${t.code}${t.active ? '' : ' (inactive)'}`).join(', ') : 'none'}</p>
        <p className="text-muted">Operators: {doc.operators.length > 0 ? doc.operators.map((o) => o.code).join(', ') : 'none'}</p>
      </div>
      <PurchaseForm />
      <PurchaseHistory />
    </div>
  );
}

function SampleDemoControls() {
  const store = useDocument();
  const [running, setRunning] = useState(false);
  const [status, setStatus] = useState<string | null>(null);
  const run = async (action: () => Promise<{ ok: boolean; error?: string }>, done?: string) => {
    setRunning(true);
    setStatus(null);
    try {
      const result = await action();
      setStatus(result.ok ? (done ?? null) : (result.error ?? null));
    } finally {
      setRunning(false);
    }
  };
  const busy = running || store.busy;
  return (
    <div className="flex flex-wrap items-center gap-3">
      {store.isSampleDemo ? (
        <>
          <button type="button" className="btn-secondary" disabled={busy} onClick={() => {
            if (window.confirm('Reset only the sample farm demo to its original sample data?')) void run(store.resetSampleDemo, 'Sample farm demo reset.');
          }}>Reset sample demo</button>
          <button type="button" className="btn-secondary" disabled={busy} onClick={() => void run(store.returnToClientData)}>Return to client data</button>
        </>
      ) : (
        <>
          <button type="button" className="btn-secondary" disabled={busy} onClick={() => void run(store.openSampleDemo)}>Open sample farm demo</button>
          <WorkflowHelpButton topicId="demo_safety" className="text-sm text-signal-deep underline" />
        </>
      )}
      {status ? <p role="status" className="text-sm text-muted">{status}</p> : null}
    </div>
  );
}

const STATE_CLASS = { 'No lines': 'status status-warn', Posted: 'status status-ok', Reversed: 'status status-muted' } as const;

function PurchaseHistory() {
  const { doc, updateDoc } = useDocument();
  const [error, setError] = useState<string | null>(null);
  const [message, setMessage] = useState<string | null>(null);
  const reverse = (id: string, invoice: string) => {
    setError(null);
    setMessage(null);
    if (!window.confirm(`Reverse invoice ${invoice}? Ledger lines stay on file as voided. Nothing is hard-deleted.`)) return;
    const at = now();
    // Reversal ids are drawn once, so the change applied to the latest document matches this preview.
    const ids: string[] = [];
    const createId = (prefix: string) => {
      const id = newId(prefix);
      ids.push(id);
      return id;
    };
    const preview = reversePurchase(doc, id, { now: at, createId });
    if (!preview.ok) {
      setError(preview.error);
      return;
    }
    updateDoc((latest) => {
      let next = 0;
      const result = reversePurchase(latest, id, { now: at, createId: (prefix) => ids[next++] ?? newId(prefix) });
      return result.ok ? result.doc : latest;
    });
    setMessage(`Reversed invoice ${invoice}. Original lines are voided with matching reversals.`);
  };
  const rows = purchaseHistory(doc.purchases);
  return (
    <section className="space-y-3 border border-line bg-surface p-4" data-guide-target="purchase-history" aria-labelledby="purchase-history-heading">
      <h2 id="purchase-history-heading" className="text-lg font-semibold text-ink">Purchases</h2>
      <p className="text-sm text-muted">Reverse a mistaken invoice with ledger voids. Do not delete posted litre lines.</p>
      {error ? <p role="alert" className="text-sm text-red-700">{error}</p> : null}
      {message ? <p role="status" className="text-sm text-muted">{message}</p> : null}
      {rows.length === 0 ? <p className="text-sm text-muted">No purchases recorded yet.</p> : (
        <table className="w-full text-sm">
          <thead>
            <tr>
              {['Date', 'Supplier', 'Invoice', 'Litres', 'Incl. VAT', 'Where it went', 'Ledger'].map((h) => <th key={h} className="th">{h}</th>)}
              <th className="th"><span className="sr-only">Actions</span></th>
            </tr>
          </thead>
          <tbody>
            {rows.map((p) => {
              const state = purchaseLedgerState(p, doc);
              return (
                <tr key={p.id} data-purchase-id={p.id}>
                  <td className="td">{p.date}</td>
                  <td className="td">{p.supplier}</td>
                  <td className="td">{p.invoiceNumber}</td>
                  <td className="td">{formatLitres(mlToLitres(p.litresMl))}</td>
                  <td className="td">{formatRand(p.amountInclVat)}</td>
                  <td className="td" data-guide-target="purchase-history-destination" data-guide-record-id={p.id}>{DESTINATION_LABEL[p.destinationKind] ?? p.destinationKind}</td>
                  <td className="td"><span className={STATE_CLASS[state]}>{state}</span></td>
                  <td className="td">
                    {state === 'Posted' ? <button type="button" className="btn-secondary" onClick={() => reverse(p.id, p.invoiceNumber)}>Reverse</button> : null}
                  </td>
                </tr>
              );
            })}
          </tbody>
        </table>
      )}
    </section>
  );
}
