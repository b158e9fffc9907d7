// Registers a missing destination (tank, machine or portable batch) from inside the
// purchase form and hands the new register entry back as the chosen destination.
import { useState } from 'react';
import { SelectField } from '../../components/SelectField.tsx';
import type { AssetType, DefaultUsage, DestinationKind, DieselDocument } from '../../lib/model/document.ts';
import {
  addAsset, addTankToDocument, createAsset, createTank, defaultUsageForType, nextAssetCode, nextTankCode, openingSourceAccountId,
} from '../../lib/model/setup.ts';
import { clampLitres, now } from '../../lib/model/units.ts';
import { useDocument } from '../../providers/DocumentProvider.tsx';
import { createPortableBatch, nextBatchCode } from './portableBatches.ts';

export const MACHINE_TYPES: AssetType[] = ['Tractor', 'Bakkie', 'Harvester', 'Pump', 'Generator', 'Truck', 'Other'];
export const TREATMENT_OPTIONS: { value: DefaultUsage; label: string }[] = [
  { value: 'eligible', label: 'Dedicated qualifying farming use — suggest 100%' },
  { value: 'non_eligible', label: 'Normally non-qualifying — suggest 0%' },
  { value: 'mixed', label: 'Mixed use — accountant must apportion or confirm' },
  { value: 'pending_review', label: 'Always needs review' },
];

const TITLES: Record<DestinationKind, string> = { tank: 'Register a tank', direct_asset: 'Register a machine', portable_batch: 'Register a portable batch' };

type Registered = { ok: true; doc: DieselDocument; entityId: string; message: string } | { ok: false; errors: string[] };

export function RegistrationPanel({ kind, idPrefix, onRegistered, onCancel }: {
  kind: DestinationKind;
  idPrefix: string;
  onRegistered: (entityId: string, message: string) => void;
  onCancel: () => void;
}) {
  const { doc, updateDoc } = useDocument();
  const [errors, setErrors] = useState<string[]>([]);
  const [name, setName] = useState('');
  const [location, setLocation] = useState('');
  const [capacity, setCapacity] = useState<number | ''>('');
  const [dip, setDip] = useState<number | ''>('');
  const [type, setType] = useState<AssetType>('Tractor');
  const [usage, setUsage] = useState<DefaultUsage>(defaultUsageForType('Tractor'));
  const field = (suffix: string) => `${idPrefix}-${suffix}`;

  const register = (d: DieselDocument, at: string): Registered => {
    const ms = Date.parse(at);
    if (kind === 'tank') {
      const made = createTank({
        existingTanks: d.tanks, accounts: d.accounts, movements: d.movements, openingSourceAccountId: openingSourceAccountId(d.accounts),
        draft: { name, location, capacityLitres: capacity === '' ? 0 : capacity, currentDipLitres: dip === '' ? 0 : dip }, now: at, id: `tank-${nextTankCode(d.tanks).toLowerCase()}-${ms}`,
      });
      if (!made.ok) return made;
      return { ok: true, doc: addTankToDocument(d, made.result), entityId: made.result.tank.id, message: `Registered tank ${made.result.tank.code}. It is selected as the destination.` };
    }
    if (kind === 'direct_asset') {
      const made = createAsset({ existingAssets: d.assets, accounts: d.accounts, name, assetType: type, id: `asset-${nextAssetCode(d.assets, type).toLowerCase()}-${ms}` });
      if (!made.ok) return made;
      const asset = { ...made.asset, defaultUsage: usage };
      return { ok: true, doc: addAsset(d, asset, made.accounts), entityId: asset.id, message: `Registered machine ${asset.code}. It is selected as the destination.` };
    }
    const made = createPortableBatch({ existingBatches: d.portableBatches, accounts: d.accounts, name, nowMs: ms });
    if (!made.ok) return made;
    return {
      ok: true, doc: { ...d, portableBatches: [...d.portableBatches, made.batch], accounts: made.accounts }, entityId: made.batch.id,
      message: `Registered batch ${made.batch.code}. It is selected as the destination.`,
    };
  };

  const save = () => {
    const at = now();
    const preview = register(doc, at);
    if (!preview.ok) {
      setErrors(preview.errors);
      return;
    }
    // Ids are made of the code and this moment, so the change applied to the latest document names the same entry.
    updateDoc((latest) => {
      const result = register(latest, at);
      return result.ok ? result.doc : latest;
    });
    setErrors([]);
    onRegistered(preview.entityId, preview.message);
  };

  const litresInput = (id: string, label: string, value: number | '', set: (v: number | '') => void) => (
    <div className="space-y-1">
      <label className="label" htmlFor={id}>{label}</label>
      <input id={id} className="input" type="number" min={0} max={10_000_000} value={value}
        onChange={(e) => set(e.target.value === '' ? '' : clampLitres(e.target.value))} />
    </div>
  );

  return (
    <div className="space-y-3 border border-line-strong bg-surface p-3" role="group" aria-label={TITLES[kind]}>
      <p className="font-semibold text-ink">{TITLES[kind]}</p>
      {errors.length > 0 ? <ul role="alert" className="list-disc pl-5 text-sm text-red-700">{errors.map((e) => <li key={e}>{e}</li>)}</ul> : null}
      {kind === 'tank' ? (
        <div className="grid gap-3 md:grid-cols-2">
          <p className="text-sm text-muted md:col-span-2">Code {nextTankCode(doc.tanks)} (assigned on save)</p>
          <div className="space-y-1">
            <label className="label" htmlFor={field('tank-name')}>Tank name</label>
            <input id={field('tank-name')} className="input" placeholder="e.g. Main yard tank" value={name} onChange={(e) => setName(e.target.value)} />
          </div>
          <div className="space-y-1">
            <label className="label" htmlFor={field('tank-location')}>Location</label>
            <input id={field('tank-location')} className="input" placeholder="e.g. Workshop" value={location} onChange={(e) => setLocation(e.target.value)} />
          </div>
          {litresInput(field('tank-capacity'), 'Capacity (L)', capacity, setCapacity)}
          {litresInput(field('tank-dip'), 'Current dip (L)', dip, setDip)}
        </div>
      ) : null}
      {kind === 'direct_asset' ? (
        <div className="grid gap-3 md:grid-cols-2">
          <div className="space-y-1">
            <label className="label" htmlFor={field('machine-name')}>Name</label>
            <input id={field('machine-name')} className="input" placeholder="e.g. Landini 6860" value={name} onChange={(e) => setName(e.target.value)} />
          </div>
          <div className="space-y-1">
            <label className="label" htmlFor={field('machine-type')}>Type</label>
            <SelectField id={field('machine-type')} ariaLabel="Type" value={type} options={MACHINE_TYPES.map((t) => ({ value: t, label: t }))}
              onChange={(v) => {
                setType(v as AssetType);
                setUsage(defaultUsageForType(v));
              }} />
          </div>
          <div className="space-y-1 md:col-span-2">
            <label className="label" htmlFor={field('machine-usage')}>Usual diesel treatment</label>
            <SelectField id={field('machine-usage')} ariaLabel="Usual diesel treatment" value={usage} options={TREATMENT_OPTIONS} onChange={(v) => setUsage(v as DefaultUsage)} />
            <p className="text-xs text-muted">This default suggests a system treatment; the accountant may override an issue where its facts differ.</p>
          </div>
        </div>
      ) : null}
      {kind === 'portable_batch' ? (
        <div className="space-y-1">
          <p className="text-sm text-muted">Code {nextBatchCode(doc.portableBatches)} (assigned on save)</p>
          <label className="label" htmlFor={field('batch-name')}>Batch name</label>
          <input id={field('batch-name')} className="input" placeholder="e.g. Jerry cans for veld" value={name} onChange={(e) => setName(e.target.value)} />
        </div>
      ) : null}
      <div className="flex gap-2">
        <button type="button" className="btn-primary" onClick={save}>Save and use as destination</button>
        <button type="button" className="btn-secondary" onClick={onCancel}>Cancel</button>
      </div>
    </div>
  );
}
