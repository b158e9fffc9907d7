// The start page: begin a new client file, or open or remove a saved one.
import { useState } from 'react';
import { ActionButton } from '../components/ActionButton.tsx';
import { formatLocalDateTime } from '../lib/format.ts';
import { exportVatWorkbook } from '../store/calls.ts';
import { removeClient } from '../store/factories.ts';
import type { VatClient, VatWorkbookStore } from '../store/records.ts';
import { clientLine } from '../setup/cycles.ts';
import { RemoveClientDialog } from './RemoveClientDialog.tsx';
import { errorText } from '@tolvar/web/bridge';

export interface StartPageProps {
  store: VatWorkbookStore;
  onStartNew: () => void;
  onOpen: (clientId: string) => void;
  /** Saves the reduced store and only then makes it the store; rejects when the save failed. */
  saveAndReplace: (next: VatWorkbookStore) => Promise<void>;
}

export function StartPage({ store, onStartNew, onOpen, saveAndReplace }: StartPageProps) {
  const [pending, setPending] = useState<VatClient | null>(null);
  const [running, setRunning] = useState(false);
  const [message, setMessage] = useState('');

  async function removeClientWithExport() {
    if (running || pending === null) return;
    setRunning(true);
    setMessage('');
    try {
      const path = await exportVatWorkbook(pending);
      if (path === null) {
        setMessage('Removal cancelled — the client was kept because the evidence export was cancelled.');
        return;
      }
      await saveAndReplace(removeClient(store, pending.id));
      setPending(null);
      setMessage(`Client removed. Evidence workbook exported to ${path}.`);
    } catch (error) {
      setMessage(`Remove failed: ${errorText(error)}. The client was not removed.`);
    } finally {
      setRunning(false);
    }
  }

  return (
    <div className="vat-start-grid">
      <section className="vat-card" aria-labelledby="start-new-title">
        <img src="./illustrations/vat-books.svg" alt="" width={96} height={96} />
        <p className="vat-eyebrow">Start here</p>
        <h2 id="start-new-title">New client VAT file</h2>
        <p className="vat-muted">
          Keep VAT201 submissions, books figures, reconciling items and supporting evidence together throughout the year. Everything
          stays on this computer — nothing is sent to the cloud.
        </p>
        <ActionButton onClick={onStartNew}>Start new client</ActionButton>
      </section>
      <section className="vat-card" aria-labelledby="open-existing-title">
        <p className="vat-eyebrow">Continue</p>
        <h2 id="open-existing-title">Open existing client</h2>
        <p className="vat-muted">Reopen a saved VAT file from local storage on this computer.</p>
        {store.clients.length === 0 ? (
          <div className="vat-empty">
            <p className="vat-strong">No saved clients yet</p>
            <p className="vat-muted">Start a new client to create the first VAT file — it takes about a minute.</p>
          </div>
        ) : (
          <ul className="vat-client-list">
            {store.clients.map((client) => {
              const imported = client.periods.filter((period) => period.vat201Imported).length;
              return (
                <li key={client.id} className="vat-client-row">
                  <div>
                    <p className="vat-strong">{client.clientName || 'Unnamed client'}</p>
                    <p className="vat-muted">{clientLine(client)}</p>
                    <p className="vat-muted vat-small">
                      {imported} of {client.periods.length} VAT201s imported · Last saved {formatLocalDateTime(client.updatedAt, '—')}
                    </p>
                  </div>
                  <div className="vat-client-row__buttons">
                    <ActionButton size="sm" onClick={() => onOpen(client.id)}>
                      Open
                    </ActionButton>
                    <button
                      type="button"
                      className="vat-button vat-button--quiet"
                      title="Export the working paper, then remove this client"
                      onClick={() => {
                        setMessage('');
                        setPending(client);
                      }}
                    >
                      Remove
                    </button>
                  </div>
                </li>
              );
            })}
          </ul>
        )}
        {message !== '' && (
          <p className="vat-message" role="status">
            {message}
          </p>
        )}
      </section>
      {pending && (
        <RemoveClientDialog
          client={pending}
          running={running}
          message={message}
          onCancel={() => {
            setPending(null);
            setMessage('');
          }}
          onConfirm={() => void removeClientWithExport()}
        />
      )}
    </div>
  );
}
