// The three fields of a new reporting entity: name, financial year-end month and
// accounting framework (fixed once the entity exists).
import { useEffect, useRef } from 'react';
import { LimitedTextInput, SegmentedControl } from '../components/FormPrimitives.tsx';
import { textLimits } from '../components/formRules.ts';
import { monthOptions } from '../shared/leaseDefaults.ts';

export const frameworkChoices = [
  { id: 'fullIfrs', label: 'Full IFRS (IFRS 16)' },
  { id: 'ifrsSme', label: 'IFRS for SMEs' },
] as const;

export type FrameworkChoice = (typeof frameworkChoices)[number]['id'];

export interface EntityDraft {
  name: string;
  framework: FrameworkChoice;
  month: number;
}

export const emptyEntityDraft: EntityDraft = { name: '', framework: 'fullIfrs', month: 12 };

export function CreateEntityFields({
  draft,
  onChange,
  gridClassName,
  wideClassName,
}: {
  draft: EntityDraft;
  onChange(draft: EntityDraft): void;
  gridClassName: string;
  wideClassName: string;
}) {
  const nameRef = useRef<HTMLInputElement>(null);
  useEffect(() => nameRef.current?.focus(), []);
  return (
    <div className={gridClassName}>
      <label className="flex flex-col gap-1">
        <span className="ldk-label">Entity name</span>
        <LimitedTextInput
          ref={nameRef}
          className="ldk-input"
          value={draft.name}
          maxLength={textLimits.companyName}
          placeholder="Acme Holdings (Pty) Ltd"
          onValueChange={(name) => onChange({ ...draft, name })}
        />
      </label>
      <label className="flex flex-col gap-1">
        <span className="ldk-label">Financial year-end</span>
        <select
          className="ldk-input"
          aria-label="Financial year-end month"
          value={draft.month}
          onChange={(e) => onChange({ ...draft, month: Number(e.target.value) })}
        >
          {monthOptions.map((m) => (
            <option key={m.value} value={m.value}>
              {m.label}
            </option>
          ))}
        </select>
      </label>
      <div className={`flex flex-col gap-1 ${wideClassName}`} data-guide-target="company-framework">
        <span className="ldk-label">Accounting framework</span>
        <SegmentedControl
          ariaLabel="Accounting framework"
          value={draft.framework}
          options={frameworkChoices}
          onChange={(framework) => onChange({ ...draft, framework })}
        />
      </div>
    </div>
  );
}
