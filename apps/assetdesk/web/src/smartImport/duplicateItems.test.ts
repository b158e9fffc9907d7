// Duplicate and split-asset items: the register's own duplicate labels, and one item
// per duplicate group with its severity by type and confidence.
import { describe, expect, it } from 'vitest';
import { duplicateGroupItem, duplicateIndicatorItem } from './duplicateItems.ts';
import { assetRow, deepFreeze } from './reviewTestRows.ts';
import type { DuplicateGroup, DuplicateType } from './stagedRow.ts';

describe('rows labelled as duplicates', () => {
  it.each([
    ['Dell laptop (duplicate)', true],
    ['Server - DUP', true],
    ['Same cost line as row 4', true],
    ['Double count: forklift', true],
    ['Duplicator machine', false],
    ['Dell laptop', false],
  ])('%s', (description, expected) => {
    const item = duplicateIndicatorItem(deepFreeze([assetRow('FAR', 2, { values: { description, cost: 10 } })]));
    expect(item !== null).toBe(expected);
    if (item) expect(item).toMatchObject({ id: 'duplicate-indicator-rows', issueType: 'duplicate_asset', severity: 'high', duplicateType: 'duplicate_cost_line' });
  });
});

describe('duplicate groups', () => {
  const group = (type: DuplicateType, confidence: DuplicateGroup['confidence']): DuplicateGroup => deepFreeze({
    type, confidence, rowIds: ['A_2', 'B_3'], sheetNames: ['A', 'B'], message: 'These rows may be one asset.',
    reasons: ['same asset reference', 'same sheet'], blocking: false, reviewRequired: true,
  });

  it.each([
    ['exact_duplicate', 'medium', 'duplicate_asset', 'high', 'Duplicate assets found'],
    ['probable_duplicate', 'high', 'duplicate_asset', 'high', 'Possible duplicate assets'],
    ['probable_duplicate', 'medium', 'duplicate_asset', 'medium', 'Possible duplicate assets'],
    ['duplicate_cost_line', 'high', 'duplicate_asset', 'high', 'Duplicate cost line'],
    ['duplicate_asset_id', 'medium', 'duplicate_asset', 'medium', 'Duplicate asset reference'],
    ['possible_split_asset', 'medium', 'split_asset_candidate', 'medium', 'Possible split asset'],
    ['possible_split_asset', 'low', 'split_asset_candidate', 'low', 'Possible split asset'],
    ['possible_duplicate', 'high', 'duplicate_asset', 'low', 'Possible duplicate assets'],
  ] as const)('%s at %s confidence', (type, confidence, issueType, severity, title) => {
    const item = duplicateGroupItem(group(type, confidence));
    expect(item).toMatchObject({ id: `duplicate-${type}-A_2`, issueType, severity, title, duplicateType: type, sheetName: 'A / B', affectedRowCount: 2 });
  });

  it('tells the group message with its reasons and offers to keep the rows apart', () => {
    const item = duplicateGroupItem(group('exact_duplicate', 'high'));
    expect(item.description).toBe('These rows may be one asset. (same asset reference, same sheet)');
    expect(item.suggestedFixes.map((fix) => [fix.label, fix.action])).toEqual([
      ['Review individual rows', 'review_rows'], ['Accept warning and include these assets', 'accept_warning'],
    ]);
    expect(item.suggestedFixes[1].resultHint).toBe('Accepted — rows remain export eligible as separate assets.');
  });
});
