// Suggestions the wizard shows before the scan, from real preflights of packages on disk.
import { describe, expect, it } from 'vitest';
import { sizedPackage, type SizedSheet } from './fixtures/sizedPackage.ts';
import { importSafety } from './importSafety.ts';
import { takeOnDateFromHeaders } from './takeOnDateFromHeaders.ts';
import { preflight } from './workbookPreflight.ts';
import { wizardSheetList, workbookStructureSuggestion } from './wizardSuggestions.ts';
import type { SheetGuide } from './sheetGuide.ts';

const HEADER = ['Asset number', 'Description', 'Cost', 'Purchase date'];
const sheet = (name: string, extra: Partial<SizedSheet> = {}): SizedSheet => ({ name, rows: [HEADER, ['A1', 'Item', 100, 45000]], ...extra });
const preflightOf = async (sheets: SizedSheet[]) => {
  const bytes = await sizedPackage({ sheets });
  return preflight(bytes, 'register.xlsx', bytes.length);
};
const guide = (sheetName: string, headerRow: number | null): SheetGuide => ({ sheetName, headerRow, headerValues: [], columnGuides: [], sampleRows: [] });

describe('workbook structure suggestion', () => {
  it.each([
    [['Computers', 'Vehicles'], 'multi_sheet_by_class', 'high', '2 of them are named after an asset class (Computers, Vehicles).'],
    [['2023', '2024'], 'single_sheet', 'medium',
      'If these are the same register for different years, keep only the current year: exclude the older sheet under “Which of these sheets do not need to be included?” after the scan.'],
    [['Register'], 'single_sheet', 'high', '"Register" looks like the main asset sheet.'],
  ])('credible sheets %j', async (names, suggested, confidence, reason) => {
    const result = workbookStructureSuggestion(await preflightOf(names.map((name) => sheet(name))), []);
    expect(result.suggested).toBe(suggested);
    expect(result.confidence).toBe(confidence);
    expect(result.reasons).toContain(reason);
    expect(result.likelyAssetSheetNames).toEqual(names);
  });

  it('a hidden sheet with perfect headers is not credible', async () => {
    const result = workbookStructureSuggestion(await preflightOf([sheet('Computers'), sheet('Vehicles', { state: 'hidden' })]), []);
    expect(result.suggested).toBe('single_sheet');
    expect(result.likelyAssetSheetNames).toEqual(['Computers']);
  });

  it.each([
    [[guide('A', 1), guide('B', 3)], 'multi_sheet_by_class', 'medium'],
    [[guide('A', 1), guide('B', null)], 'single_sheet', 'medium'],
    [[guide('A', null)], 'use_tolvar_suggestion', 'low'],
  ])('without credible sheets, by the guides', (guides, suggested, confidence) => {
    const result = workbookStructureSuggestion(null, guides);
    expect([result.suggested, result.confidence]).toEqual([suggested, confidence]);
  });
});

describe('wizard sheet list', () => {
  it('labels each sheet and ticks only included asset sheets', async () => {
    const result = wizardSheetList(await preflightOf([
      sheet('Computers'), sheet('Movement 2024'), sheet('Old', { state: 'hidden' }), { name: 'Loose', rows: [['x']] },
    ]), []);
    expect(result).toEqual([
      { sheetName: 'Computers', label: 'likely asset sheet', defaultSelected: true },
      { sheetName: 'Movement 2024', label: 'movement / roll-forward — keep out of clean import', defaultSelected: false },
      { sheetName: 'Old', label: 'hidden in workbook — likely asset sheet', defaultSelected: false },
      { sheetName: 'Loose', label: 'uncertain sheet', defaultSelected: false },
    ]);
  });

  it('without profiles lists every guide as an asset sheet', () => {
    expect(wizardSheetList(null, [guide('A', 1)])).toEqual([{ sheetName: 'A', label: 'likely asset sheet', defaultSelected: true }]);
  });
});

describe('take-on date from headers', () => {
  it.each([
    [[['Cost 2023-02-28', 'NBV 2024-02-29']], '2024-02-29'],
    [[['Cost 28 February 2023'], ['NBV 29 feb 2024']], '2024-02-29'],
    [[['Cost 2023-02-30', 'NBV 1999-02-28']], null],
    [[['Cost 31 Sept 2024', 'Cost 2100-01-01']], null],
    [[['Description', 'Cost']], null],
  ])('%j gives %s', (headers, expected) => {
    expect(takeOnDateFromHeaders(headers)).toBe(expected);
  });
});

describe('import safety', () => {
  const rows = (ready: number, unclassified: number, total: number) =>
    Array.from({ length: total }, (_, i) => ({ ready: i < ready, unclassified: i >= total - unclassified }));
  it.each([
    ['ready rows, no multi-year', rows(3, 0, 3), [], false, false, []],
    ['multi-year only', rows(3, 0, 3), ['FAR'], false, true, ['Multi-year movement-style headers detected on: FAR.']],
    ['none ready, half unclassified', rows(0, 2, 4), [], true, true, ['No asset rows are ready for import.', '2 of 4 asset rows are unclassified.']],
    ['none ready, few unclassified', rows(0, 1, 4), [], false, false, ['No asset rows are ready for import.']],
    ['no rows at all', [], ['FAR'], false, true, ['Multi-year movement-style headers detected on: FAR.']],
  ])('%s', (_, assetRows, multiYear, blocked, guided, reasons) => {
    const result = importSafety(assetRows, multiYear);
    expect([result.blockAutoImport, result.requireGuidedImport]).toEqual([blocked, guided]);
    expect(result.reasons).toEqual(reasons);
    expect(result.title).toBe(blocked ? 'Cannot safely auto-import' : 'Guided import recommended');
    expect(result.message === '').toBe(!guided);
  });
});
