import { describe, expect, it } from 'vitest';
import {
  applyRowClasses, applySheetClassDecisions, applySourceClassDecisions, initialSheetClassDecisions, sheetClassDecisionText,
  sourceClassLabels, type SheetClassDecision,
} from './classDecisions.ts';
import { classOptionsForTab } from './classOptions.ts';
import { customClasses, remapCustomClass } from './customClasses.ts';
import type { SheetReview } from './sheetReview.ts';
import type { SheetMapping } from './sheetMapping.ts';
import { deepFreeze, stagedRow } from './testRows.ts';

const mapping = (columns: SheetMapping['columns']): SheetMapping => ({
  sheetName: '', headerRow: 1, headerValues: [], columns, confidence: 'high', warnings: [], costAmbiguity: null, depreciationTermUnit: null,
  periodColumnMeta: { hasMultiYearPeriodHeaders: false, selectedPeriodYear: null, latestPeriodYear: null },
});
const review = (sheetName: string, overrides: Partial<SheetReview> = {}): SheetReview => ({
  sheetName, rowCount: 3, detectedClass: null, sheetType: 'asset_listing', defaultAction: 'include', action: 'include', reason: '',
  mapping: mapping({ description: 1, cost: 3 }), warnings: [], classRowMode: 'auto', ...overrides,
});
const unclassified = (sourceSheet: string, sourceRow: number, extra = {}) =>
  stagedRow({ sourceSheet, sourceRow, detectedClass: null, suggestedClass: null, detectionSource: 'unknown', confidence: 'unknown', status: 'unclassified', needsReview: true, reviewReason: 'Asset class could not be determined.', ...extra });

describe('sheet class decisions', () => {
  const rows = deepFreeze([
    unclassified('03 - Hail nets', 2), unclassified('03 - Hail nets', 3),
    stagedRow({ sourceSheet: 'Vehicles', sourceRow: 2, detectedClass: 'Motor vehicles', suggestedClass: 'Motor vehicles' }),
    stagedRow({ sourceSheet: 'Vehicles', sourceRow: 3, detectedClass: 'Computer', suggestedClass: 'Computer', detectionSource: 'description_fallback', confidence: 'high' }),
    unclassified('Labelled', 2, { sourceClassLabel: 'NETS' }),
    unclassified('Sectioned', 2),
  ]);
  const reviews = deepFreeze([
    review('03 - Hail nets'), review('Vehicles', { detectedClass: 'Motor vehicles' }), review('Labelled'),
    review('Sectioned', { classRowMode: 'section_heading' }), review('Movement', { sheetType: 'movement_register', action: 'exclude', defaultAction: 'exclude' }),
  ]);

  it('right after the scan: pending for an unknown tab, kept for a recognised one', () => {
    expect(initialSheetClassDecisions(reviews, rows)).toEqual([
      { sheetName: '03 - Hail nets', action: 'pending', suggestedName: 'Hail nets' },
      { sheetName: 'Vehicles', action: 'keep_mapping', matchedClass: 'Motor vehicles', suggestedName: 'Vehicles' },
    ]);
  });

  it('a custom class settles the unclassified rows; a mapping moves the sheet-named rows and leaves the description row', () => {
    const decisions: SheetClassDecision[] = [
      { sheetName: '03 - Hail nets', action: 'create_custom', customClassName: 'Hail nets', suggestedName: 'Hail nets' },
      { sheetName: 'Vehicles', action: 'map_to_existing', targetClass: 'Farming equipment', suggestedName: 'Vehicles' },
    ];
    const applied = applySheetClassDecisions(rows, deepFreeze(decisions));
    expect(applied.slice(0, 4).map((row) => [row.detectedClass, row.status, row.detectionSource, row.classDecisionScope])).toEqual([
      ['Hail nets', 'ready', 'user_override', 'sheet'], ['Hail nets', 'ready', 'user_override', 'sheet'],
      ['Farming equipment', 'ready', 'user_override', 'sheet'], ['Farming equipment', 'ready', 'user_override', 'sheet'],
    ]);
    const back = applySheetClassDecisions(applied, [{ sheetName: 'Vehicles', action: 'keep_mapping', matchedClass: 'Motor vehicles', suggestedName: 'Vehicles' }]);
    expect(back[2]).toMatchObject({ detectedClass: 'Motor vehicles', detectionSource: 'sheet_name', confidence: 'medium' });
    expect(back[2].classDecisionScope).toBeUndefined();
    expect(applied[4]).toBe(rows[4]);
  });

  it('excluding a sheet excludes every row of it', () => {
    const applied = applySheetClassDecisions(rows, [{ sheetName: '03 - Hail nets', action: 'exclude_sheet', suggestedName: 'Hail nets' }]);
    expect(applied.slice(0, 2).map((row) => row.status)).toEqual(['excluded', 'excluded']);
    expect(applied.slice(2)).toEqual(rows.slice(2));
  });

  it.each([
    [{ action: 'map_to_existing', targetClass: 'Computer' }, 'Mapped sheet to existing Tolvar class (Computer)'],
    [{ action: 'create_custom', customClassName: 'Nets' }, 'Created custom asset class (Nets)'],
    [{ action: 'exclude_sheet' }, 'Excluded sheet from Smart Import'],
    [{ action: 'keep_mapping', matchedClass: 'Computer' }, "Kept Tolvar's sheet-name mapping (Computer)"],
    [{ action: 'pending' }, 'Pending class decision'],
  ] as const)('text of %o', (decision, text) => {
    expect(sheetClassDecisionText({ sheetName: 'S', suggestedName: 'S', ...decision })).toBe(text);
  });

  it.each([
    ['Hail nets', 3, ['Farming equipment', 'Other PPE'], 'Map all to Farming equipment'],
    ['Electric fence', 3, ['Security systems', 'Other PPE'], 'Map all to Security systems'],
    ['Office furniture', 1, ['Furniture & fittings', 'Other PPE'], 'Map the 1 remaining row to Furniture & fittings'],
    ['Trekker implemente', 3, ['Farming equipment', 'Other PPE'], 'Map all to Farming equipment'],
    ['Laptops', 3, ['Computer', 'Other PPE'], 'Map all to Computer'],
    ['Other', 3, ['Other PPE'], 'Map all to Other PPE'],
  ])('options for tab "%s"', (sheetName, remaining, classes, firstLabel) => {
    const tabRows = [1, 2, 3].map((n) => (n <= remaining ? unclassified(sheetName, n + 1) : stagedRow({ sourceSheet: sheetName, sourceRow: n + 1 })));
    const options = classOptionsForTab(sheetName, tabRows);
    expect(options.map((option) => option.assetClass)).toEqual(classes);
    expect(options[0]).toMatchObject({ label: firstLabel, primary: true });
    expect(options.slice(1).every((option) => !option.primary)).toBe(true);
  });
});

describe('source class labels and row classes', () => {
  const rows = deepFreeze([
    unclassified('Register', 2, { sourceClassLabel: 'NETS' }), unclassified('Register', 3, { sourceClassLabel: 'nets' }),
    unclassified('Register', 4, { sourceClassLabel: 'BORE' }), unclassified('Other', 2, { sourceClassLabel: 'NETS' }),
    stagedRow({ sourceSheet: 'Register', sourceRow: 5, sourceClassLabel: 'Computers' }),
  ]);

  it('groups unclassified rows by sheet and label, sorted by label', () => {
    expect(sourceClassLabels(rows)).toEqual([
      { sheetName: 'Register', sourceLabel: 'BORE', rowIds: ['Register_4'] },
      { sheetName: 'Other', sourceLabel: 'NETS', rowIds: ['Other_2'] },
      { sheetName: 'Register', sourceLabel: 'NETS', rowIds: ['Register_2', 'Register_3'] },
    ]);
  });

  it('applies map, custom and exclude decisions to their group only', () => {
    const applied = applySourceClassDecisions(rows, [
      { sheetName: 'Register', sourceLabel: 'NETS', action: 'create_custom' },
      { sheetName: 'Register', sourceLabel: 'BORE', action: 'map_to_existing', targetClass: 'Irrigation & water infrastructure' },
      { sheetName: 'Other', sourceLabel: 'NETS', action: 'exclude_rows' },
    ]);
    expect(applied.map((row) => [row.detectedClass, row.status])).toEqual([
      ['NETS', 'ready'], ['NETS', 'ready'], ['Irrigation & water infrastructure', 'ready'], [null, 'excluded'], ['Computer', 'ready'],
    ]);
    expect(applied[3].reviewReason).toBe('Source class "NETS" excluded by class decision.');
    expect(applied[0]).toMatchObject({ detectionSource: 'user_override', confidence: 'high', needsReview: false, reviewReason: '' });
  });

  it('a confirmed row class includes the row; the bulk Other PPE path zeroes the residual value', () => {
    const excluded = deepFreeze([stagedRow({ sourceRow: 9, status: 'excluded', excludedBy: 'scan', values: { description: 'x', cost: 5, residualValue: 2 } })]);
    const [row] = applyRowClasses(excluded, [{ rowId: excluded[0].id, assetClass: 'Other PPE', scope: 'bulk', residualValueZero: true }]);
    expect(row).toMatchObject({ status: 'ready', reviewedForExport: true, detectedClass: 'Other PPE', detectionSource: 'user_override', confidence: 'high' });
    expect(row.excludedBy).toBeUndefined();
    expect(row.values.residualValue).toBe(0);
  });

  it('custom classes list the names with rows, and remap to a standard class', () => {
    const sheetDecisions: SheetClassDecision[] = deepFreeze([
      { sheetName: '03 - Hail nets', action: 'create_custom', customClassName: 'Hail nets', suggestedName: 'Hail nets' },
      { sheetName: 'Empty', action: 'create_custom', customClassName: 'Nothing here', suggestedName: 'Empty' },
      { sheetName: 'Std', action: 'create_custom', customClassName: 'computer', suggestedName: 'Std' },
    ]);
    const withClasses = [
      ...applySheetClassDecisions([unclassified('03 - Hail nets', 2), unclassified('03 - Hail nets', 3)], sheetDecisions),
      ...applySourceClassDecisions([rows[0], rows[1]], [{ sheetName: 'Register', sourceLabel: 'NETS', action: 'create_custom', customClassName: 'hail nets' }]),
    ];
    const found = customClasses(deepFreeze(withClasses), sheetDecisions, [{ sheetName: 'Register', sourceLabel: 'NETS', action: 'create_custom', customClassName: 'hail nets' }]);
    expect(found).toEqual([{
      name: 'Hail nets', assetCount: 4, sourceLabels: ['03 - Hail nets', 'NETS'],
      examples: ['03 - Hail nets row 2', '03 - Hail nets row 3', 'Register row 2'],
      note: 'Normal Import will retain this approved class name and create one consistent custom class definition.',
    }]);
    const remapped = remapCustomClass('HAIL NETS', 'Farming equipment', sheetDecisions, [{ sheetName: 'Register', sourceLabel: 'NETS', action: 'create_custom', customClassName: 'hail nets' }]);
    expect(remapped.sheetDecisions[0]).toEqual({ sheetName: '03 - Hail nets', action: 'map_to_existing', targetClass: 'Farming equipment', suggestedName: 'Hail nets' });
    expect(remapped.sourceDecisions[0]).toEqual({ sheetName: 'Register', sourceLabel: 'NETS', action: 'map_to_existing', targetClass: 'Farming equipment' });
    expect(remapped.sheetDecisions[1]).toBe(sheetDecisions[1]);
  });
});
