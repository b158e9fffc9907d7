// Work in progress: the assets not yet in use, their transfer into the register and
// the cancelling of abandoned ones.
import { useState } from 'react';
import { errorText } from '@tolvar/web/bridge';
import { LiveDateInput } from '@tolvar/web/LiveDateInput.tsx';
import { useAssetActions, useAssetState } from '../store/AssetProvider.tsx';
import { yearEndMonthOf } from '../store/assetActions.ts';
import { financialYearWindow, localToday, readyForUseDateError } from '../model/calendar.ts';
import { isWipStatus, isWorkInProgress, type Asset } from '../model/asset.ts';
import { manualAssetClasses, WIP_CLASS } from '../model/assetClasses.ts';
import { formatMoney } from '../model/money.ts';
import { Modal } from '../components/Modal.tsx';
import type { PageProps } from '../lib/pages.ts';
import { displayDate } from '../lib/qrLabel.ts';

/** The checks of a transfer before the store's own. */
export function transferErrors(asset: Asset, date: string, destination: string, window: ReturnType<typeof financialYearWindow>, isFarming: boolean): string | null {
  const dateError = readyForUseDateError(asset, date, window);
  if (dateError) return dateError;
  if (asset.assetClass === WIP_CLASS) {
    if (!destination) return 'Asset class after capitalisation is required.';
    if (!manualAssetClasses(isFarming).includes(destination)) return 'Select a valid asset class after capitalisation.';
  }
  return null;
}

function TransferDialog({ asset, onClose }: { asset: Asset; onClose(): void }) {
  const { register } = useAssetState();
  const { transferWipAsset } = useAssetActions();
  const farming = register?.registerSettings.isFarmingEntity === true;
  const window = financialYearWindow(register ? yearEndMonthOf(register) : 2, localToday());
  const [date, setDate] = useState(window.today);
  const [destination, setDestination] = useState('');
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const wipClass = asset.assetClass === WIP_CLASS;
  const submit = async () => {
    const problem = transferErrors(asset, date, destination, window, farming);
    if (problem) return setError(problem);
    setBusy(true);
    setError(null);
    try {
      await transferWipAsset(asset.code, date, wipClass ? destination : undefined);
      onClose();
    } catch (failure) {
      setError(errorText(failure));
      setBusy(false);
    }
  };
  const lower = asset.purchaseDate && asset.purchaseDate > window.fyStart ? asset.purchaseDate : window.fyStart;
  return (
    <Modal
      title="Transfer to Register"
      subtitle={`${asset.code} — ${asset.name}`}
      onClose={onClose}
      busy={busy}
      footer={
        <>
          <button type="button" className="adk-btn" disabled={busy} onClick={onClose}>
            Cancel
          </button>
          <button type="button" className="adk-btn-primary" disabled={busy} onClick={() => void submit()}>
            {busy ? 'Transferring…' : 'Confirm transfer'}
          </button>
        </>
      }
    >
      <p className="text-sm">Capitalised cost: {formatMoney(asset.cost)}</p>
      {wipClass ? (
        <div>
          <label className="adk-label" htmlFor="adk-transfer-class">
            Asset class after capitalisation *
          </label>
          <select id="adk-transfer-class" className="adk-input" value={destination} disabled={busy} onChange={(e) => setDestination(e.target.value)}>
            <option value="">— Select final asset class —</option>
            {manualAssetClasses(farming).map((name) => (
              <option key={name} value={name}>
                {name}
              </option>
            ))}
          </select>
        </div>
      ) : (
        <p className="text-sm">
          Final asset class <strong>{asset.assetClass}</strong>
        </p>
      )}
      <div>
        <label className="adk-label" htmlFor="adk-transfer-date">
          Available-for-use date
        </label>
        <LiveDateInput openOnFocus id="adk-transfer-date" fieldName="Available-for-use date" className="adk-input" value={date} min={lower} max={window.today} disabled={busy} onValueChange={setDate} />
        <p className="adk-help">
          This becomes the asset's available-for-use date. Depreciation and tax allowances will begin according to Tolvar's selected accounting and tax conventions.
        </p>
      </div>
      {wipClass && (
        <table className="adk-table">
          <tbody>
            <tr>
              <td>Current class</td>
              <td>{asset.assetClass}</td>
            </tr>
            <tr>
              <td>Selected destination class</td>
              <td>{destination || 'Not selected'}</td>
            </tr>
            <tr>
              <td>Available-for-use date</td>
              <td>{date ? displayDate(date) : 'Not selected'}</td>
            </tr>
            <tr>
              <td>Capitalised cost</td>
              <td className="adk-mono">{formatMoney(asset.cost)}</td>
            </tr>
            <tr>
              <td>Accumulated depreciation transferred</td>
              <td className="adk-mono">R0.00</td>
            </tr>
            <tr>
              <td>Accumulated tax allowances transferred</td>
              <td className="adk-mono">R0.00</td>
            </tr>
          </tbody>
        </table>
      )}
      {error && (
        <p className="adk-error" role="alert">
          {error}
        </p>
      )}
    </Modal>
  );
}

function CancelDialog({ asset, onClose }: { asset: Asset; onClose(): void }) {
  const { removeAsset } = useAssetActions();
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const cancel = async () => {
    setBusy(true);
    setError(null);
    try {
      await removeAsset(asset.code);
      onClose();
    } catch (failure) {
      setError(errorText(failure));
      setBusy(false);
    }
  };
  return (
    <Modal
      title="Cancel WIP asset"
      onClose={onClose}
      busy={busy}
      role="alertdialog"
      footer={
        <>
          <button type="button" className="adk-btn" disabled={busy} onClick={onClose}>
            Keep WIP
          </button>
          <button type="button" className="adk-btn-danger" disabled={busy} onClick={() => void cancel()}>
            {busy ? 'Cancelling…' : 'Cancel WIP asset'}
          </button>
        </>
      }
    >
      <p className="text-sm">
        Remove {asset.code} — {asset.name} from the register? This is for abandoned or mistaken WIP that was never transferred. This cannot be undone.
      </p>
      {error && (
        <p className="adk-error" role="alert">
          {error}
        </p>
      )}
    </Modal>
  );
}

type WipAction = { kind: 'edit' | 'transfer' | 'cancel'; asset: Asset };

export default function WipPage({ AssetEditor }: PageProps) {
  const { register } = useAssetState();
  const [action, setAction] = useState<WipAction | null>(null);
  const wip = (register?.assets ?? []).filter((a) => isWorkInProgress(a) && !a.disposed);
  return (
    <div className="space-y-4">
      <p className="text-sm">Capitalised assets not yet ready for use. Depreciation and tax allowances are suspended until transferred to the active register.</p>
      <p className="font-bold" data-testid="wip-count">
        {wip.length} work in progress asset{wip.length === 1 ? '' : 's'}
      </p>
      {wip.length === 0 ? (
        <p className="adk-card text-sm">No work-in-progress assets. Mark an asset as WIP when adding it, or import a supported capital-work-in-progress balance.</p>
      ) : (
        <div className="adk-card overflow-x-auto p-0">
          <table className="adk-table">
            <thead>
              <tr>
                <th>Code</th>
                <th>Name</th>
                <th>Category</th>
                <th>Purchase date</th>
                <th className="text-right">Cost</th>
                <th>Status</th>
                <th>Actions</th>
              </tr>
            </thead>
            <tbody>
              {wip.map((asset) => (
                <tr key={asset.code}>
                  <td className="adk-mono">{asset.code}</td>
                  <td>{asset.name}</td>
                  <td>{asset.assetClass}</td>
                  <td>{displayDate(asset.purchaseDate)}</td>
                  <td className="adk-mono text-right">{formatMoney(asset.cost)}</td>
                  <td>
                    <span className="adk-badge">{isWipStatus(asset) ? 'WIP' : 'WIP class'}</span>
                  </td>
                  <td className="whitespace-nowrap">
                    <button type="button" className="adk-link mr-2" onClick={() => setAction({ kind: 'edit', asset })}>
                      Edit
                    </button>
                    <button type="button" className="adk-link mr-2" onClick={() => setAction({ kind: 'transfer', asset })}>
                      Transfer to Register
                    </button>
                    <button type="button" className="adk-link" onClick={() => setAction({ kind: 'cancel', asset })}>
                      Cancel WIP
                    </button>
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        </div>
      )}
      {action?.kind === 'edit' && <AssetEditor asset={action.asset} onClose={() => setAction(null)} />}
      {action?.kind === 'transfer' && <TransferDialog asset={action.asset} onClose={() => setAction(null)} />}
      {action?.kind === 'cancel' && <CancelDialog asset={action.asset} onClose={() => setAction(null)} />}
    </div>
  );
}
