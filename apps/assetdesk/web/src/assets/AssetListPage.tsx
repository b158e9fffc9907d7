// The asset register: active assets with their tax terms, carrying amount at the
// current financial year's end and status, and every per-asset action.
import { useEffect, useMemo, useRef, useState } from 'react';
import { useWindowedRows } from '@tolvar/web/list/useWindowedRows.ts';
import { useAssetState } from '../store/AssetProvider.tsx';
import { asConvention } from '../engine/bookDepreciation.ts';
import { currentFinancialYear, fyLabel } from '../engine/fiscalYear.ts';
import { isWorkInProgress, TAX_STATUS_LABELS, taxStatusCounts, taxStatusOf, type TaxStatus } from '../model/asset.ts';
import { localToday } from '../model/calendar.ts';
import { localStore } from '../lib/recentRegisters.ts';
import type { PageProps } from '../lib/pages.ts';
import { isActive, listCarryingAmount, searchAssets } from './assetList.ts';
import { AssetRow, type AssetAction } from './AssetRow.tsx';
import { AssetWizard } from './AssetWizard.tsx';
import { focusIsLost, focusRowAction, ROW_ACTION_TEXT } from './focusAfterAction.ts';
import { DisposeWizard } from './DisposeWizard.tsx';
import { QrLabelDialog } from './QrLabel.tsx';
import { ReverseTransferDialog } from './ReverseTransferDialog.tsx';

const INTRO_ORDER: TaxStatus[] = ['unconfirmed', 'supplied', 'no_allowance', 'deferral_excluded', 'not_applicable'];
const NEEDS_TAX_INFO = TAX_STATUS_LABELS.unconfirmed;
const COLUMNS = 12;
// A first guess of a line's height before it is drawn and measured.
const ROW_HEIGHT = 53;
const rowHeight = () => ROW_HEIGHT;

export default function AssetListPage(_: PageProps) {
  const { register, activeRegisterPath } = useAssetState();
  const [term, setTerm] = useState('');
  const [action, setAction] = useState<AssetAction | null>(null);
  const introKey = `tolvar.adk.taxStateIntroDismissed.${activeRegisterPath ?? ''}`;
  const [introDismissed, setIntroDismissed] = useState(() => localStore()?.getItem(introKey) === '1');
  const assets = register?.assets ?? [];
  const fyEndMonth = register?.fyEndMonth ?? null;
  const year = fyEndMonth ? currentFinancialYear(fyEndMonth) : null;
  const convention = asConvention(register?.registerSettings.depreciationConvention);
  const active = useMemo(() => assets.filter(isActive), [assets]);
  const shown = useMemo(() => searchAssets(active, term), [active, term]);
  // A long register draws only the lines near the view (every line while printing).
  const { wrap, body, windowed, handlers } = useWindowedRows({ count: shown.length, estimateSize: rowHeight });
  // Where the open dialog came from, so focus can land there again when it closes even
  // if its row has left the list (only the rows near the view are drawn: the row is
  // found by its place in the list).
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
    if (!from || !focusIsLost()) return;
    const drawnRows = Array.from(rowsBody.current?.querySelectorAll<HTMLTableRowElement>('tr[data-row]') ?? []);
    const at = drawnRows.findIndex((row) => Number(row.dataset.row) >= from.index);
    focusRowAction(drawnRows, from.index < 0 ? -1 : at < 0 ? drawnRows.length - 1 : at, from.text, addButton.current);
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
        // The card scrolls sideways only (hidden, not auto, vertically), so the lines are
        // windowed against the page's own scroll area.
        <div ref={wrap} className="adk-card overflow-x-auto overflow-y-hidden p-0" {...handlers}>
          <table ref={body} className="adk-table" data-testid="asset-table">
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
              {windowed.slices.map((slice) =>
                slice.kind === 'gap' ? (
                  <tr key={slice.key} aria-hidden="true" style={{ height: slice.size }}>
                    <td colSpan={COLUMNS} className="adk-gap-cell" />
                  </tr>
                ) : (
                  <AssetRow
                    key={shown[slice.index]!.code}
                    asset={shown[slice.index]!}
                    index={slice.index}
                    measure={windowed.measure}
                    amount={listCarryingAmount(shown[slice.index]!, fyEndMonth, year, convention)}
                    today={today}
                    onAction={setAction}
                  />
                ),
              )}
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
