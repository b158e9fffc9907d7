// The IAS 8 reason dialog: a change in accounting estimate or in settings that move
// accounting or tax figures needs a reason, which the audit trail keeps.
import { useRef, useState } from 'react';
import { Modal } from './Modal.tsx';

export function ReasonDialog({ onConfirm, onCancel, busy = false, error }: { onConfirm(reason: string): void; onCancel(): void; busy?: boolean; error?: string | null }) {
  const [reason, setReason] = useState('');
  const field = useRef<HTMLTextAreaElement>(null);
  return (
    <Modal
      title="WARNING: Accounting estimate change"
      role="alertdialog"
      onClose={onCancel}
      busy={busy}
      testId="ias8-dialog"
      footer={
        <>
          <button type="button" className="adk-btn" disabled={busy} onClick={onCancel}>
            Cancel
          </button>
          <button type="button" className="adk-btn-primary" disabled={busy || !reason.trim()} onClick={() => onConfirm(reason.trim())}>
            {busy ? 'Saving…' : 'Confirm change'}
          </button>
        </>
      }
    >
      <p className="rounded-lg border border-amber-300 bg-amber-50 p-3 text-sm text-amber-900">
        You are changing a core accounting estimate. Per IAS 8, this change will apply prospectively, permanently affect forward-looking asset valuations, require an explicit note disclosure in your Financial Statements, and generate an immutable audit trail record.
      </p>
      <div>
        <label className="adk-label" htmlFor="adk-ias8-reason">
          Reason for change <span aria-hidden="true">*</span>
        </label>
        <textarea
          id="adk-ias8-reason"
          ref={field}
          autoFocus
          required
          className="adk-input"
          rows={3}
          placeholder="e.g. Revised useful lives following independent valuation…"
          value={reason}
          disabled={busy}
          onChange={(e) => setReason(e.target.value)}
        />
        <p className="adk-help">Required. This reason is recorded permanently in the register audit log.</p>
      </div>
      {error && (
        <p className="adk-error" role="alert">
          {error}
        </p>
      )}
    </Modal>
  );
}
