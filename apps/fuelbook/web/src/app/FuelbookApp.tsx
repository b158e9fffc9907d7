// fuelbook's frame: the open company from the document store, its notices, the
// company list with the company actions, and the business name. The working screens
// mount inside it later.
import { useState } from 'react';
import { DocumentProvider, useDocument } from '../providers/DocumentProvider.tsx';
import { companyDisplayName } from '../lib/model/workspace.ts';

export function FuelbookApp() {
  return (
    <main className="fuel-frame" data-testid="fuelbook-frame">
      <header className="fuel-frame__header">
        <svg className="fuel-mark" viewBox="0 0 400 400" aria-hidden="true">
          <path d="M227.5 100 142.5 200 227.5 300" fill="none" stroke="currentColor" strokeWidth="26"
            strokeLinecap="round" strokeLinejoin="round" />
          <circle cx="260" cy="200" r="12" fill="#14B8A6" />
        </svg>
        <h1>Tolvar Fuelbook</h1>
      </header>
      <DocumentProvider>
        <CompanyFrame />
      </DocumentProvider>
    </main>
  );
}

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
