// The asset register: active assets with their tax terms, carrying amount at the
// current financial year's end and status, and every per-asset action.
import { useEffect, useMemo, useRef, useState } from 'react';
import { useAssetState } from '../store/AssetProvider.tsx';
import { asConvention } from '../engine/bookDepreciation.ts';
import { currentFinancialYear, fyLabel } from '../engine/fiscalYear.ts';
import { canReverseWipTransfer } from '../engine/wipTransfer.ts';
import { isWorkInProgress, TAX_STATUS_LABELS, taxStatusCounts, taxStatusOf, type Asset, type TaxStatus } from '../model/asset.ts';
import { localToday } from '../model/calendar.ts';
import { formatMoney } from '../model/money.ts';
import { localStore } from '../lib/recentRegisters.ts';
import type { PageProps } from '../lib/pages.ts';
import { isActive, listCarryingAmount, searchAssets, shortTaxTerms, sourceLabel, statusBadges } from './assetList.ts';
import { displayDate } from '../lib/qrLabel.ts';
import { AssetWizard } from './AssetWizard.tsx';
import { focusIsLost, focusRowAction, ROW_ACTION_TEXT } from './focusAfterAction.ts';
import { DisposeWizard } from './DisposeWizard.tsx';
import { QrLabelDialog } from './QrLabel.tsx';
import { ReverseTransferDialog } from './ReverseTransferDialog.tsx';

const INTRO_ORDER: TaxStatus[] = ['unconfirmed', 'supplied', 'no_allowance', 'deferral_excluded', 'not_applicable'];
const NEEDS_TAX_INFO = TAX_STATUS_LABELS.unconfirmed;
const FIRST_ROWS = 150;
const ROWS_PER_FRAME = 250;

type Action = { kind: 'add' } | { kind: 'edit' | 'dispose' | 'qr' | 'reverse'; asset: Asset };

export default function AssetListPage(_: PageProps) {
  const { register, activeRegisterPath } = useAssetState();
  const [term, setTerm] = useState('');
  const [action, setAction] = useState<Action | null>(null);
  const introKey = `tolvar.adk.taxStateIntroDismissed.${activeRegisterPath ?? ''}`;
  const [introDismissed, setIntroDismissed] = useState(() => localStore()?.getItem(introKey) === '1');
  const assets = register?.assets ?? [];
  const fyEndMonth = register?.fyEndMonth ?? null;
  const year = fyEndMonth ? currentFinancialYear(fyEndMonth) : null;
  const convention = asConvention(register?.registerSettings.depreciationConvention);
  const active = useMemo(() => assets.filter(isActive), [assets]);
  const shown = useMemo(() => searchAssets(active, term), [active, term]);
  // A long register draws its first rows at once and the rest a batch per frame, so the
  // page answers while thousands of rows are laid out.
  const [drawn, setDrawn] = useState(FIRST_ROWS);
  useEffect(() => setDrawn(FIRST_ROWS), [shown]);
  useEffect(() => {
    if (drawn >= shown.length) return;
    const frame = requestAnimationFrame(() => setDrawn((n) => n + ROWS_PER_FRAME));
    return () => cancelAnimationFrame(frame);
  }, [drawn, shown.length]);
  // Where the open dialog came from, so focus can land there again when it closes even
  // if its row has left the list.
  const addButton = useRef<HTMLButtonElement>(null);
  const rowsBody = useRef<HTMLTableSectionElement>(null);
  const shownNow = useRef(shown);
  shownNow.current = shown;
  const openedFrom = useRef<{ index: number; text: string } | null>(null);
  useEffect(() => {
    if (action) {
      openedFrom.current =
        action.kind === 'add' ? { index: -1, text: '' } : { index: shownNow.current.findIndex((a) => a.code === action.asset.code), text: ROW_ACTION_TEXT[action.kind] };
      return;
    }
    const from = openedFrom.current;
    openedFrom.current = null;
    if (from && focusIsLost()) focusRowAction(Array.from(rowsBody.current?.rows ?? []), from.index, from.text, addButton.current);
  }, [action]);
  const counts = useMemo(() => taxStatusCounts(active), [active]);
  const today = localToday();
  const disposedCount = assets.filter((a) => a.disposed).length;
  const wipCount = assets.filter((a) => !a.disposed && !isActive(a)).length;
  const excluded = active.filter((a) => taxStatusOf(a) === 'deferral_excluded').length;
  const unconfirmed = counts.unconfirmed;
  const showIntro = !introDismissed && active.length > 0 && INTRO_ORDER.some((s) => counts[s] > 0);
  const dismissIntro = () => {
    try {
      localStore()?.setItem(introKey, '1');
    } catch {
      // The card shows again next time.
    }
    setIntroDismissed(true);
  };
  const amountHeading = fyEndMonth && year !== null ? `Carrying amount at ${fyLabel(year, fyEndMonth)}` : 'FY-end carrying amount';

  return (
    <div className="space-y-4">
      {showIntro && (
        <section className="adk-card space-y-2" aria-label="Tax status introduction">
          <h2 className="font-bold">Tolvar now tracks a tax status for each asset</h2>
          <p className="text-sm">
            Nothing has been changed and no figure has moved — the status is read from the tax information your register already holds. Here is where this register stands:
          </p>
          <ul className="ml-4 list-disc text-sm">
            {INTRO_ORDER.filter((s) => counts[s] > 0).map((s) => (
              <li key={s}>
                {counts[s]} {TAX_STATUS_LABELS[s].toLowerCase()}
              </li>
            ))}
          </ul>
          {unconfirmed > 0 && (
            <p className="text-sm">
              Unconfirmed tax positions block Deferred Tax output. Resolve them by opening each asset and setting its tax treatment or declaring no allowance, or use the Historical Tax Template on
              Import to stage tax details in bulk.
            </p>
          )}
          <button type="button" className="adk-btn" onClick={dismissIntro}>
            Got it
          </button>
        </section>
      )}
      <div className="flex flex-wrap items-center gap-2">
        <h2 className="mr-2 text-base font-bold" data-testid="asset-count">
          {active.length === 0 ? 'No active assets on the register.' : `${active.length} active asset${active.length === 1 ? '' : 's'}`}
        </h2>
        {wipCount > 0 && <span className="adk-badge">{wipCount} WIP</span>}
        {disposedCount > 0 && (
          <span className="adk-badge" title="View the Disposed Assets report">
            {disposedCount} disposed
          </span>
        )}
        {excluded > 0 && (
          <span className="adk-badge" title="Excluded from deferred tax by the take-on deferral election">
            {excluded} excluded by election
          </span>
        )}
        {unconfirmed > 0 && (
          <button type="button" className="adk-badge text-amber-800" title="Show only the assets that still need tax information" onClick={() => setTerm(NEEDS_TAX_INFO)}>
            {unconfirmed} need tax info
          </button>
        )}
        <button ref={addButton} type="button" className="adk-btn-primary ml-auto" onClick={() => setAction({ kind: 'add' })}>
          Add Asset
        </button>
      </div>
      {active.length > 0 && (
        <div>
          <input
            type="search"
            className="adk-input max-w-md"
            aria-label="Search assets"
            placeholder="Search by code, name, or category…"
            value={term}
            onChange={(e) => setTerm(e.target.value)}
          />
          {term.trim() && shown.length > 0 && (
            <p className="adk-muted mt-1 text-xs">
              Showing {shown.length} of {assets.length} asset(s)
            </p>
          )}
        </div>
      )}
      {assets.length === 0 ? (
        <div className="adk-card text-center">
          <p className="font-bold">No assets recorded yet</p>
          <p className="text-sm">
            Click{' '}
            <button type="button" className="adk-link" onClick={() => setAction({ kind: 'add' })}>
              + Add Asset
            </button>{' '}
            to get started.
          </p>
        </div>
      ) : active.length === 0 ? (
        <div className="adk-card text-center">
          {assets.some((a) => !a.disposed && isWorkInProgress(a)) ? (
            <>
              <p className="font-bold">All active assets are work in progress</p>
              <p className="text-sm">Use the WIP button in the header to transfer assets to the active register.</p>
            </>
          ) : (
            <p className="font-bold">No active assets</p>
          )}
        </div>
      ) : shown.length === 0 ? (
        <div className="adk-card text-center">
          <p className="font-bold">No matching assets</p>
          <p className="text-sm">No results for “{term.trim()}”. Try a different search term.</p>
        </div>
      ) : (
        <div className="adk-card overflow-x-auto p-0">
          <table className="adk-table" data-testid="asset-table">
            <thead>
              <tr>
                <th>Code</th>
                <th>Source</th>
                <th>Name</th>
                <th>Category</th>
                <th>Location</th>
                <th>Tax Terms</th>
                <th>Purchase Date</th>
                <th className="text-right">Cost</th>
                <th className="text-right">Residual</th>
                <th className="text-right">{amountHeading}</th>
                <th>Status</th>
                <th className="adk-sticky-actions">Actions</th>
              </tr>
            </thead>
            <tbody ref={rowsBody}>
              {shown.slice(0, drawn).map((asset) => {
                const source = sourceLabel(asset);
                const amount = listCarryingAmount(asset, fyEndMonth, year, convention);
                return (
                  <tr key={asset.code}>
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
                      <button type="button" className="adk-link mr-2" aria-label={`Edit ${asset.code}`} onClick={() => setAction({ kind: 'edit', asset })}>
                        Edit
                      </button>
                      {canReverseWipTransfer(asset) && (
                        <button type="button" className="adk-link mr-2" onClick={() => setAction({ kind: 'reverse', asset })}>
                          Reverse Transfer
                        </button>
                      )}
                      {!asset.disposed && (
                        <button type="button" className="adk-link mr-2" aria-label={`Dispose ${asset.code}`} onClick={() => setAction({ kind: 'dispose', asset })}>
                          Dispose
                        </button>
                      )}
                      <button type="button" className="adk-link" aria-label={`QR ${asset.code}`} onClick={() => setAction({ kind: 'qr', asset })}>
                        QR
                      </button>
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        </div>
      )}
      {action?.kind === 'add' && <AssetWizard onClose={() => setAction(null)} />}
      {action?.kind === 'edit' && <AssetWizard asset={action.asset} onClose={() => setAction(null)} />}
      {action?.kind === 'dispose' && <DisposeWizard asset={action.asset} onClose={() => setAction(null)} />}
      {action?.kind === 'qr' && <QrLabelDialog asset={action.asset} onClose={() => setAction(null)} />}
      {action?.kind === 'reverse' && <ReverseTransferDialog asset={action.asset} onClose={() => setAction(null)} />}
    </div>
  );
}
