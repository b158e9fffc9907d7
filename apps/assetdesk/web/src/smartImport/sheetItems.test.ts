// The per-sheet items that read rows and mapping only: when each appears, what it
// offers, and that none of them writes to its input.
import { describe, expect, it } from 'vitest';
import { assetRow, deepFreeze, sheetMapping } from './reviewTestRows.ts';
import { ambiguousCostItem, descriptionQualityItem, ignoredColumnsItem, missingCostItem, missingDescriptionItem } from './sheetItems.ts';
import type { StagedRow } from './stagedRow.ts';

const HEADERS = ['Code', 'Description', 'Cost', 'Sale proceeds', 'Price', 'Notes'];
const COLUMNS = { assetId: 0, description: 1, cost: 2, disposalValue: 3 };

function row(n: number, cost: unknown, extra: Partial<Record<string, unknown>> = {}, withCost = typeof cost === 'number'): StagedRow {
  const rawRow = { Code: `C${n}`, Description: `Desk ${n}`, Cost: cost, 'Sale proceeds': 50, Price: 900 + n, Notes: 'n/a', ...extra };
  return assetRow('FAR', n, {
    rawRow,
    assetId: `C${n}`,
    values: { referenceCode: `C${n}`, description: `Desk ${n}`, ...(withCost ? { cost: cost as number } : {}) },
  });
}

/** `total` candidate rows, the first `lacking` of them with an unreadable cost, the cost under `costHeader`. */
function rows(total: number, lacking: number, badCost: unknown = 'see note', costHeader = 'Cost') {
  return deepFreeze(Array.from({ length: total }, (_, i) => {
    const r = i < lacking ? row(i + 1, badCost) : row(i + 1, 1000 + i);
    const { Cost: cost, ...rest } = r.rawRow;
    return { ...r, rawRow: { ...rest, [costHeader]: cost } };
  }));
}
const withCostHeader = (costHeader: string) => HEADERS.map((h) => (h === 'Cost' ? costHeader : h));

describe('missing cost', () => {
  it.each([
    ['one row lacking is not enough', 'Asset value', 10, 1, false],
    ['two rows of forty are exactly 5 %', 'Asset value', 40, 2, false],
    ['three rows of forty are more than 5 %', 'Asset value', 40, 3, true],
    ['a plain cost header that mostly holds numbers is trusted', 'Cost', 10, 3, false],
    ['a plain cost header that mostly holds text is not', 'Cost', 10, 5, true],
  ])('%s', (_, costHeader, total, lacking, expected) => {
    const mapping = deepFreeze(sheetMapping('FAR', withCostHeader(costHeader), COLUMNS));
    const item = missingCostItem('FAR', mapping, rows(total, lacking, 'see note', costHeader));
    expect(item !== null).toBe(expected);
    if (item) expect(item.affectedRowCount).toBe(lacking);
  });

  it('offers the money columns among the candidates, never proceeds, and the current column only when all numbers', () => {
    const mapping = deepFreeze(sheetMapping('FAR', withCostHeader('Amount'), COLUMNS));
    const item = missingCostItem('FAR', mapping, rows(10, 3, 'see note', 'Amount'))!;
    expect(item).toMatchObject({
      id: 'FAR-missing-cost',
      issueType: 'missing_cost',
      issueLevel: 'blocking',
      severity: 'high',
      title: 'FAR - Cost column needs review',
      currentMapping: { field: 'cost', columnIndex: 2, label: 'Column 3' },
    });
    expect(item.suggestedFixes.map((fix) => fix.label)).toEqual(['Use Column 5 (Price)']);
    expect(item.suggestedFixes[0]).toMatchObject({
      action: 'set_sheet_field_mapping', field: 'cost', columnIndex: 4, sheetName: 'FAR',
      description: 'Apply this column to all FAR rows.', previewValues: ['901', '902', '903'],
    });
  });

  it('offers the current cost column when every value in it is a number', () => {
    const mapping = deepFreeze(sheetMapping('FAR', withCostHeader('Amount'), COLUMNS));
    // Three rows hold a blank cost cell: they lack a cost, yet every filled cell is a number.
    const item = missingCostItem('FAR', mapping, rows(10, 3, '', 'Amount'))!;
    expect(item.suggestedFixes.map((fix) => fix.label)).toEqual(['Use Column 3 (Amount)', 'Use Column 5 (Price)']);
  });

  it('says "Not detected" without a cost column', () => {
    const mapping = deepFreeze(sheetMapping('FAR', HEADERS, { description: 1 }));
    expect(missingCostItem('FAR', mapping, rows(4, 4))?.currentMapping).toEqual({ field: 'cost', columnIndex: null, label: 'Not detected' });
  });
});

describe('ambiguous cost column', () => {
  const ambiguity = {
    warning: 'Cost mapped to Cost, but Price also looks plausible. Review the mapping if values look wrong.',
    candidates: [
      { header: 'Cost', columnIndex: 2, score: 40, reason: 'Header says cost.' },
      { header: 'Price', columnIndex: 4, score: 35, reason: 'Numbers near the description.' },
    ],
  };
  const mapping = deepFreeze(sheetMapping('FAR', HEADERS, COLUMNS, { costAmbiguity: ambiguity }));

  it('offers each candidate column as the cost', () => {
    const item = ambiguousCostItem('FAR', mapping, rows(3, 0))!;
    expect(item).toMatchObject({
      id: 'FAR-ambiguous-cost', severity: 'high', issueLevel: 'blocking', title: 'FAR - Cost column is ambiguous',
      description: ambiguity.warning, currentMapping: { field: 'cost', columnIndex: 2, label: 'Column 3' }, affectedRowCount: 3,
    });
    expect(item.suggestedFixes.map((fix) => [fix.label, fix.description, fix.columnIndex, fix.field])).toEqual([
      ['Use Column 3 (Cost)', 'Header says cost.', 2, 'cost'],
      ['Use Column 5 (Price)', 'Numbers near the description.', 4, 'cost'],
    ]);
  });

  it('is not raised without candidate rows or without an ambiguity', () => {
    expect(ambiguousCostItem('FAR', mapping, [])).toBeNull();
    expect(ambiguousCostItem('FAR', deepFreeze(sheetMapping('FAR', HEADERS, COLUMNS)), rows(3, 0))).toBeNull();
  });
});

describe('missing description', () => {
  const nameless = (n: number, patch: Partial<StagedRow> = {}) =>
    assetRow('FAR', n, { values: { cost: 500 }, assetDescription: undefined, ...patch });

  it('offers the label written above the row and the reference', () => {
    const input = deepFreeze([
      nameless(4, { adjacentLabel: 'Toyota Hilux' }),
      nameless(6, { assetId: 'V-2' }),
      assetRow('FAR', 7),
      assetRow('FAR', 8, { values: {}, assetDescription: undefined }),
    ]);
    const item = missingDescriptionItem('FAR', input)!;
    expect(item.affectedRowIds).toEqual(['FAR_4', 'FAR_6']);
    expect(item.description).toBe('These rows carry values but no description, and an asset cannot import without a name. The register writes the name on the line above (for example “Toyota Hilux”) — accept it with one click if that is the asset\'s name.');
    expect(item.recommendedTreatment).toBe('Use the name written above each row when that is what the register meant.');
    expect(item.suggestedFixes.map((fix) => fix.action)).toEqual([
      'use_adjacent_label_as_description', 'use_reference_as_description', 'review_rows', 'exclude_rows',
    ]);
  });

  it('without a label or reference only review and exclude remain', () => {
    const item = missingDescriptionItem('FAR', deepFreeze([nameless(3)]))!;
    expect(item.description).toMatch(/ Add the name in the source workbook, or use the asset reference where available\.$/);
    expect(item.recommendedTreatment).toBeUndefined();
    expect(item.suggestedFixes.map((fix) => fix.label)).toEqual(['Review individual rows', 'Exclude these rows from active import']);
  });
});

describe('description quality and ignored columns', () => {
  const mapping = deepFreeze(sheetMapping('FAR', [...HEADERS, '', 'Tax value'], COLUMNS, {}));

  it('collects rows whose description reads as a date', () => {
    const input = deepFreeze([
      assetRow('FAR', 2, { mappingWarnings: ['Description looks like a date and needs review.'] }),
      assetRow('FAR', 3),
    ]);
    const item = descriptionQualityItem('FAR', mapping, input)!;
    expect(item).toMatchObject({
      id: 'FAR-description-quality', issueLevel: 'advisory', severity: 'medium', affectedRowIds: ['FAR_2'],
      currentMapping: { field: 'description', columnIndex: 1, label: 'Column 2' },
    });
    expect(item.suggestedFixes.map((fix) => fix.label)).toEqual([
      'Keep descriptions as shown', 'Use asset reference/code as the description', 'Review individual rows', 'Exclude these rows from active import',
    ]);
  });

  it('names every populated header no field reads', () => {
    const withPlaceholder = deepFreeze({ ...mapping, headerValues: [...HEADERS, '__column_7', 'Tax value'] });
    const item = ignoredColumnsItem('FAR', withPlaceholder)!;
    expect(item).toMatchObject({ id: 'FAR-ignored-columns', severity: 'info', issueLevel: 'informational', affectedRowCount: 0 });
    expect(item.description).toBe('Left behind on purpose: "Price", "Notes", "Tax value". Smart Import brings the register in as a snapshot at the take-on date. Tax columns are not read here — tax arrives afterwards via the tax template. Movements such as disposals and transfers are recorded in the register itself rather than imported.');
    expect(ignoredColumnsItem('FAR', deepFreeze(sheetMapping('FAR', ['Description'], { description: 0 })))).toBeNull();
  });
});
