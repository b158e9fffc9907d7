// The options of a select field and the rules shared by the field and its open list.
import type { ReactNode } from 'react';

export interface SelectOption {
  value: string;
  label: string;
  icon?: ReactNode;
  groupLabel?: string;
  dividerAbove?: boolean;
}

// The first option whose label, lower-cased, starts with `typed`; -1 when none does.
export function typeAheadMatch(options: readonly SelectOption[], typed: string): number {
  return options.findIndex((option) => option.label.toLowerCase().startsWith(typed));
}

// A group heading stands above an option whose group is set and differs from the
// previous option's.
export function startsGroup(options: readonly SelectOption[], index: number): boolean {
  const group = options[index]?.groupLabel;
  return Boolean(group) && group !== options[index - 1]?.groupLabel;
}

// The element id of a field's option, named by the field's aria-activedescendant.
export const optionId = (fieldId: string, index: number) => `${fieldId}-opt-${index}`;
