// The removal dialog: the client's working paper is exported first; only an export that
// was written and a save that succeeded remove the client.
import { useRef } from 'react';
import { trapTab, useDialogFocus } from '@tolvar/web/dialog/dialogFocus.ts';
import { useEscape } from '@tolvar/web/dialog/useEscape.ts';
import type { VatClient } from '../store/records.ts';

export interface RemoveClientDialogProps {
  client: VatClient;
  running: boolean;
  message: string;
  onCancel: () => void;
  onConfirm: () => void;
}

export function RemoveClientDialog({ client, running, message, onCancel, onConfirm }: RemoveClientDialogProps) {
  const dialog = useRef<HTMLDivElement>(null);
  const cancel = useRef<HTMLButtonElement>(null);
  useDialogFocus(true, dialog, cancel);
  useEscape(!running, onCancel);
  return (
    <div className="vat-backdrop">
      <div ref={dialog} className="vat-dialog" role="dialog" aria-modal="true" aria-labelledby="remove-client-title" onKeyDown={trapTab}>
        <h2 id="remove-client-title">Remove client</h2>
        <p className="vat-muted">
          {client.clientName || 'Unnamed client'} · VAT {client.vatNumber || '—'} · FY{client.financialYear}
        </p>
        <p>
          This will <strong>export the full VAT working paper to Excel</strong> (periods, VAT201 sources, books figures, reconciling
          items and the audit trail), then <strong>permanently remove</strong> this client from the local VAT file. Cancelling the
          export keeps the client.
        </p>
        {message !== '' && (
          <p className="vat-text-danger" role="alert">
            {message}
          </p>
        )}
        <div className="vat-dialog__buttons">
          <button ref={cancel} type="button" className="vat-button" disabled={running} onClick={onCancel}>
            Cancel
          </button>
          <button type="button" className="vat-button vat-button--danger" disabled={running} onClick={onConfirm}>
            {running ? 'Exporting…' : 'Export to Excel & remove'}
          </button>
        </div>
      </div>
    </div>
  );
}
