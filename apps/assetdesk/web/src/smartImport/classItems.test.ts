// Class items: rows without a class grouped by the register's own label, conflicts
// with the sheet's class, and a pending sheet decision standing in for its rows.
import { describe, expect, it } from 'vitest';
import { classConflictItems, sheetClassDecisionItem, unclassifiedItems, withSheetDecisions } from './classItems.ts';
import { assetRow, deepFreeze } from './reviewTestRows.ts';

const unclassified = (sheet: string, n: number, patch = {}) =>
  assetRow(sheet, n, { detectedClass: null, suggestedClass: null, status: 'unclassified', detectionSource: 'unknown', ...patch });

describe('rows without a class', () => {
  it('groups rows by their source class label, the rest in one item', () => {
    const rows = deepFreeze([
      unclassified('FAR', 2, { sourceClassLabel: 'IT & Comms' }),
      unclassified('FAR', 3, { sourceClassLabel: 'it  & comms' }),
      unclassified('FAR', 4),
      assetRow('FAR', 5),
    ]);
    const items = unclassifiedItems('FAR', rows, 'auto');
    expect(items.map((item) => [item.id, item.title, item.affectedRowIds])).toEqual([
      ['FAR-source-class-it-comms', 'IT & Comms - Source class needs a decision', ['FAR_2', 'FAR_3']],
      ['FAR-unclassified', 'FAR - Rows need a class', ['FAR_4']],
    ]);
    expect(items[0].description).toBe('Tolvar preserved the explicit source class "IT & Comms" but does not map it silently. Map it to an existing class, preserve it as a custom class, or exclude only these rows.');
    expect(items[1].description).toBe('Tolvar could not confidently place these rows into a Tolvar asset class.');
    expect(items.every((item) => item.severity === 'high' && item.issueLevel === 'blocking')).toBe(true);
  });

  it.each([
    ['under an ambiguous heading', 'Under ambiguous heading "EQUIPMENT" — assign a Tolvar asset class (not auto-mapped).', 'Assign a Tolvar class', /^Some rows sit under an ambiguous section heading/],
    ['with no heading note', 'Asset class could not be determined.', 'Review these rows', /^Tolvar found classes for most rows/],
  ])('in section-heading mode, a row %s', (_, reason, fix, description) => {
    const [item] = unclassifiedItems('FAR', deepFreeze([unclassified('FAR', 7, { reviewReason: reason })]), 'section_heading');
    expect(item.title).toBe('Some rows still need an asset class');
    expect(item.description).toMatch(description);
    expect(item.suggestedFixes.map((f) => f.label)).toEqual([fix]);
  });
});

describe('class conflicts', () => {
  it('makes one item per suggested class for rows carrying the sheet class', () => {
    const rows = deepFreeze([
      assetRow('Vehicles', 2, { detectedClass: 'Computer', suggestedClass: 'Computer', sourceSheetClass: 'Motor vehicles' }),
      assetRow('Vehicles', 3, { detectedClass: 'Computer', suggestedClass: 'Computer', sourceSheetClass: 'Motor vehicles' }),
      assetRow('Vehicles', 4, { detectedClass: null, suggestedClass: null, sourceSheetClass: 'Motor vehicles' }),
      assetRow('Vehicles', 5, { detectedClass: 'Motor vehicles' }),
    ]);
    const items = classConflictItems('Vehicles', rows);
    expect(items.map((item) => [item.id, item.affectedRowIds])).toEqual([
      ['Vehicles-class-conflict-Computer', ['Vehicles_2', 'Vehicles_3']],
      ['Vehicles-class-conflict-unknown', ['Vehicles_4']],
    ]);
    expect(items[0]).toMatchObject({ severity: 'medium', issueLevel: 'advisory', title: 'Vehicles - Class conflicts need review' });
    expect(items[0].description).toBe('Tolvar found 2 rows on the "Vehicles" sheet whose description suggests Computer, but the source sheet is treated as Motor vehicles. Tolvar shows both choices and will not force a change.');
    expect(items[1].description).toContain('Tolvar found 1 row on');
    expect(items[0].suggestedFixes.map((fix) => [fix.action, fix.description])).toEqual([
      ['keep_source_class', 'Keep Motor vehicles for these rows.'],
      ['use_suggested_class', 'Change these rows to Computer.'],
      ['review_rows', 'Show the affected rows in the table below.'],
    ]);
  });
});

describe('sheet class decisions', () => {
  it('a pending sheet decision shows only the decision item, not "Rows need a class"', () => {
    const rows = deepFreeze([unclassified('Kit', 2), unclassified('Kit', 3), unclassified('Other', 2)]);
    const rowItems = deepFreeze([
      ...unclassifiedItems('Kit', rows.slice(0, 2), 'auto'),
      ...unclassifiedItems('Other', rows.slice(2), 'auto'),
    ]);
    const decision = sheetClassDecisionItem('Kit', 'Kit', ['Kit_2', 'Kit_3']);
    const items = withSheetDecisions(rowItems, deepFreeze([decision]));
    expect(items.map((item) => item.id)).toEqual(['Other-unclassified', 'Kit-sheet-class-decision']);
    expect(decision).toMatchObject({
      issueType: 'sheet_class_decision', severity: 'high', issueLevel: 'blocking', title: 'Kit - Class needs a decision', affectedRowCount: 2,
    });
  });

  it('names the suggested custom class', () => {
    expect(sheetClassDecisionItem('3 - Hail nets', 'Hail nets', []).description).toBe(
      'Tolvar could not match "3 - Hail nets" to a standard Tolvar asset class. Choose whether to map it to an existing class, create "Hail nets" as a custom class, or exclude the sheet.');
  });
});
