// Every step of the wizard's state machine, forward and back, and the take-on date.
import { describe, expect, it } from 'vitest';
import type { WorkbookStructureSuggestion } from '../wizardSuggestions.ts';
import { normaliseTakeOnDate } from './takeOnDate.ts';
import {
  backWizard, closedWizardState, confirmTakeOnDate, confirmedTakeOnDate, continueWizard, editTakeOnDate, offerDetectedTakeOnDate, openWizard,
  toggleSheet, type SmartImportWizardState, type WizardStep,
} from './wizardState.ts';

const suggestion = (suggested: WorkbookStructureSuggestion['suggested'], likely: string[]): WorkbookStructureSuggestion =>
  ({ suggested, confidence: 'medium', likelyAssetSheetNames: likely, reasons: [] });
const context = (workbookSuggestion: WorkbookStructureSuggestion) => ({ workbookSuggestion, preselectedSheets: ['Computers', 'Vehicles'] });
const at = (step: WizardStep, extra: Partial<SmartImportWizardState> = {}): SmartImportWizardState => ({ ...closedWizardState(), step, ...extra });

const CONFIRMED = { confirmedTakeOnDate: '2026-02-28', takeOnDateConfirmed: true };
const SINGLE = suggestion('single_sheet', ['Register']);
const MULTI = suggestion('multi_sheet_by_class', ['Computers', 'Vehicles']);
const UNSURE_TWO = suggestion('use_tolvar_suggestion', ['A', 'B']);
const UNSURE_ONE = suggestion('use_tolvar_suggestion', ['A']);

describe('wizard continue', () => {
  it.each<[string, SmartImportWizardState, WorkbookStructureSuggestion, Partial<SmartImportWizardState>]>([
    ['intro', at('intro'), SINGLE, { step: 'workbook_structure' }],
    ['one sheet chosen', at('workbook_structure', { workbookStructure: 'single_sheet' }), MULTI, { step: 'class_structure', selectedAssetSheets: [] }],
    ['many sheets chosen', at('workbook_structure', { workbookStructure: 'multi_sheet_by_class' }), SINGLE,
      { step: 'sheet_selection', selectedAssetSheets: ['Computers', 'Vehicles'] }],
    ['suggestion of many sheets', at('workbook_structure'), MULTI, { step: 'sheet_selection', selectedAssetSheets: ['Computers', 'Vehicles'] }],
    ['suggestion of one sheet', at('workbook_structure'), SINGLE, { step: 'class_structure' }],
    ['unsure suggestion with two likely sheets', at('workbook_structure'), UNSURE_TWO, { step: 'sheet_selection', selectedAssetSheets: ['Computers', 'Vehicles'] }],
    ['unsure suggestion with one likely sheet', at('workbook_structure'), UNSURE_ONE, { step: 'class_structure' }],
    ['sheet selection', at('sheet_selection'), MULTI, { step: 'layout_consistency' }],
    ['class structure', at('class_structure', { bridgeReturnStep: 'take_on_date' }), SINGLE,
      { step: 'take_on_date', takeOnBackStep: 'class_structure', bridgeReturnStep: null }],
    ['layout', at('layout_consistency'), MULTI, { step: 'take_on_date', takeOnBackStep: 'layout_consistency' }],
    ['take-on date unconfirmed', at('take_on_date', { confirmedTakeOnDate: '2026-02-28' }), SINGLE, { step: 'take_on_date', bridgeReturnStep: null }],
    ['take-on date confirmed but invalid', at('take_on_date', { confirmedTakeOnDate: '2026-02-30', takeOnDateConfirmed: true }), SINGLE,
      { step: 'take_on_date' }],
    ['take-on date confirmed', at('take_on_date', CONFIRMED), SINGLE, { step: 'bridge_to_existing_flow', bridgeReturnStep: 'take_on_date' }],
    ['bridge', at('bridge_to_existing_flow', { workbookStructure: 'single_sheet', classStructure: 'class_column' }), SINGLE,
      { step: 'closed', workbookStructure: 'single_sheet', classStructure: 'class_column' }],
    ['closed', at('closed'), SINGLE, { step: 'closed' }],
  ])('%s', (_, state, workbookSuggestion, expected) => {
    const next = continueWizard(state, context(workbookSuggestion));
    expect(next).toEqual({ ...state, ...expected });
  });
});

describe('wizard back', () => {
  it.each<[string, SmartImportWizardState, Partial<SmartImportWizardState>]>([
    ['structure', at('workbook_structure'), { step: 'intro' }],
    ['layout', at('layout_consistency'), { step: 'sheet_selection' }],
    ['take-on date after layout', at('take_on_date', { takeOnBackStep: 'layout_consistency', bridgeReturnStep: 'take_on_date' }),
      { step: 'layout_consistency', bridgeReturnStep: null }],
    ['take-on date without a back step', at('take_on_date'), { step: 'class_structure' }],
    ['class structure', at('class_structure'), { step: 'workbook_structure' }],
    ['sheet selection', at('sheet_selection', { selectedAssetSheets: ['A'] }), { step: 'workbook_structure' }],
    ['mapping dialog', at('bridge_to_existing_flow', { bridgeReturnStep: 'take_on_date' }), { step: 'take_on_date' }],
  ])('%s', (_, state, expected) => {
    expect(backWizard(state)).toEqual({ ...state, ...expected });
  });

  it('cancel on the first step closes the wizard, resetting the choices and keeping the dates', () => {
    const state = at('intro', { workbookStructure: 'single_sheet', classStructure: 'class_column', selectedAssetSheets: ['A'], ...CONFIRMED, detectedTakeOnDate: '2026-02-28' });
    expect(backWizard(state)).toEqual({ ...closedWizardState(), ...CONFIRMED, detectedTakeOnDate: '2026-02-28' });
  });
});

describe('wizard open and sheets', () => {
  it('opens at the first step with the suggestions and the previous dates', () => {
    const previous = { ...at('closed'), ...CONFIRMED, selectedAssetSheets: ['Old'] };
    expect(openWizard(previous, 'multi_sheet_by_class', 'section_headings')).toEqual({
      ...closedWizardState(), step: 'intro', workbookStructure: 'multi_sheet_by_class', classStructure: 'section_headings', ...CONFIRMED,
    });
  });

  it('keeps the selected sheets in workbook order', () => {
    const all = ['A', 'B', 'C'];
    let state = at('sheet_selection', { selectedAssetSheets: ['C'] });
    state = toggleSheet(state, 'A', true, all);
    expect(state.selectedAssetSheets).toEqual(['A', 'C']);
    state = toggleSheet(state, 'C', false, all);
    expect(state.selectedAssetSheets).toEqual(['A']);
  });
});

describe('take-on date', () => {
  it.each([
    ['2026-02-28', '2026-02-28'],
    ['28/02/2026', '2026-02-28'],
    ['1-3-2026', '2026-03-01'],
    [' 29/02/2024 ', '2024-02-29'],
    ['29/02/2026', null],
    ['2026-02-30', null],
    ['2026-13-01', null],
    ['2026-2-28', null],
    ['02/28/2026', null],
    ['28/02/26', null],
    ['28.02.2026', null],
    ['', null],
  ])('%j reads as %s', (text, expected) => {
    expect(normaliseTakeOnDate(text)).toBe(expected);
  });

  it('confirms a valid date normalised, leaves an invalid one unconfirmed, and an edit clears the confirmation', () => {
    const typed = editTakeOnDate(at('take_on_date'), '28/02/2026');
    const confirmed = confirmTakeOnDate(typed);
    expect([confirmed.confirmedTakeOnDate, confirmed.takeOnDateConfirmed, confirmedTakeOnDate(confirmed)]).toEqual(['2026-02-28', true, '2026-02-28']);
    const invalid = confirmTakeOnDate(editTakeOnDate(confirmed, '31/02/2026'));
    expect([invalid.confirmedTakeOnDate, invalid.takeOnDateConfirmed, confirmedTakeOnDate(invalid)]).toEqual(['31/02/2026', false, null]);
    expect(continueWizard(invalid, context(SINGLE)).step).toBe('take_on_date');
  });

  it.each<[string, Partial<SmartImportWizardState>, string | null, boolean, string]>([
    ['empty field takes the header date', {}, '2026-02-28', true, '2026-02-28'],
    ['an earlier detected date is replaced', { detectedTakeOnDate: '2025-02-28', confirmedTakeOnDate: '2025-02-28' }, '2026-02-28', true, '2026-02-28'],
    ['a confirmed date stays', { detectedTakeOnDate: '2025-02-28', confirmedTakeOnDate: '2025-02-28', takeOnDateConfirmed: true }, '2026-02-28', false, '2025-02-28'],
    ['a typed date stays', { detectedTakeOnDate: '2025-02-28', confirmedTakeOnDate: '2025-06-30' }, '2026-02-28', false, '2025-06-30'],
    ['no header date changes nothing', { confirmedTakeOnDate: '' }, null, false, ''],
  ])('%s', (_, extra, found, prefilled, field) => {
    const result = offerDetectedTakeOnDate(at('closed', extra), found);
    expect([result.prefilled, result.state.confirmedTakeOnDate]).toEqual([prefilled, field]);
  });
});
