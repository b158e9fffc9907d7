import { describe, expect, it } from 'vitest';
import type { IssueGroup } from '../issueGroup.ts';
import type { StagedRow } from '../stagedRow.ts';
import { assetRow } from '../termsTestRows.ts';
import { columnField, issueHeading, issueSheetLabel, shownRows, SHOWN_ROW_LIMIT } from './issueReviewFacts.ts';

const rows = Array.from({ length: 130 }, (_, index) => assetRow(index < 120 ? 'FAR' : 'Vehicles', index + 2, { description: `Asset ${index}`, cost: 100 }));

describe('issue review facts', () => {
  it('lists at most 100 rows, except every row for depreciation completion', () => {
    expect(shownRows({ issueType: 'missing_purchase_dates' }, rows)).toHaveLength(SHOWN_ROW_LIMIT);
    expect(shownRows({ issueType: 'depreciation_completion' }, rows)).toHaveLength(130);
  });

  const sheetCases: [string, Pick<IssueGroup, 'sheetName' | 'sourceSheetNames'>, StagedRow[], string][] = [
    ['a sheet of its own', { sheetName: 'FAR' }, rows.slice(0, 3), 'FAR'],
    ['rows on two sheets', { sheetName: 'FAR / Vehicles' }, rows.slice(118, 122), 'Multiple sheets'],
    ['a consolidated item', { sourceSheetNames: ['FAR', 'Vehicles'] }, [], 'Multiple sheets'],
    ['no sheet, rows on one', {}, rows.slice(125), 'Vehicles'],
  ];
  it.each(sheetCases)('names the sheet of %s', (_name, item, itemRows, label) => {
    expect(issueSheetLabel(item, itemRows)).toBe(label);
  });

  const typeCases: [Pick<IssueGroup, 'issueType' | 'title' | 'sheetName' | 'currentMapping'>, string, string | null][] = [
    [{ issueType: 'missing_cost', title: 'FAR - Cost column needs review', sheetName: 'FAR' }, 'Fix cost mapping for FAR', 'cost'],
    [{ issueType: 'ambiguous_cost_column', title: 'FAR - Cost column is ambiguous', sheetName: 'FAR' }, 'Fix cost mapping for FAR', 'cost'],
    [{ issueType: 'depreciation_terms', title: 'FAR - Depreciation terms', sheetName: 'FAR', currentMapping: { field: 'depreciationRate', columnIndex: 3, label: 'Column 4' } }, 'FAR - Depreciation terms', 'usefulLife'],
    [{ issueType: 'duplicate_asset', title: 'Possible duplicate assets' }, 'Possible duplicate assets', null],
  ];
  it.each(typeCases)('heads $1 and offers a column for $2', (item, heading, field) => {
    expect(issueHeading(item)).toBe(heading);
    expect(columnField(item)).toBe(field);
  });
});
