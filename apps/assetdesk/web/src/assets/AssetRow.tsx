// One line of the asset list with its actions. The row carries its place in the list
// (data-index for its measured height, data-row for keyboard focus across rows not drawn).
import { memo } from 'react';
import { canReverseWipTransfer } from '../engine/wipTransfer.ts';
import type { Asset } from '../model/asset.ts';
import { formatMoney } from '../model/money.ts';
import { displayDate } from '../lib/qrLabel.ts';
import { shortTaxTerms, sourceLabel, statusBadges } from './assetList.ts';

export type AssetAction = { kind: 'add' } | { kind: 'edit' | 'dispose' | 'qr' | 'reverse'; asset: Asset };

export interface AssetRowProps {
  asset: Asset;
  index: number;
  measure: ((element: Element | null) => void) | undefined;
  // The carrying amount at the current financial year's end, null where none is shown.
  amount: number | null;
  today: string;
  onAction(action: AssetAction): void;
}

export const AssetRow = memo(function AssetRow({ asset, index, measure, amount, today, onAction }: AssetRowProps) {
  const source = sourceLabel(asset);
  return (
    <tr data-index={index} data-row={index} ref={measure}>
      <td className="adk-mono">{asset.code}</td>
      <td>{source && <span title={source === 'Unknown origin' ? 'Stored asset origin is not recognised' : undefined}>{source}</span>}</td>
      <td>
        {asset.name}
        {asset.serial && <span className="adk-muted"> #{asset.serial}</span>}
        {asset.isLeased && <span className="adk-badge ml-1">Leased</span>}
      </td>
      <td>{asset.assetClass}</td>
      <td>{asset.location?.trim() || '—'}</td>
      <td title={asset.taxTreatment}>{shortTaxTerms(asset.taxTreatment)}</td>
      <td>{displayDate(asset.purchaseDate)}</td>
      <td className="adk-mono text-right">{formatMoney(asset.cost)}</td>
      <td className="adk-mono text-right">{asset.residualValue === undefined ? '—' : formatMoney(asset.residualValue)}</td>
      <td className="adk-mono text-right">{amount === null ? '—' : formatMoney(amount)}</td>
      <td>
        {statusBadges(asset, today).map((badge) => (
          <span key={badge} className="adk-badge mr-1">
            {badge}
          </span>
        ))}
      </td>
      <td className="adk-sticky-actions whitespace-nowrap">
        <button type="button" className="adk-link mr-2" aria-label={`Edit ${asset.code}`} onClick={() => onAction({ kind: 'edit', asset })}>
          Edit
        </button>
        {canReverseWipTransfer(asset) && (
          <button type="button" className="adk-link mr-2" onClick={() => onAction({ kind: 'reverse', asset })}>
            Reverse Transfer
          </button>
        )}
        {!asset.disposed && (
          <button type="button" className="adk-link mr-2" aria-label={`Dispose ${asset.code}`} onClick={() => onAction({ kind: 'dispose', asset })}>
            Dispose
          </button>
        )}
        <button type="button" className="adk-link" aria-label={`QR ${asset.code}`} onClick={() => onAction({ kind: 'qr', asset })}>
          QR
        </button>
      </td>
    </tr>
  );
});
