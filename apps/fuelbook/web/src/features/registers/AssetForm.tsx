// The machine form of the asset register (add and edit); it reports the messages of the
// last submit and stays open while there are any.
import { useEffect, useRef, useState } from 'react';
import { SelectField } from '../../components/SelectField.tsx';
import { FormMessages } from './registerPage.tsx';
import type { AssetType, DefaultUsage } from '../../lib/model/document.ts';
import { defaultUsageForType } from '../../lib/model/setup.ts';
import { ASSET_TYPES, ASSET_USAGE_OPTIONS, type AssetValues } from './assetRegister.ts';

export function AssetForm({ initial, submitLabel, onCancel, onSubmit }: {
  initial: AssetValues; submitLabel: string; onCancel: () => void; onSubmit: (values: AssetValues) => string[];
}) {
  const [values, setValues] = useState(initial);
  const [messages, setMessages] = useState<string[]>([]);
  const name = useRef<HTMLInputElement>(null);
  useEffect(() => name.current?.focus(), []);
  const set = (change: Partial<AssetValues>) => setValues((v) => ({ ...v, ...change }));
  return (
    <form className="space-y-3 border border-line bg-surface p-4" onSubmit={(e) => {
      e.preventDefault();
      setMessages(onSubmit(values));
    }}>
      <FormMessages messages={messages} />
      <div className="grid gap-3 md:grid-cols-2">
        <div className="space-y-1">
          <label className="label" htmlFor="asset-form-name">Name</label>
          <input ref={name} id="asset-form-name" className="input" value={values.name} onChange={(e) => set({ name: e.target.value })} />
        </div>
        <div className="space-y-1">
          <label className="label" htmlFor="asset-form-type">Type</label>
          <SelectField id="asset-form-type" ariaLabel="Type" value={values.assetType} options={ASSET_TYPES.map((t) => ({ value: t, label: t }))}
            onChange={(v) => set({ assetType: v as AssetType, defaultUsage: defaultUsageForType(v) })} />
        </div>
        <div className="space-y-1">
          <label className="label" htmlFor="asset-form-capacity">Tank capacity (optional)</label>
          <input id="asset-form-capacity" className="input" type="number" min={0} step={0.001} value={values.capacityText} onChange={(e) => set({ capacityText: e.target.value })} />
        </div>
        <div className="space-y-1">
          <label className="label" htmlFor="asset-form-usage">Usual diesel treatment</label>
          <SelectField id="asset-form-usage" ariaLabel="Usual diesel treatment" value={values.defaultUsage} options={ASSET_USAGE_OPTIONS}
            onChange={(v) => set({ defaultUsage: v as DefaultUsage })} />
          <p className="text-xs text-muted">This is a default system treatment. The accountant remains responsible for the final review and may override an issue where the facts differ.</p>
        </div>
      </div>
      <div className="flex gap-2">
        <button type="submit" className="btn-primary">{submitLabel}</button>
        <button type="button" className="btn-secondary" onClick={onCancel}>Cancel</button>
      </div>
    </form>
  );
}
