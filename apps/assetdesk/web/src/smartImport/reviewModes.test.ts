// Review modes and bulk offers: what Focused Review hides, what "Ignore all" may take,
// and when converting every rate column at once is offered.
import { describe, expect, it } from 'vitest';
import type { IssueGroup } from './issueGroup.ts';
import { reviewItem } from './reviewItem.ts';
import { convertAllFixes, focusedItems, hiddenCount, ignorableItems, isIgnorable } from './reviewModes.ts';
import { assetRow, deepFreeze, sheetMapping } from './reviewTestRows.ts';
import { depreciationTermsItem } from './termItems.ts';

const item = (id: string, patch: Partial<IssueGroup> = {}): IssueGroup => ({
  ...reviewItem({ id, issueType: 'financial_integrity', severity: 'medium', title: id, description: '', affectedRowIds: [`${id}_row`], suggestedFixes: [] }),
  ...patch,
});

describe('review modes', () => {
  const items = deepFreeze([
    item('high'),
    item('acknowledged', { severity: 'high', acknowledged: true }),
    item('low', { severity: 'low' }),
    item('duplicate-low', { issueType: 'duplicate_asset', severity: 'low' }),
    item('split-medium', { issueType: 'split_asset_candidate', severity: 'medium' }),
    item('split-high', { issueType: 'split_asset_candidate', severity: 'high' }),
    item('info', { severity: 'info' }),
  ]);

  it('Focused Review hides acknowledged, low and info items and split assets below high', () => {
    expect(focusedItems(items, 'focused').map((i) => i.id)).toEqual(['high', 'duplicate-low', 'split-high']);
    expect(hiddenCount(items)).toBe(4);
  });

  it('Comprehensive Review shows all, the acknowledged item included', () => {
    expect(focusedItems(items, 'comprehensive')).toEqual(items);
  });

  it('an acknowledged item leaves Focused Review but stays in Comprehensive Review', () => {
    const open = deepFreeze([item('card', { severity: 'high' })]);
    const acknowledged = deepFreeze([{ ...open[0], acknowledged: true }]);
    expect(focusedItems(open, 'focused')).toHaveLength(1);
    expect(focusedItems(acknowledged, 'focused')).toHaveLength(0);
    expect(focusedItems(acknowledged, 'comprehensive')).toHaveLength(1);
    expect(hiddenCount(acknowledged)).toBe(1);
  });
});

describe('ignorable items', () => {
  it.each([
    ['an open low advisory item', {}, true],
    ['an info item', { severity: 'info' }, true],
    ['a medium item', { severity: 'medium' }, false],
    ['an acknowledged item', { acknowledged: true }, false],
    ['a blocking item', { issueLevel: 'blocking' }, false],
    ['a duplicate', { issueType: 'duplicate_asset' }, false],
    ['rows awaiting a completion decision', { issueType: 'depreciation_completion', issueLevel: 'advisory' }, false],
    ['unclassified rows', { issueType: 'unclassified_rows', issueLevel: 'advisory' }, false],
    ['disposal evidence', { issueType: 'disposal_evidence', issueLevel: 'advisory' }, false],
    ['transfers', { issueType: 'transfer_movement', issueLevel: 'advisory' }, false],
    ['zero-value rows', { issueType: 'zero_value_rows', issueLevel: 'advisory' }, false],
  ] as const)('%s', (_, patch, expected) => {
    expect(isIgnorable(item('x', { severity: 'low', ...patch } as Partial<IssueGroup>))).toBe(expected);
  });

  it('"Ignore all" leaves out items touching a row that must be fixed', () => {
    const items = deepFreeze([item('a', { severity: 'low' }), item('b', { severity: 'info' }), item('c', { severity: 'high' })]);
    expect(ignorableItems(items, new Set(['b_row'])).map((i) => i.id)).toEqual(['a']);
    expect(ignorableItems(items, []).map((i) => i.id)).toEqual(['a', 'b']);
  });
});

describe('convert all rate columns', () => {
  const rateSheet = (sheet: string) => {
    const mapping = sheetMapping(sheet, ['Description', 'Cost', 'Dep rate %'], { description: 0, cost: 1, depreciationRate: 2 }, { depreciationTermUnit: 'annual_rate' });
    return depreciationTermsItem(sheet, mapping, [assetRow(sheet, 2, { rawRow: { Description: 'Desk', Cost: 100, 'Dep rate %': '20%' } })])!;
  };
  const lifeSheet = depreciationTermsItem('Life',
    sheetMapping('Life', ['Description', 'Cost', 'Life (years)'], { description: 0, cost: 1, usefulLifeYears: 2 }, { depreciationTermUnit: 'years' }),
    [assetRow('Life', 2, { rawRow: { Description: 'Desk', Cost: 100, 'Life (years)': '' } })])!;

  it('is offered with two or more converting sheets, one conversion per sheet', () => {
    const fixes = convertAllFixes(deepFreeze([rateSheet('A'), lifeSheet, rateSheet('B')]));
    expect(fixes.map((fix) => [fix.sheetName, fix.depreciationTreatment, fix.columnIndex])).toEqual([
      ['A', 'convert_rate_to_life', 2], ['B', 'convert_rate_to_life', 2],
    ]);
  });

  it('is not offered for a single converting sheet', () => {
    expect(convertAllFixes(deepFreeze([rateSheet('A'), lifeSheet]))).toEqual([]);
  });
});
