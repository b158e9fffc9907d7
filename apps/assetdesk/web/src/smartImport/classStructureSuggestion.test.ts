import { describe, expect, it } from 'vitest';
import { classStructureSuggestion } from './classStructureSuggestion.ts';
import type { SheetGuide } from './sheetGuide.ts';
import { deepFreeze } from './testRows.ts';

const guide = (sampleRows: string[][], classColumn?: number): SheetGuide => ({
  sheetName: 'Register', headerRow: 1, headerValues: ['Description', 'Class', 'Cost', 'Date'], sampleRows,
  columnGuides: classColumn === undefined ? [] : [{ sheetName: 'Register', columnIndex: classColumn, field: 'assetClass', userAssigned: false }],
});

describe('class structure suggestion', () => {
  it.each([
    ['no guide', [], 'single_sheet', ['use_tolvar_suggestion', 'low']],
    ['heading rows over detail', [guide([['Computers', '', '', ''], ['Laptop', '', '1000', '2022-01-01'], ['Vehicles', '', '', ''], ['Hilux', '', '5000', '2022-01-01']])], 'multi_sheet_by_class', ['section_headings', 'high']],
    ['one heading only', [guide([['Computers', '', '', ''], ['Laptop', '', '1000', '2022-01-01']])], 'multi_sheet_by_class', ['use_tolvar_suggestion', 'medium']],
    ['a repeating class column', [guide([['Laptop', 'IT', '1', ''], ['Desk', 'Furn', '2', ''], ['PC', 'IT', '3', '']], 1)], 'single_sheet', ['class_column', 'high']],
    ['two recognised classes', [guide([['Laptop', 'Computers', '1', ''], ['Hilux', 'Vehicles', '2', '']], 1)], 'single_sheet', ['class_column', 'high']],
    ['a sparse class column', [guide([['Laptop', 'IT', '1', ''], ['Desk', '', '2', ''], ['PC', '', '3', ''], ['X', 'Misc', '4', '']], 1)], 'single_sheet', ['use_tolvar_suggestion', 'low']],
    ['numbers in the class column', [guide([['Laptop', '12', '1', ''], ['Desk', '12', '2', '']], 1)], 'single_sheet', ['use_tolvar_suggestion', 'low']],
    ['one sheet without a class column', [guide([['Laptop', '', '1', '']])], 'single_sheet', ['section_headings', 'medium']],
    ['several sheets', [guide([['Laptop', '', '1', '']]), guide([])], 'multi_sheet_by_class', ['use_tolvar_suggestion', 'low']],
  ] as const)('%s', (_, guides, structure, [suggested, confidence]) => {
    const found = classStructureSuggestion(deepFreeze(guides as unknown as SheetGuide[]), structure);
    expect([found.suggested, found.confidence]).toEqual([suggested, confidence]);
    expect(found.reasons).toHaveLength(1);
  });

  it('a sheet already in section-heading mode', () => {
    expect(classStructureSuggestion([guide([])], 'single_sheet', { Register: 'section_heading' }).suggested).toBe('section_headings');
  });
});
