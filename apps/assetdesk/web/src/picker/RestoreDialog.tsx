// Offered when a register file is corrupted and its automatic backup exists.
import { useState } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { Modal } from '../components/Modal.tsx';

export function RestoreDialog({ onRestore, onClose }: { onRestore(): Promise<void>; onClose(): void }) {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const restore = async () => {
    setBusy(true);
    setError(null);
    try {
      await onRestore();
    } catch (failure) {
      setError(errorText(failure));
      setBusy(false);
    }
  };
  return (
    <Modal
      title="Register file corrupted"
      onClose={onClose}
      busy={busy}
      role="alertdialog"
      footer={
        <>
          <button type="button" className="adk-btn" disabled={busy} onClick={onClose}>
            Cancel
          </button>
          <button type="button" className="adk-btn-primary" disabled={busy} onClick={() => void restore()}>
            {busy ? 'Restoring…' : 'Restore'}
          </button>
        </>
      }
    >
      <p className="text-sm">The register file is corrupted due to an improper shutdown. Would you like to restore from the last auto-backup?</p>
      {error && (
        <p className="adk-error" role="alert">
          {error}
        </p>
      )}
    </Modal>
  );
}
