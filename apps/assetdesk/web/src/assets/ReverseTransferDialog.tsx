// "Reverse Transfer": returns an asset capitalised from work in progress to work in
// progress, with a mandatory reason.
import { useState } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { Modal } from '../components/Modal.tsx';
import { useAssetActions } from '../store/AssetProvider.tsx';
import { lastTransferRecord } from '../engine/wipTransfer.ts';
import { formatMoney } from '../model/money.ts';
import type { Asset } from '../model/asset.ts';
import { displayDate } from '../lib/qrLabel.ts';

export function ReverseTransferDialog({ asset, onClose }: { asset: Asset; onClose(): void }) {
  const { reverseWipTransfer } = useAssetActions();
  const [reason, setReason] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const record = lastTransferRecord(asset);
  const submit = async () => {
    if (!reason.trim()) return setError('A reason is required to reverse a WIP transfer.');
    setBusy(true);
    setError(null);
    try {
      await reverseWipTransfer(asset.code, reason.trim());
      onClose();
    } catch (failure) {
      setError(`Could not reverse transfer: ${errorText(failure)}`);
      setBusy(false);
    }
  };
  return (
    <Modal
      title="Reverse Transfer"
      subtitle={`${asset.code} — ${asset.name}`}
      onClose={onClose}
      busy={busy}
      footer={
        <>
          <button type="button" className="adk-btn" disabled={busy} onClick={onClose}>
            Cancel
          </button>
          <button type="button" className="adk-btn-primary" disabled={busy || !reason.trim()} onClick={() => void submit()}>
            {busy ? 'Reversing…' : 'Reverse Transfer'}
          </button>
        </>
      }
    >
      <p className="text-sm">
        <strong>This restores the asset to work in progress.</strong> The available-for-use date and take-on activation fields will be cleared from the asset — the full prior detail is
        preserved in the audit trail below, not deleted. After reversing, transfer again with the correct date, or cancel the WIP asset from the WIP page if it should not be capitalised.
      </p>
      <h3 className="font-bold">Transfer Being Reversed</h3>
      <table className="adk-table">
        <tbody>
          <tr>
            <td>Transfer Date</td>
            <td>{displayDate(record?.TransferDate as string | undefined)}</td>
          </tr>
          <tr>
            <td>Class before transfer</td>
            <td>{String(record?.PreviousClass ?? '—')}</td>
          </tr>
          <tr>
            <td>Class after transfer</td>
            <td>{String(record?.DestinationClass ?? '—')}</td>
          </tr>
          <tr>
            <td>Cost</td>
            <td className="adk-mono">{formatMoney(asset.cost)}</td>
          </tr>
        </tbody>
      </table>
      <h3 className="font-bold">Reason for Reversal</h3>
      <div>
        <label className="adk-label" htmlFor="adk-reverse-reason">
          Reason *
        </label>
        <textarea
          id="adk-reverse-reason"
          className="adk-input"
          rows={3}
          placeholder="e.g. Transfer was recorded with the wrong available-for-use date — reversing to transfer again."
          value={reason}
          disabled={busy}
          onChange={(e) => setReason(e.target.value)}
        />
        <p className="adk-help">This note is mandatory and will appear in the audit trail alongside the cleared transfer detail.</p>
      </div>
      {error && (
        <p className="adk-error" role="alert">
          {error}
        </p>
      )}
    </Modal>
  );
}
