// "Remove register": export the whole register to a workbook and then delete it, or
// delete it without a backup after a typed name, a signature and a tick.
import { useState } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { Modal } from '../components/Modal.tsx';
import { call } from '../commands.ts';
import { exportAndRemoveRegister, RegisterRemovalCancelled } from '../exports/exportAndRemoveRegister.ts';
import type { RegisterSummary } from '../records.ts';

export type RemovalResult = { mode: 'export'; savedPath: string } | { mode: 'delete' };

export function canDeleteWithoutBackup(ticked: boolean, typedName: string, displayName: string, signature: string): boolean {
  return ticked && typedName.trim() === displayName.trim() && signature.trim().length >= 2;
}

export function RemoveRegisterDialog({
  register,
  displayName,
  onRemoved,
  onClose,
}: {
  register: RegisterSummary;
  displayName: string;
  onRemoved(result: RemovalResult): void;
  onClose(): void;
}) {
  const [mode, setMode] = useState<'export' | 'delete'>('export');
  const [ticked, setTicked] = useState(false);
  const [typed, setTyped] = useState('');
  const [signature, setSignature] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const choose = (next: 'export' | 'delete') => {
    setMode(next);
    setError(null);
  };
  const run = async () => {
    setBusy(true);
    setError(null);
    try {
      if (mode === 'export') {
        const savedPath = await exportAndRemoveRegister({ path: register.path, filename: register.filename });
        onRemoved({ mode, savedPath });
      } else {
        await call('delete_register', { path: register.path });
        onRemoved({ mode });
      }
    } catch (failure) {
      if (failure instanceof RegisterRemovalCancelled) return onClose();
      setError(errorText(failure));
      setBusy(false);
    }
  };
  const deleteReady = canDeleteWithoutBackup(ticked, typed, displayName, signature);
  return (
    <Modal
      title="Remove register"
      subtitle={`${displayName} (${register.filename})`}
      onClose={onClose}
      busy={busy}
      footer={
        <>
          <button type="button" className="adk-btn" disabled={busy} onClick={onClose}>
            Cancel
          </button>
          {mode === 'export' ? (
            <button type="button" className="adk-btn-primary" disabled={busy} onClick={() => void run()}>
              {busy ? 'Exporting & removing…' : 'Export to Excel & remove'}
            </button>
          ) : (
            <button type="button" className="adk-btn-danger" disabled={busy || !deleteReady} onClick={() => void run()}>
              {busy ? 'Deleting…' : 'Delete forever without backup'}
            </button>
          )}
        </>
      }
    >
      <fieldset className="space-y-2" disabled={busy}>
        <legend className="adk-label">Before removing</legend>
        <label className="flex items-start gap-2 text-sm">
          <input type="radio" name="adk-remove-mode" className="mt-1" checked={mode === 'export'} onChange={() => choose('export')} />
          <span>
            <span className="font-semibold">Export to Excel, then remove</span>
            <span className="adk-help block">Recommended. Saves settings, assets, and audit logs, then deletes the local JSON file.</span>
          </span>
        </label>
        <label className="flex items-start gap-2 text-sm">
          <input type="radio" name="adk-remove-mode" className="mt-1" checked={mode === 'delete'} onChange={() => choose('delete')} />
          <span>
            <span className="font-semibold">Delete without backup</span>
            <span className="adk-help block">Permanently destroy this register. No Excel file. No recovery in the app.</span>
          </span>
        </label>
      </fieldset>
      {mode === 'export' ? (
        <p className="text-sm">
          This will export the full register to Excel (settings, assets, and audit logs), then permanently delete the local JSON file. Cancelling the save dialog keeps the register.
        </p>
      ) : (
        <div className="space-y-3">
          <div className="rounded-lg border border-red-300 bg-red-50 p-3 text-sm text-red-900">
            <p className="font-bold">Warning — permanent data loss</p>
            <ul className="ml-4 list-disc">
              <li>Everything in this register will be erased: settings, assets, and audit trails.</li>
              <li>No Excel backup will be created.</li>
              <li>Tolvar cannot restore this register afterwards.</li>
              <li>Only continue if you already have an independent copy elsewhere, or you truly intend to discard the data.</li>
            </ul>
          </div>
          <label className="flex items-start gap-2 text-sm">
            <input type="checkbox" className="mt-1" checked={ticked} disabled={busy} onChange={(e) => setTicked(e.target.checked)} />
            <span>I understand that all data will be permanently lost and that I am choosing to delete without any backup.</span>
          </label>
          <div>
            <label className="adk-label" htmlFor="adk-remove-name">
              Type the register name to confirm
            </label>
            <input id="adk-remove-name" className="adk-input" placeholder={displayName} value={typed} disabled={busy} onChange={(e) => setTyped(e.target.value)} />
            <p className="adk-help">Exact match required: {displayName}</p>
          </div>
          <div>
            <label className="adk-label" htmlFor="adk-remove-signature">
              Sign to accept (full name)
            </label>
            <input id="adk-remove-signature" className="adk-input" placeholder="Type your full name" value={signature} disabled={busy} onChange={(e) => setSignature(e.target.value)} />
            <p className="adk-help">Your signature records that you accept permanent deletion without backup.</p>
          </div>
        </div>
      )}
      {error && (
        <p className="adk-error" role="alert">
          {error}
        </p>
      )}
    </Modal>
  );
}

export function RemovedDialog({ displayName, result, onClose }: { displayName: string; result: RemovalResult; onClose(): void }) {
  return (
    <Modal
      title="Register removed"
      onClose={onClose}
      footer={
        <button type="button" className="rounded-xl bg-[#1aa896] px-4 py-1.5 text-sm font-semibold text-white hover:bg-[#148f80]" onClick={onClose}>
          Done
        </button>
      }
    >
      {result.mode === 'export' ? (
        <>
          <p className="text-sm">{displayName} was exported and deleted from this device.</p>
          <p className="adk-mono break-all text-xs">{result.savedPath}</p>
        </>
      ) : (
        <>
          <p className="text-sm">{displayName} was permanently deleted from this device with no Excel backup.</p>
          <p className="text-sm">All local register data for this client is gone. There is no in-app recovery.</p>
        </>
      )}
    </Modal>
  );
}
