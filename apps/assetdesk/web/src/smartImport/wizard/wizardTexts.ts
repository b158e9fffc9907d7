// The wizard's labels for each step and choice.
import type { WorkbookStructure } from '../wizardSuggestions.ts';
import type { ClassStructure, SharedColumnLayout, WizardStep } from './wizardState.ts';

export const STEP_LABELS: Partial<Record<WizardStep, string>> = {
  intro: 'Step 1 of 6',
  workbook_structure: 'Step 2 of 6',
  class_structure: 'Step 3 of 6',
  sheet_selection: 'Step 3 of 6',
  layout_consistency: 'Step 4 of 6',
  take_on_date: 'Step 5 of 6',
};

export const SUGGESTION_LABEL = 'I am not sure — use Tolvar\u2019s suggestion';

export const WORKBOOK_CHOICES: readonly { value: WorkbookStructure; label: string }[] = [
  { value: 'single_sheet', label: 'One sheet contains all assets' },
  { value: 'multi_sheet_by_class', label: 'Multiple sheets contain different asset classes' },
  { value: 'use_tolvar_suggestion', label: SUGGESTION_LABEL },
];

export const CLASS_CHOICES: readonly { value: ClassStructure; label: string }[] = [
  { value: 'class_column', label: 'There is a class/category column' },
  { value: 'section_headings', label: 'The class appears as heading rows, with assets listed underneath' },
  { value: 'single_class', label: 'This sheet only contains one asset class' },
  { value: 'use_tolvar_suggestion', label: SUGGESTION_LABEL },
];

export const LAYOUT_CHOICES: readonly { value: SharedColumnLayout; label: string }[] = [
  { value: 'same', label: 'Yes, the same columns are used on each selected sheet' },
  { value: 'different', label: 'No, some sheets use different columns' },
  { value: 'use_tolvar_suggestion', label: SUGGESTION_LABEL },
];

export const choiceLabel = <T extends string>(choices: readonly { value: T; label: string }[], value: T) =>
  choices.find((choice) => choice.value === value)?.label ?? value;

export const TAKE_ON_HINT =
  'Confirm that the opening cost, accumulated depreciation and carrying values all apply at this date. The export format is YYYY-MM-DD.';
