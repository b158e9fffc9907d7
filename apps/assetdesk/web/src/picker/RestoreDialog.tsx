// Offered when a register file is corrupted, or missing, and its automatic backup
// exists. A damaged file is kept beside the register when the backup replaces it.
import { useState } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { Modal } from '../components/Modal.tsx';

export function RestoreDialog({ onRestore, onClose, missing = false }: { onRestore(): Promise<void>; onClose(): void; missing?: boolean }) {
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
      title={missing ? 'Register file missing' : 'Register file corrupted'}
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
      {missing ? (
        <p className="text-sm">The register file could not be found. Would you like to restore it from the last auto-backup?</p>
      ) : (
        <>
          <p className="text-sm">The register file is corrupted due to an improper shutdown. Would you like to restore from the last auto-backup?</p>
          <p className="adk-muted mt-2 text-sm">The damaged file is kept beside the register with “.corrupt” added to its name.</p>
        </>
      )}
      {error && (
        <p className="adk-error" role="alert">
          {error}
        </p>
      )}
    </Modal>
  );
}
