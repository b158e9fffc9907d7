// The form that registers a storage tank with its opening dip, used by the tanks page
// and by onboarding. The caller validates and stores the draft; the form shows the
// errors it returns and clears itself on success.
import { useState, type FormEvent } from 'react';
import type { Tank } from '../lib/model/document.ts';
import { nextTankCode, type TankDraft } from '../lib/model/setup.ts';
import { clampLitreText, litresOfText } from './litreText.ts';
import { FormButtons, FormErrors } from './FormParts.tsx';

export interface NewTankFormProps {
  existingTanks: readonly Tank[];
  onSubmit: (draft: TankDraft) => readonly string[] | void | null | undefined;
  submitLabel?: string;
  onCancel?: () => void;
}


export function NewTankForm({ existingTanks, onSubmit, submitLabel = 'Add tank', onCancel }: NewTankFormProps) {
  const [name, setName] = useState('');
  const [location, setLocation] = useState('');
  const [capacity, setCapacity] = useState('');
  const [dip, setDip] = useState('');
  const [errors, setErrors] = useState<readonly string[]>([]);

  const submit = (event: FormEvent) => {
    event.preventDefault();
    const result = onSubmit({ name, location, capacityLitres: litresOfText(capacity), currentDipLitres: litresOfText(dip) }) ?? [];
    setErrors(result);
    if (result.length === 0) {
      setName('');
      setLocation('');
      setCapacity('');
      setDip('');
    }
  };

  return (
    <form className="card space-y-4" onSubmit={submit} noValidate aria-label="New tank">
      <div>
        <h3 className="text-base font-semibold">New tank</h3>
        <p className="text-sm text-muted">
          Code <strong className="text-ink">{nextTankCode(existingTanks)}</strong> (assigned on save)
        </p>
      </div>
      <div className="grid gap-4 sm:grid-cols-2">
        <div>
          <label className="label" htmlFor="new-tank-name">
            Tank name
          </label>
          <input id="new-tank-name" className="input" autoFocus placeholder="e.g. Main Farm Tank" value={name} onChange={(e) => setName(e.target.value)} />
        </div>
        <div>
          <label className="label" htmlFor="new-tank-location">
            Location
          </label>
          <input
            id="new-tank-location"
            className="input"
            placeholder="e.g. Homestead, North pump"
            value={location}
            onChange={(e) => setLocation(e.target.value)}
          />
        </div>
        <div>
          <label className="label" htmlFor="new-tank-capacity">
            Capacity (L)
          </label>
          <input
            id="new-tank-capacity"
            className="input"
            inputMode="decimal"
            autoComplete="off"
            required
            placeholder="5000"
            value={capacity}
            onChange={(e) => setCapacity(clampLitreText(e.target.value))}
          />
        </div>
        <div data-guide-target="tank-opening-balance">
          <label className="label" htmlFor="new-tank-dip">
            Current dip (L)
          </label>
          <input
            id="new-tank-dip"
            className="input"
            inputMode="decimal"
            autoComplete="off"
            placeholder="Physical dip now"
            aria-describedby="new-tank-dip-hint"
            value={dip}
            onChange={(e) => setDip(clampLitreText(e.target.value))}
          />
          <p id="new-tank-dip-hint" className="mt-1 text-xs text-muted">
            This becomes opening stock for the first weekly sheet.
          </p>
        </div>
      </div>
      <FormErrors errors={errors} />
      <FormButtons submitLabel={submitLabel} onCancel={onCancel} />
    </form>
  );
}
