// "Reclassify": moves an asset to another class and changes nothing else.
import { useState } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { Modal } from '../components/Modal.tsx';
import { useAssetActions } from '../store/AssetProvider.tsx';
import { LAND, manualAssetClasses } from '../model/assetClasses.ts';
import type { Asset } from '../model/asset.ts';

export function reclassifyDestinations(asset: Asset, isFarming: boolean): string[] {
  return manualAssetClasses(isFarming).filter((name) => name !== LAND && name !== asset.assetClass);
}

export function ReclassifyDialog({ asset, isFarming, onClose, onDone }: { asset: Asset; isFarming: boolean; onClose(): void; onDone(): void }) {
  const { applyAssetReclassification } = useAssetActions();
  const [destination, setDestination] = useState('');
  const [reason, setReason] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const submit = async () => {
    setBusy(true);
    setError(null);
    try {
      await applyAssetReclassification(asset.code, destination, reason);
      onDone();
    } catch (failure) {
      setError(errorText(failure));
      setBusy(false);
    }
  };
  return (
    <Modal
      title="Reclassify"
      subtitle={`${asset.code} — ${asset.assetClass}`}
      onClose={onClose}
      busy={busy}
      footer={
        <>
          <button type="button" className="adk-btn" disabled={busy} onClick={onClose}>
            Cancel
          </button>
          <button type="button" className="adk-btn-primary" disabled={busy} onClick={() => void submit()}>
            {busy ? 'Saving...' : 'Reclassify asset'}
          </button>
        </>
      }
    >
      <p className="text-sm">
        Moves the asset to another class and changes nothing else — cost, useful life, residual and tax treatment stay exactly as they are, and the asset code keeps its original prefix. To
        change a useful life or residual, close this and edit those fields instead: that is a change in estimate, which is a different mechanism.
      </p>
      <div>
        <label className="adk-label" htmlFor="adk-reclassify-class">
          New class
        </label>
        <select id="adk-reclassify-class" className="adk-input" value={destination} disabled={busy} onChange={(e) => setDestination(e.target.value)}>
          <option value="">— Select class —</option>
          {reclassifyDestinations(asset, isFarming).map((name) => (
            <option key={name} value={name}>
              {name}
            </option>
          ))}
        </select>
      </div>
      <div>
        <label className="adk-label" htmlFor="adk-reclassify-reason">
          Reason (required)
        </label>
        <textarea id="adk-reclassify-reason" className="adk-input" rows={2} value={reason} disabled={busy} onChange={(e) => setReason(e.target.value)} />
      </div>
      {error && (
        <p className="adk-error" role="alert">
          {error}
        </p>
      )}
    </Modal>
  );
}
