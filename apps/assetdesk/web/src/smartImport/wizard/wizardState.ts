// The six-step wizard that asks how a register is laid out before the column
// review, as pure functions from one state to the next.
import type { ClassStructure } from '../classStructureSuggestion.ts';
import type { WorkbookStructure, WorkbookStructureSuggestion } from '../wizardSuggestions.ts';
import { normaliseTakeOnDate } from './takeOnDate.ts';

export type { ClassStructure, ClassStructureSuggestion } from '../classStructureSuggestion.ts';

export type WizardStep =
  | 'closed' | 'intro' | 'workbook_structure' | 'class_structure' | 'sheet_selection'
  | 'layout_consistency' | 'take_on_date' | 'bridge_to_existing_flow';
export type SharedColumnLayout = 'same' | 'different' | 'use_tolvar_suggestion';

export interface SmartImportWizardState {
  step: WizardStep;
  workbookStructure: WorkbookStructure;
  classStructure: ClassStructure;
  selectedAssetSheets: string[];
  sharedColumnLayout: SharedColumnLayout;
  detectedTakeOnDate: string;
  /** What the date field holds; it counts only while `takeOnDateConfirmed`. */
  confirmedTakeOnDate: string;
  takeOnDateConfirmed: boolean;
  takeOnBackStep: WizardStep | null;
  bridgeReturnStep: WizardStep | null;
}

/** The steps the wizard dialog shows. */
export const WIZARD_STEPS: readonly WizardStep[] = ['intro', 'workbook_structure', 'class_structure', 'sheet_selection', 'layout_consistency', 'take_on_date'];
export const isWizardStep = (step: WizardStep) => WIZARD_STEPS.includes(step);

const TAKE_ON_KEYS = ['detectedTakeOnDate', 'confirmedTakeOnDate', 'takeOnDateConfirmed'] as const;
type TakeOn = Pick<SmartImportWizardState, (typeof TAKE_ON_KEYS)[number]>;
const takeOnOf = (state: TakeOn | null | undefined): TakeOn => ({
  detectedTakeOnDate: state?.detectedTakeOnDate ?? '',
  confirmedTakeOnDate: state?.confirmedTakeOnDate ?? '',
  takeOnDateConfirmed: state?.takeOnDateConfirmed ?? false,
});

/** Nothing asked yet; the dates carry over from `previous`. */
export function closedWizardState(previous?: SmartImportWizardState | null): SmartImportWizardState {
  return {
    step: 'closed',
    workbookStructure: 'use_tolvar_suggestion',
    classStructure: 'use_tolvar_suggestion',
    selectedAssetSheets: [],
    sharedColumnLayout: 'use_tolvar_suggestion',
    ...takeOnOf(previous),
    takeOnBackStep: null,
    bridgeReturnStep: null,
  };
}

/** The wizard opened at its first step with Tolvar's guesses chosen. */
export function openWizard(previous: SmartImportWizardState, workbookSuggestion: WorkbookStructure, classSuggestion: ClassStructure): SmartImportWizardState {
  return { ...closedWizardState(previous), step: 'intro', workbookStructure: workbookSuggestion, classStructure: classSuggestion };
}

/** The structure the user chose, or Tolvar's when they left it to Tolvar. */
export function resolvedWorkbookStructure(state: SmartImportWizardState, suggestion: WorkbookStructureSuggestion): WorkbookStructure {
  return state.workbookStructure === 'use_tolvar_suggestion' ? suggestion.suggested : state.workbookStructure;
}

export interface ContinueContext {
  workbookSuggestion: WorkbookStructureSuggestion;
  /** The sheets the wizard's sheet list ticks by default. */
  preselectedSheets: readonly string[];
}

export function continueWizard(state: SmartImportWizardState, context: ContinueContext): SmartImportWizardState {
  switch (state.step) {
    case 'intro':
      return { ...state, step: 'workbook_structure' };
    case 'workbook_structure': {
      const resolved = resolvedWorkbookStructure(state, context.workbookSuggestion);
      const bySheet = resolved === 'multi_sheet_by_class'
        || (resolved === 'use_tolvar_suggestion' && context.workbookSuggestion.likelyAssetSheetNames.length >= 2);
      return bySheet
        ? { ...state, step: 'sheet_selection', selectedAssetSheets: [...context.preselectedSheets] }
        : { ...state, step: 'class_structure' };
    }
    case 'sheet_selection':
      return { ...state, step: 'layout_consistency' };
    case 'class_structure':
    case 'layout_consistency':
      return { ...state, step: 'take_on_date', takeOnBackStep: state.step, bridgeReturnStep: null };
    case 'take_on_date':
      return confirmedTakeOnDate(state) === null ? state : { ...state, step: 'bridge_to_existing_flow', bridgeReturnStep: 'take_on_date' };
    default:
      return { ...state, step: 'closed' };
  }
}

/** One step back; from the first step, the closed state (the page then drops the workbook). */
export function backWizard(state: SmartImportWizardState): SmartImportWizardState {
  switch (state.step) {
    case 'workbook_structure':
      return { ...state, step: 'intro' };
    case 'layout_consistency':
      return { ...state, step: 'sheet_selection' };
    case 'take_on_date':
      return { ...state, step: state.takeOnBackStep ?? 'class_structure', bridgeReturnStep: null };
    case 'class_structure':
    case 'sheet_selection':
      return { ...state, step: 'workbook_structure' };
    case 'bridge_to_existing_flow':
      return { ...state, step: state.bridgeReturnStep ?? 'closed' };
    default:
      return closedWizardState(state);
  }
}

/** A selected sheet ticked or unticked, keeping the workbook's order of `allSheets`. */
export function toggleSheet(state: SmartImportWizardState, sheetName: string, selected: boolean, allSheets: readonly string[]): SmartImportWizardState {
  const chosen = new Set(state.selectedAssetSheets);
  if (selected) chosen.add(sheetName);
  else chosen.delete(sheetName);
  return { ...state, selectedAssetSheets: allSheets.filter((name) => chosen.has(name)) };
}

/** The date field edited: the confirmation no longer holds. */
export function editTakeOnDate(state: SmartImportWizardState, text: string): SmartImportWizardState {
  return { ...state, confirmedTakeOnDate: text, takeOnDateConfirmed: false };
}

/** Confirms a valid date, written as "YYYY-MM-DD"; an invalid one stays unconfirmed. */
export function confirmTakeOnDate(state: SmartImportWizardState): SmartImportWizardState {
  const date = normaliseTakeOnDate(state.confirmedTakeOnDate);
  return date === null ? { ...state, takeOnDateConfirmed: false } : { ...state, confirmedTakeOnDate: date, takeOnDateConfirmed: true };
}

/** The date later steps may use: only a confirmed, valid one. */
export function confirmedTakeOnDate(state: SmartImportWizardState): string | null {
  return state.takeOnDateConfirmed ? normaliseTakeOnDate(state.confirmedTakeOnDate) : null;
}

/**
 * A date found in new headers becomes the detected and proposed date, unless the
 * user already confirmed one or typed a different one. `prefilled` tells the page
 * to say so.
 */
export function offerDetectedTakeOnDate(state: SmartImportWizardState, found: string | null): { state: SmartImportWizardState; prefilled: boolean } {
  if (found === null || state.takeOnDateConfirmed) return { state, prefilled: false };
  if (state.confirmedTakeOnDate !== '' && state.confirmedTakeOnDate !== state.detectedTakeOnDate) return { state, prefilled: false };
  return { state: { ...state, detectedTakeOnDate: found, confirmedTakeOnDate: found }, prefilled: true };
}
