// Which client company is open: its name as plain text when there is only one, a
// select field to switch between them when there are several.
import { companyDisplayName } from '../lib/model/workspace.ts';
import type { WorkspaceEntityMeta } from '../records.ts';
import { SelectField } from './SelectField.tsx';

export interface CompanySwitcherProps {
  entities: readonly Pick<WorkspaceEntityMeta, 'id' | 'name'>[];
  activeEntityId: string;
  onSwitch: (entityId: string) => void;
  disabled?: boolean;
  className?: string;
}

export function CompanySwitcher({ entities, activeEntityId, onSwitch, disabled = false, className = '' }: CompanySwitcherProps) {
  if (entities.length <= 1) {
    const only = entities[0];
    return only ? <span className={`truncate text-xs text-muted ${className}`}>{companyDisplayName(only)}</span> : null;
  }
  return (
    <SelectField
      id="entity-switcher"
      ariaLabel="Switch company"
      value={activeEntityId}
      onChange={onSwitch}
      disabled={disabled}
      className={`!min-h-0 py-1 text-xs ${className}`}
      options={entities.map((entity) => ({ value: entity.id, label: companyDisplayName(entity) }))}
    />
  );
}
