// Editing a tank's name, location and capacity. Code and opening dip stay fixed.
import { useState, type FormEvent } from 'react';
import type { LitreMovement, Tank } from '../../lib/model/document.ts';
import { litresOfText } from '../../components/litreText.ts';
import { FormButtons, FormErrors } from '../../components/FormParts.tsx';
import { tankEditErrors, type TankEditDraft } from './tankEdits.ts';

export interface TankEditPanelProps {
  tank: Tank;
  movements: readonly LitreMovement[];
  onSave: (draft: TankEditDraft) => void;
  onCancel: () => void;
}

export function TankEditPanel({ tank, movements, onSave, onCancel }: TankEditPanelProps) {
  const [name, setName] = useState(tank.name);
  const [location, setLocation] = useState(tank.location);
  const [capacity, setCapacity] = useState(String(tank.capacityLitres));
  const [errors, setErrors] = useState<string[]>([]);

  const save = (event: FormEvent) => {
    event.preventDefault();
    const draft = { name, location, capacityLitres: capacity.trim() === '' ? Number.NaN : litresOfText(capacity) };
    const problems = tankEditErrors(tank, movements, draft);
    setErrors(problems);
    if (problems.length === 0) onSave(draft);
  };

  return (
    <form className="card space-y-4" onSubmit={save} noValidate aria-label={`Edit ${tank.code}`}>
      <h3 className="text-base font-semibold">Edit {tank.code}</h3>
      <div className="grid gap-4 sm:grid-cols-3">
        <div>
          <label className="label" htmlFor="edit-tank-name">
            Name
          </label>
          <input id="edit-tank-name" className="input" value={name} onChange={(e) => setName(e.target.value)} />
        </div>
        <div>
          <label className="label" htmlFor="edit-tank-location">
            Location
          </label>
          <input id="edit-tank-location" className="input" value={location} onChange={(e) => setLocation(e.target.value)} />
        </div>
        <div>
          <label className="label" htmlFor="edit-tank-capacity">
            Capacity (L)
          </label>
          <input
            id="edit-tank-capacity"
            className="input"
            inputMode="decimal"
            autoComplete="off"
            value={capacity}
            onChange={(e) => setCapacity(e.target.value)}
          />
        </div>
      </div>
      <p className="text-xs text-muted">
        Opening dip is fixed from setup and is not edited here. Short codes stay assigned once the tank has been used.
      </p>
      <FormErrors errors={errors} />
      <FormButtons submitLabel="Save changes" onCancel={onCancel} />
    </form>
  );
}
