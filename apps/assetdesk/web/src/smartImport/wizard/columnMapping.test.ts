// The mapping dialog's answers: moved fields, cleared term columns, shared mappings
// and the sheets left out.
import { describe, expect, it } from 'vitest';
import type { SheetGuide } from '../sheetGuide.ts';
import {
  bridgeExclusions, chooseField, classRowModes, columnLetters, initialFields, mappingMode, userColumnGuides,
} from './columnMapping.ts';
import { closedWizardState, type SmartImportWizardState } from './wizardState.ts';

const wizard = (extra: Partial<SmartImportWizardState>): SmartImportWizardState => ({ ...closedWizardState(), step: 'bridge_to_existing_flow', ...extra });
const guide = (sheetName: string, headerValues: string[], detected: Record<number, string> = {}): SheetGuide => ({
  sheetName, headerRow: 1, headerValues, sampleRows: [],
  columnGuides: Object.entries(detected).map(([index, field]) => ({ sheetName, columnIndex: Number(index), field, userAssigned: false })),
});

describe('choosing a field', () => {
  const start = ['assetId', 'description', 'cost', 'ignore', 'usefulLife', 'depreciationRate', 'assetId'];
  it.each<[string, number, string, string[], string | null]>([
    ['cost for a second column moves it', 3, 'cost',
      ['assetId', 'description', 'ignore', 'cost', 'usefulLife', 'depreciationRate', 'assetId'], 'Moved Cost from Column 3 (C) to Column 4 (D).'],
    ['months clears every other term column', 3, 'usefulLifeMonths',
      ['assetId', 'description', 'cost', 'usefulLifeMonths', 'ignore', 'ignore', 'assetId'], null],
    ['years on the rate column moves years and clears the rate', 5, 'usefulLife',
      ['assetId', 'description', 'cost', 'ignore', 'ignore', 'usefulLife', 'assetId'], 'Moved Useful life (years) from Column 5 (E) to Column 6 (F).'],
    ['a reference may sit on several columns', 3, 'assetId',
      ['assetId', 'description', 'cost', 'assetId', 'usefulLife', 'depreciationRate', 'assetId'], null],
    ['ignore is simply set', 2, 'ignore',
      ['assetId', 'description', 'ignore', 'ignore', 'usefulLife', 'depreciationRate', 'assetId'], null],
    ['the same column again says nothing', 2, 'cost', start, null],
  ])('%s', (_, column, field, fields, notice) => {
    expect(chooseField(start, column, field)).toEqual({ fields, notice });
  });

  it('labels columns as Excel does', () => {
    expect([0, 25, 26, 27, 51, 52, 701, 702].map(columnLetters)).toEqual(['A', 'Z', 'AA', 'AB', 'AZ', 'BA', 'ZZ', 'AAA']);
  });

  it('starts from the detected fields', () => {
    expect(initialFields(guide('S', ['Code', 'Item', 'Notes', 'Cost'], { 0: 'assetId', 3: 'cost' }))).toEqual(['assetId', 'ignore', 'ignore', 'cost']);
  });
});

describe('mapping mode and guides', () => {
  it.each<[string, Partial<SmartImportWizardState>, string]>([
    ['sheets chosen, same layout', { selectedAssetSheets: ['A', 'B'], sharedColumnLayout: 'same' }, 'shared'],
    ['sheets chosen, left to Tolvar', { selectedAssetSheets: ['A', 'B'] }, 'shared'],
    ['sheets chosen, different layouts', { selectedAssetSheets: ['A', 'B'], sharedColumnLayout: 'different' }, 'per_sheet'],
    ['no sheets chosen', { sharedColumnLayout: 'same' }, 'per_sheet'],
  ])('%s', (_, extra, mode) => {
    expect(mappingMode(wizard(extra))).toBe(mode);
  });

  it('gives every column of every listed sheet, copying the first sheet in shared mode', () => {
    const fields = new Map([['A', ['cost', 'ignore']], ['B', ['description']]]);
    expect(userColumnGuides('shared', ['A', 'B'], fields)).toEqual([
      { sheetName: 'A', columnIndex: 0, field: 'cost', userAssigned: true },
      { sheetName: 'A', columnIndex: 1, field: 'ignore', userAssigned: true },
      { sheetName: 'B', columnIndex: 0, field: 'cost', userAssigned: true },
      { sheetName: 'B', columnIndex: 1, field: 'ignore', userAssigned: true },
    ]);
    expect(userColumnGuides('per_sheet', ['A', 'B'], fields).map((g) => [g.sheetName, g.field])).toEqual([['A', 'cost'], ['A', 'ignore'], ['B', 'description']]);
  });

  it('leaves out the unselected sheets, or the suggested ones without a selection', () => {
    expect(bridgeExclusions(['A', 'Notes', 'B'], wizard({ selectedAssetSheets: ['B'] }), ['Notes'])).toEqual(['A', 'Notes']);
    expect(bridgeExclusions(['A', 'Notes', 'B'], wizard({}), ['Notes'])).toEqual(['Notes']);
  });

  it('reads heading rows as classes on the scanned sheets only when the register uses them', () => {
    const guides = [guide('A', []), guide('B', [])];
    expect(classRowModes('section_headings', wizard({ selectedAssetSheets: ['A', 'B'] }), guides, ['B'])).toEqual({ A: 'section_heading' });
    expect(classRowModes('section_headings', wizard({}), guides, [])).toEqual({ A: 'section_heading', B: 'section_heading' });
    expect(classRowModes('class_column', wizard({}), guides, [])).toEqual({});
  });
});
