// A bare page over fuelbook's document store for the store's browser tests: the open
// company's notices, the companies with switch, add and the sample demo actions, and the
// business name typed straight into the document. The tests serve it in place of the
// page's script, so the store runs as it does in the program, without the screens.
import { createRoot } from 'react-dom/client';
import { useState } from 'react';
import { DocumentProvider, useDocument } from '../../../apps/fuelbook/web/src/providers/DocumentProvider.tsx';
import { companyDisplayName } from '../../../apps/fuelbook/web/src/lib/model/workspace.ts';

function CompanyFrame() {
  const store = useDocument();
  const [message, setMessage] = useState<string | null>(null);
  const act = async (action: () => Promise<{ ok: boolean; error?: string }>) => {
    const result = await action();
    setMessage(result.ok ? null : (result.error ?? null));
  };
  return (
    <section className="fuel-frame__workspace" aria-label="Companies">
      {store.loadFailure && <p className="fuel-frame__error" role="alert">{store.loadFailure}</p>}
      {store.saveFailure && <p className="fuel-frame__error" role="alert" data-testid="save-failure">{store.saveFailure}</p>}
      {store.recoveryNotice && (
        <p className="fuel-frame__notice" role="status">
          {store.recoveryNotice}{' '}
          <button type="button" onClick={store.dismissRecoveryNotice}>Dismiss</button>
        </p>
      )}
      {message && <p className="fuel-frame__error" role="alert">{message}</p>}
      <ul className="fuel-frame__companies">
        {store.entities.map((entity) => (
          <li key={entity.id} data-entity-id={entity.id} aria-current={entity.id === store.activeEntityId}>
            <button type="button" disabled={store.busy || store.isSampleDemo} onClick={() => void store.switchCompany(entity.id)}>
              {companyDisplayName(entity)}
            </button>
          </li>
        ))}
      </ul>
      <div className="fuel-frame__actions">
        {store.isSampleDemo ? (
          <>
            <button type="button" onClick={() => void act(store.resetSampleDemo)}>Reset sample demo</button>
            <button type="button" onClick={() => void act(store.returnToClientData)}>Return to client data</button>
          </>
        ) : (
          <>
            <button type="button" onClick={() => void act(() => store.createCompany())}>Add company</button>
            <button type="button" onClick={() => void act(store.openSampleDemo)}>Open sample farm demo</button>
          </>
        )}
      </div>
      <label className="fuel-frame__field">
        Business name
        <input
          value={store.doc.business.name}
          readOnly={store.busy}
          onChange={(event) => {
            const name = event.target.value;
            store.updateDoc((doc) => ({ ...doc, business: { ...doc.business, name } }));
          }}
        />
      </label>
      {store.isSampleDemo && <p className="fuel-frame__notice">Sample farm demo: {store.doc.business.name}</p>}
      <p className="fuel-frame__data-dir">Evidence folder: {store.evidenceRootHint}</p>
    </section>
  );
}

createRoot(document.getElementById('root')!).render(
  <DocumentProvider>
    <CompanyFrame />
  </DocumentProvider>,
);
