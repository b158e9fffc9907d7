// Reversing a disposal from the disposals schedule: the asset returns to active status
// and the cleared detail stays in its audit trail.
import { useState } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { formatMoney } from '../model/money.ts';
import { Modal } from '../components/Modal.tsx';
import { useAssetActions } from '../store/AssetProvider.tsx';
import type { DisposalRow } from '../reports/disposalsReport.ts';

const dayMonthYear = (date: string) => date.split('-').reverse().join('/');

export function ReverseDisposalDialog({ row, onClose }: { row: DisposalRow; onClose(): void }) {
  const actions = useAssetActions();
  const [reason, setReason] = useState('');
  const [error, setError] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const submit = async () => {
    if (reason.trim() === '') {
      setError('A reason is required to reverse a disposal.');
      return;
    }
    setBusy(true);
    setError(null);
    try {
      await actions.reverseDisposal(row.assetReference, reason.trim());
      onClose();
    } catch (failure) {
      setError(`Could not reverse disposal: ${errorText(failure)}`);
    } finally {
      setBusy(false);
    }
  };
  return (
    <Modal
      title="Reverse Disposal"
      subtitle={`${row.assetReference} — ${row.description}`}
      onClose={onClose}
      busy={busy}
      testId="reverse-disposal-dialog"
      footer={
        <>
          <button type="button" className="adk-btn" disabled={busy} onClick={onClose}>
            Cancel
          </button>
          <button type="button" className="adk-btn-primary" disabled={busy} onClick={() => void submit()}>
            {busy ? 'Reversing…' : 'Reverse Disposal'}
          </button>
        </>
      }
    >
      <p className="font-semibold">This restores the asset to active status.</p>
      <p className="adk-help">
        The disposal date, proceeds, and profit/loss will be cleared from the asset — the full prior detail is preserved in the audit trail below, not deleted. After
        reversing, correct the asset via Edit Asset and record the disposal again via Dispose Asset.
      </p>
      <dl className="grid grid-cols-2 gap-1 text-sm">
        <dt>Disposal date</dt>
        <dd className="adk-mono">{dayMonthYear(row.disposalDate)}</dd>
        <dt>Proceeds</dt>
        <dd className="adk-mono">{formatMoney(row.proceeds)}</dd>
        <dt>Profit / (Loss) on Disposal</dt>
        <dd className="adk-mono">{formatMoney(row.bookGain - row.bookLoss)}</dd>
        <dt>Type</dt>
        <dd>{row.disposalType}</dd>
      </dl>
      <div>
        <label className="adk-label" htmlFor="adk-reverse-reason">
          Reason <span aria-hidden="true">*</span>
        </label>
        <textarea id="adk-reverse-reason" autoFocus className="adk-input" rows={3} value={reason} disabled={busy} onChange={(e) => setReason(e.target.value)} />
        <p className="adk-help">This note is mandatory and will appear in the audit trail alongside the cleared disposal detail.</p>
      </div>
      {error && (
        <p className="adk-error" role="alert">
          {error}
        </p>
      )}
    </Modal>
  );
}
