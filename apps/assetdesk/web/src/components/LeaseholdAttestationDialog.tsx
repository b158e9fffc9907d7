// Section 11(g): the conditions a leasehold improvement's allowance rests on, confirmed
// before each save of such an asset.
import { useState } from 'react';
import { Modal } from './Modal.tsx';

export function LeaseholdAttestationDialog({ busy, onConfirm, onCancel }: { busy: boolean; onConfirm(): void; onCancel(): void }) {
  const [ticked, setTicked] = useState(false);
  return (
    <Modal
      title="Section 11(g) — Leasehold Improvements"
      onClose={onCancel}
      busy={busy}
      footer={
        <>
          <button type="button" className="adk-btn" disabled={busy} onClick={onCancel}>
            Cancel
          </button>
          <button type="button" className="adk-btn-primary" disabled={busy || !ticked} onClick={onConfirm}>
            {busy ? 'Saving…' : 'Confirm & Save'}
          </button>
        </>
      }
    >
      <p className="text-sm">Before saving, confirm that all SARS Section 11(g) conditions are met and documented:</p>
      <ul className="ml-5 list-disc text-sm">
        <li>A contractual obligation exists in the lease agreement.</li>
        <li>The improvements are used for income production.</li>
        <li>The lessor is a taxable entity (not tax-exempt).</li>
      </ul>
      <label className="flex items-center gap-2 text-sm">
        <input type="checkbox" checked={ticked} disabled={busy} onChange={(e) => setTicked(e.target.checked)} />
        I confirm these conditions are met and documented.
      </label>
    </Modal>
  );
}
