// The Assets page: the machine register with its filters and totals, and one machine's
// detail (profile, volumes, eligibility, trend, breakdowns, meter history, management
// observations and issue history). Changes go through the register's guards.
import { useEffect, useMemo, useState } from 'react';
import { ActionButton } from '../../components/ActionButton.tsx';
import { PeriodScopeNotice } from '../../components/PeriodScopeNotice.tsx';
import { StatTile, StatTileGrid } from '../../components/StatTile.tsx';
import type { Machine } from '../../lib/model/document.ts';
import { selectedPeriod } from '../../lib/model/periods.ts';
import { addAsset, createAsset, defaultUsageForType } from '../../lib/model/setup.ts';
import { formatLongDate } from '../../lib/model/units.ts';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import { AssetForm } from './AssetForm.tsx';
import {
  ASSET_TYPES, ASSET_USAGE_OPTIONS, assetStatusRefusal, editAsset, latestObservation, parseOptionalCapacity, reviewedRowCount,
  setAssetActive, usageLabel, type AssetValues,
} from './assetRegister.ts';
import { FuelObservationPanel } from './FuelObservationPanel.tsx';
import type { AssetRegisterSummary } from './registerAnalytics.ts';
import { reviewedIssues } from './registerGuards.ts';
import {
  BreakdownTable, IssueTrendChart, MeterTrendChart, RegisterEligibilityTiles, ReportingScopeToggle, shortLitres, type Navigate,
} from './RegisterDisplay.tsx';
import { IssueHistoryTable } from './IssueHistoryTable.tsx';
import { FilterField, Notices, openOnKey, type RegisterViewProps } from './registerPage.tsx';
import { useRegisterScope } from './useRegisterScope.ts';

export interface AssetRegisterScreenProps {
  selectedAssetId: string | null;
  onSelectedAssetIdChange: (id: string | null) => void;
  navigate: Navigate;
}


export function AssetRegisterScreen({ selectedAssetId, onSelectedAssetIdChange, navigate }: AssetRegisterScreenProps) {
  const { doc, updateDoc } = useDocument();
  const register = useRegisterScope(doc);
  const [error, setError] = useState<string | null>(null);
  const [message, setMessage] = useState<string | null>(null);
  const selected = selectedAssetId ? doc.assets.find((a) => a.id === selectedAssetId) ?? null : null;
  useEffect(() => {
    if (selectedAssetId && !selected) onSelectedAssetIdChange(null);
  }, [selectedAssetId, selected, onSelectedAssetIdChange]);
  const shared = { register, error, setError, message, setMessage, doc, updateDoc, navigate };
  if (selected) {
    const summary = register.analytics.assets.find((s) => s.asset.id === selected.id)!;
    return <AssetDetail {...shared} asset={selected} summary={summary} onBack={() => onSelectedAssetIdChange(null)} />;
  }
  return <AssetList {...shared} onOpen={onSelectedAssetIdChange} />;
}


type Sort = 'Code' | 'Name' | 'Litres' | 'Last issue' | 'Issue count';

function AssetList({ register, doc, updateDoc, error, setError, message, setMessage, onOpen }: RegisterViewProps & { onOpen: (id: string) => void }) {
  const [adding, setAdding] = useState(false);
  const [search, setSearch] = useState('');
  const [type, setType] = useState('All types');
  const [status, setStatus] = useState('All');
  const [usage, setUsage] = useState('All defaults');
  const [history, setHistory] = useState('All');
  const [sort, setSort] = useState<Sort>('Code');
  const { analytics, scope, setScope } = register;
  const rows = useMemo(() => {
    const q = search.trim().toLowerCase();
    const kept = analytics.assets.filter((s) =>
      (!q || s.asset.code.toLowerCase().includes(q) || s.asset.name.toLowerCase().includes(q))
      && (type === 'All types' || s.asset.assetType === type)
      && (status === 'All' || (status === 'Active') === s.asset.active)
      && (usage === 'All defaults' || usageLabel(s.asset.defaultUsage) === usage)
      && (history === 'All' || (history === 'With issues') === s.issueCount > 0));
    const byCode = (a: AssetRegisterSummary, b: AssetRegisterSummary) => a.asset.code.localeCompare(b.asset.code, 'en');
    const compare: Record<Sort, (a: AssetRegisterSummary, b: AssetRegisterSummary) => number> = {
      Code: byCode,
      Name: (a, b) => a.asset.name.localeCompare(b.asset.name, 'en') || byCode(a, b),
      Litres: (a, b) => b.totalIssuedMl - a.totalIssuedMl || byCode(a, b),
      'Last issue': (a, b) => (b.lastIssueDate ?? '').localeCompare(a.lastIssueDate ?? '') || byCode(a, b),
      'Issue count': (a, b) => b.issueCount - a.issueCount || byCode(a, b),
    };
    return kept.sort(compare[sort]);
  }, [analytics, search, type, status, usage, history, sort]);

  const add = (values: AssetValues): string[] => {
    const errors: string[] = [];
    const capacity = parseOptionalCapacity(values.capacityText);
    if (!capacity.ok) errors.push(capacity.error);
    const made = createAsset({ existingAssets: doc.assets, accounts: doc.accounts, name: values.name, assetType: values.assetType });
    if (!made.ok) errors.push(...made.errors);
    if (errors.length > 0 || !made.ok || !capacity.ok) return errors;
    const asset: Machine = { ...made.asset, defaultUsage: values.defaultUsage };
    if (capacity.value !== undefined) asset.tankCapacityLitres = capacity.value;
    updateDoc((latest) => addAsset(latest, asset, [...latest.accounts, made.account]));
    setAdding(false);
    setError(null);
    setMessage(`Added ${asset.code} with ${usageLabel(asset.defaultUsage)} as its register default.`);
    onOpen(asset.id);
    return [];
  };

  const eligible = analytics.issueRows.reduce((sum, r) => sum + r.eligibleMl, 0);
  const unresolved = analytics.issueRows.reduce((sum, r) => sum + r.unresolvedMl, 0);
  return (
    <div className="space-y-4">
      <div>
        <h1 className="text-xl font-semibold text-ink">Assets</h1>
        <p className="text-sm text-muted">Maintain machines and inspect fuel issued to them. Fuel is claimed when it leaves a controlled tank; this page does not create a second asset stock ledger.</p>
      </div>
      <div className="flex flex-wrap items-center justify-between gap-3">
        <span data-guide-target="asset-reporting-scope"><ReportingScopeToggle value={scope} onChange={setScope} disabled={!register.hasPeriod} /></span>
        <ActionButton onClick={() => {
          setAdding(true);
          setError(null);
          setMessage(null);
        }}>Add asset</ActionButton>
      </div>
      <PeriodScopeNotice period={selectedPeriod(doc)} scope={scope === 'all_history' ? 'all' : 'period'} />
      <Notices error={error} message={message} />
      {adding ? (
        <AssetForm initial={{ name: '', assetType: 'Tractor', defaultUsage: defaultUsageForType('Tractor'), capacityText: '' }} submitLabel="Save asset"
          onCancel={() => setAdding(false)} onSubmit={add} />
      ) : null}
      <StatTileGrid>
        <StatTile label="Active assets" value={doc.assets.filter((a) => a.active).length} />
        <StatTile label="Inactive assets" value={doc.assets.filter((a) => !a.active).length} />
        <StatTile label="Issues / fills in scope" value={analytics.totals.issueCount} />
        <StatTile label="Litres issued in scope" value={shortLitres(analytics.totals.issuedMl)} />
        <StatTile label="Controlled-tank litres" value={shortLitres(analytics.totals.controlledTankMl)} />
        <StatTile label="Direct-garage litres" value={shortLitres(analytics.totals.directGarageMl)} />
        <StatTile label="Selected-period classified eligible" value={shortLitres(eligible)} />
        <StatTile label="Selected-period unresolved / stale" value={shortLitres(unresolved)} valueClassName={unresolved > 0 ? 'text-amber-700' : undefined} />
      </StatTileGrid>
      <section className="space-y-3" data-guide-target="asset-register">
        <div className="grid gap-3 md:grid-cols-3 lg:grid-cols-6">
          <div className="space-y-1">
            <label className="label" htmlFor="asset-filter-search">Search code or name</label>
            <input id="asset-filter-search" className="input" value={search} onChange={(ev) => setSearch(ev.target.value)} />
          </div>
          <FilterField prefix="asset-filter" label="Type" value={type} onChange={setType} options={['All types', ...ASSET_TYPES]} />
          <FilterField prefix="asset-filter" label="Status" value={status} onChange={setStatus} options={['All', 'Active', 'Inactive']} />
          <FilterField prefix="asset-filter" label="Usual use" value={usage} onChange={setUsage} options={['All defaults', ...ASSET_USAGE_OPTIONS.map((o) => o.label)]} />
          <FilterField prefix="asset-filter" label="Issue history" value={history} onChange={setHistory} options={['All', 'With issues', 'Without issues']} />
          <FilterField prefix="asset-filter" label="Sort" value={sort} onChange={(v) => setSort(v as Sort)} options={['Code', 'Name', 'Litres', 'Last issue', 'Issue count']} />
        </div>
        {rows.length === 0 ? (
          <p className="text-sm text-muted">{doc.assets.length === 0 ? 'No assets yet. Add the first machine to continue setup.' : 'No assets match these filters.'}</p>
        ) : (
          <table className="w-full text-sm">
            <thead>
              <tr>{['Code', 'Name', 'Type / usual use', 'Status', 'Capacity', 'Issues', 'Litres in scope', 'Last issue', 'Selected-period review'].map((h) => <th key={h} className="th">{h}</th>)}</tr>
            </thead>
            <tbody>
              {rows.map((s) => (
                <tr key={s.asset.id} tabIndex={0} className="cursor-pointer hover:bg-hover" data-asset-id={s.asset.id}
                  onClick={() => onOpen(s.asset.id)} onKeyDown={openOnKey(() => onOpen(s.asset.id))}>
                  <td className="td font-semibold">{s.asset.code}</td>
                  <td className="td">{s.asset.name}</td>
                  <td className="td" data-guide-target="asset-treatment" data-guide-record-id={s.asset.id}>{s.asset.assetType}<div className="text-xs text-muted">{usageLabel(s.asset.defaultUsage)}</div></td>
                  <td className="td">{s.asset.active ? 'Active' : 'Inactive'}</td>
                  <td className="td">{typeof s.asset.tankCapacityLitres === 'number' ? `${s.asset.tankCapacityLitres} L` : '—'}</td>
                  <td className="td">{s.issueCount}</td>
                  <td className="td">{shortLitres(s.totalIssuedMl)}</td>
                  <td className="td">{s.lastIssueDate ?? 'No issues'}</td>
                  <td className="td">
                    {s.selectedPeriodEligibility.unresolvedMl > 0
                      ? <span className="status status-risk">{shortLitres(s.selectedPeriodEligibility.unresolvedMl)} needs attention</span>
                      : <span className="status status-ok">No stale/unresolved litres</span>}
                  </td>
                </tr>
              ))}
            </tbody>
          </table>
        )}
      </section>
    </div>
  );
}

function AssetDetail({ register, doc, updateDoc, error, setError, message, setMessage, navigate, asset, summary, onBack }: RegisterViewProps & {
  asset: Machine; summary: AssetRegisterSummary; onBack: () => void;
}) {
  const [editing, setEditing] = useState(false);
  const { scope, setScope } = register;
  const reviewed = reviewedRowCount(summary.issueHistory);

  const save = (values: AssetValues): string[] => {
    const edited = editAsset(doc, asset.id, values);
    if (!edited.ok) return edited.errors;
    if (edited.classificationChanged && !window.confirm(
      `Changing type or usual use can make ${reviewedIssues(reviewed)}, eligibility sign-off and VAT201 review stale. Existing review history will be preserved. Continue?`)) {
      return [];
    }
    updateDoc((latest) => {
      const result = editAsset(latest, asset.id, values);
      return result.ok ? result.doc : latest;
    });
    setEditing(false);
    setError(null);
    setMessage(edited.classificationChanged
      ? 'Asset updated. Existing fingerprints now determine which reviews and sign-offs are stale.'
      : 'Asset details updated.');
    return [];
  };

  const toggleActive = () => {
    setError(null);
    const active = !asset.active;
    const refusal = assetStatusRefusal(doc, asset, active);
    if (refusal) {
      setError(refusal);
      return;
    }
    if (reviewed > 0 && !window.confirm(
      `Changing active status can make ${reviewedIssues(reviewed)}, eligibility sign-off and VAT201 review stale. Existing history and account linkage will be preserved. Continue?`)) {
      return;
    }
    updateDoc((latest) => setAssetActive(latest, asset.id, active));
    setMessage(`${asset.code} ${active ? 'reactivated' : 'deactivated'}. Posted history and account linkage were preserved.`);
  };

  const latest = latestObservation(doc, asset);
  const date = (d: string | null) => (d ? formatLongDate(d) : 'None');
  return (
    <div className="space-y-4">
      <button type="button" className="text-sm text-signal-deep underline" onClick={() => {
        setEditing(false);
        onBack();
      }}>← Back to assets</button>
      <div data-guide-target="asset-history-scope"><PeriodScopeNotice period={selectedPeriod(doc)} scope={scope === 'all_history' ? 'all' : 'period'} /></div>
      <div data-guide-target="asset-register">
        <p className="text-sm text-muted">{asset.code}</p>
        <h1 className="text-xl font-semibold text-ink">{asset.name}</h1>
        <p className="text-sm text-muted" data-guide-target="asset-treatment">{asset.assetType} · {usageLabel(asset.defaultUsage)} · {asset.active ? 'Active' : 'Inactive'}</p>
      </div>
      <div className="flex flex-wrap items-center gap-3">
        <span data-guide-target="asset-reporting-scope"><ReportingScopeToggle value={scope} onChange={setScope} disabled={!register.hasPeriod} /></span>
        <button type="button" className="btn-secondary" onClick={() => setEditing((e) => !e)}>Edit asset</button>
        <button type="button" className="btn-secondary" onClick={toggleActive}>{asset.active ? 'Deactivate' : 'Reactivate'}</button>
      </div>
      <Notices error={error} message={message} />
      {editing ? (
        <AssetForm submitLabel="Save asset" onCancel={() => setEditing(false)} onSubmit={save}
          initial={{ name: asset.name, assetType: asset.assetType, defaultUsage: asset.defaultUsage, capacityText: typeof asset.tankCapacityLitres === 'number' ? String(asset.tankCapacityLitres) : '' }} />
      ) : null}
      <section>
        <h2 className="font-semibold text-ink">Profile</h2>
        <dl className="grid grid-cols-2 gap-1 text-sm md:grid-cols-4">
          <dt className="text-muted">Code</dt><dd>{asset.code}</dd>
          <dt className="text-muted">Capacity</dt><dd>{typeof asset.tankCapacityLitres === 'number' ? `${asset.tankCapacityLitres} L` : 'Not recorded'}</dd>
          <dt className="text-muted">Status</dt><dd>{asset.active ? 'Active' : 'Inactive'}</dd>
          <dt className="text-muted">Account ID</dt><dd>{asset.accountId}</dd>
        </dl>
      </section>
      <section className="space-y-2">
        <h2 className="font-semibold text-ink">Volume summary</h2>
        <StatTileGrid>
          <StatTile label="Issues / fills" value={summary.issueCount} />
          <StatTile label="Total issued" value={shortLitres(summary.totalIssuedMl)} />
          <StatTile label="Controlled tank" value={shortLitres(summary.controlledTankIssueMl)} />
          <StatTile label="Direct garage" value={shortLitres(summary.directGarageFillMl)} />
          <StatTile label="Average issue" value={shortLitres(summary.averageIssueMl)} />
          <StatTile label="First issue" value={date(summary.firstIssueDate)} />
          <StatTile label="Last issue" value={date(summary.lastIssueDate)} />
        </StatTileGrid>
      </section>
      <section className="space-y-2">
        <h2 className="font-semibold text-ink">Selected-period eligibility</h2>
        <p className="text-sm text-muted">These figures come from the shared reviewed-eligibility engine, even while the operational scope is All history.</p>
        <RegisterEligibilityTiles totals={summary.selectedPeriodEligibility} />
      </section>
      <section className="space-y-2">
        <h2 className="font-semibold text-ink">{scope === 'selected_period' ? 'Weekly' : 'Monthly'} litres trend</h2>
        <IssueTrendChart title={`${asset.code} issued litres trend`} buckets={summary.trend} />
      </section>
      <div className="grid gap-4 lg:grid-cols-3">
        <BreakdownTable title="Activity breakdown" rows={summary.activityBreakdown} openLabel="Open activity" onOpen={(id) => navigate('activities', { activityId: id })} />
        <BreakdownTable title="Location breakdown" rows={summary.locationBreakdown} />
        <BreakdownTable title="Operator breakdown" rows={summary.operatorBreakdown} />
      </div>
      <section className="space-y-2">
        <h2 className="font-semibold text-ink">Meter history</h2>
        <p className="text-sm text-muted">Valid readings only. No hours or kilometres are inferred when a reading is missing.</p>
        <MeterTrendChart points={summary.meterPoints} />
        {summary.meterPoints.length === 0 ? <p className="text-sm text-muted">No valid meter readings in this scope.</p> : (
          <table className="w-full text-sm">
            <thead><tr>{['Date', 'Meter', 'Litres', 'Source', 'Reference'].map((h) => <th key={h} className="th">{h}</th>)}</tr></thead>
            <tbody>{summary.meterPoints.map((p) => (
              <tr key={p.movementId}><td className="td">{p.date}</td><td className="td">{p.meterReading}</td><td className="td">{shortLitres(p.litresMl)}</td><td className="td">{p.sourceLabel}</td><td className="td">{p.reference}</td></tr>
            ))}</tbody>
          </table>
        )}
      </section>
      <FuelObservationPanel asset={asset} observations={doc.assetFuelObservations} latest={latest?.observation ?? null} issuedSinceMl={latest?.issuedAfterMl ?? 0}
        defaultInitials={doc.business.reviewerInitials} onAppend={(observation) => {
          updateDoc((d) => ({ ...d, assetFuelObservations: [...d.assetFuelObservations, observation] }));
          setMessage('Management observation recorded. Ledger, review and claim figures were unchanged.');
        }} />
      <section className="space-y-2" data-guide-target="asset-history">
        <h2 className="font-semibold text-ink">Issue history</h2>
        <p className="text-sm text-muted">Effective posted tank issues and direct fills only. Voided and reversed effects do not inflate these totals.</p>
        <IssueHistoryTable rows={summary.issueHistory} navigate={navigate} showActivityLink />
      </section>
    </div>
  );
}
