// The activity form (add and edit). A code that posted issues refer to is shown but
// cannot be changed.
import { useEffect, useRef, useState } from 'react';
import { SelectField } from '../../components/SelectField.tsx';
import { FormMessages } from './registerPage.tsx';
import type { ActivityEligibility } from '../../lib/model/document.ts';
import { ACTIVITY_CLASSIFICATION_OPTIONS } from '../../lib/model/setup.ts';
import type { ActivityValues } from './activityRegister.ts';

export function ActivityForm({ initial, codeImmutable, submitLabel, onCancel, onSubmit }: {
  initial: ActivityValues; codeImmutable: boolean; submitLabel: string; onCancel: () => void; onSubmit: (values: ActivityValues) => string[];
}) {
  const [values, setValues] = useState(initial);
  const [messages, setMessages] = useState<string[]>([]);
  const code = useRef<HTMLInputElement>(null);
  useEffect(() => {
    if (!codeImmutable) code.current?.focus();
  }, [codeImmutable]);
  const set = (change: Partial<ActivityValues>) => setValues((v) => ({ ...v, ...change }));
  return (
    <form className="space-y-3 border border-line bg-surface p-4" onSubmit={(e) => {
      e.preventDefault();
      setMessages(onSubmit(values));
    }}>
      <FormMessages messages={messages} />
      <div className="grid gap-3 md:grid-cols-3">
        <div className="space-y-1">
          <label className="label" htmlFor="activity-form-code">Code</label>
          <input ref={code} id="activity-form-code" className="input uppercase" value={values.code} disabled={codeImmutable}
            onChange={(e) => set({ code: e.target.value.toUpperCase() })} />
          {codeImmutable ? <p className="text-xs text-muted">Code is immutable because posted usage refers to it.</p> : null}
        </div>
        <div className="space-y-1">
          <label className="label" htmlFor="activity-form-name">Name</label>
          <input id="activity-form-name" className="input" value={values.name} onChange={(e) => set({ name: e.target.value })} />
        </div>
        <div className="space-y-1">
          <label className="label" htmlFor="activity-form-classification">Default eligibility treatment</label>
          <SelectField id="activity-form-classification" ariaLabel="Default eligibility treatment" value={values.defaultEligibility}
            options={ACTIVITY_CLASSIFICATION_OPTIONS} onChange={(v) => set({ defaultEligibility: v as ActivityEligibility })} />
        </div>
      </div>
      <p className="text-xs text-muted">Configured default for this activity. It is not automatic legal approval, and the accountant may override individual issues.</p>
      <div className="flex gap-2">
        <button type="submit" className="btn-primary">{submitLabel}</button>
        <button type="button" className="btn-secondary" onClick={onCancel}>Cancel</button>
      </div>
    </form>
  );
}
