// The three fields of a new reporting entity: name, financial year-end month and
// accounting framework (fixed once the entity exists).
import { CompanyCreateFields } from '@tolvar/web/picker/CompanyCreateFields.tsx';
import { SegmentedControl } from '@tolvar/web/form/FormPrimitives.tsx';
import type { AccountingFramework } from '../../records.ts';
import { monthOptions, textLimits } from '../../lib/leaseDefaults.ts';

export const frameworkChoices = [
  { id: 'fullIfrs', label: 'Full IFRS (IFRS 16)' },
  { id: 'ifrsSme', label: 'IFRS for SMEs' },
] as const satisfies ReadonlyArray<{ id: AccountingFramework; label: string }>;

export type FrameworkChoice = (typeof frameworkChoices)[number]['id'];

export interface EntityDraft {
  name: string;
  framework: FrameworkChoice;
  month: number;
}

export const emptyEntityDraft: EntityDraft = { name: '', framework: 'fullIfrs', month: 12 };

const texts = { name: 'Entity name', namePlaceholder: 'Acme Holdings (Pty) Ltd', month: 'Financial year-end', monthLabel: 'Financial year-end month' };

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
  return (
    <CompanyCreateFields
      name={draft.name}
      month={draft.month}
      onNameChange={(name) => onChange({ ...draft, name })}
      onMonthChange={(month) => onChange({ ...draft, month })}
      texts={texts}
      nameMaxLength={textLimits.companyName}
      months={monthOptions}
      className={gridClassName}
    >
      <div className={`flex flex-col gap-1 ${wideClassName}`} data-guide-target="company-framework">
        <span className="ldk-label">Accounting framework</span>
        <SegmentedControl
          ariaLabel="Accounting framework"
          value={draft.framework}
          options={frameworkChoices}
          onChange={(framework) => onChange({ ...draft, framework })}
        />
      </div>
    </CompanyCreateFields>
  );
}
