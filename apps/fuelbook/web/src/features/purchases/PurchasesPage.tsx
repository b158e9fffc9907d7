// The purchases page: the sample-demo controls, the company summary, the purchase form
// and the purchase history with reversal by ledger voids.
import { useState } from 'react';
import { WorkflowHelpButton } from '../../components/WorkflowBlockerPanel.tsx';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import { PurchaseForm } from './PurchaseForm.tsx';
import { PurchaseHistory } from './PurchaseHistory.tsx';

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
