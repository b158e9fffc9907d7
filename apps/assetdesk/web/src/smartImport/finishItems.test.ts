// Acknowledgement, consolidation of informational items across sheets, and the order.
import { describe, expect, it } from 'vitest';
import { consolidateItems, markAcknowledged, sortItems } from './finishItems.ts';
import type { IssueGroup } from './issueGroup.ts';
import { reviewItem } from './reviewItem.ts';
import { deepFreeze } from './reviewTestRows.ts';

const missingDates = (sheet: string, rows: string[], severity: IssueGroup['severity'] = 'info') => reviewItem({
  id: `${sheet}-missing-purchase-date-fully-depreciated`,
  issueType: 'missing_purchase_dates',
  severity,
  issueLevel: 'informational',
  title: `${sheet} - Missing dates on fully depreciated assets`,
  description: 'These assets appear fully depreciated. By class: Computer: 1.',
  sheetName: sheet,
  affectedRowIds: rows,
  suggestedFixes: [],
});

describe('consolidation', () => {
  it('two info missing-date items on two sheets become one', () => {
    const items = deepFreeze([missingDates('Computers', ['Computers_2']), missingDates('Vehicles', ['Vehicles_4', 'Vehicles_5'])]);
    const [merged, ...rest] = consolidateItems(items);
    expect(rest).toEqual([]);
    expect(merged).toMatchObject({
      id: 'consolidated-missing_purchase_dates',
      title: 'Missing dates on fully depreciated assets (2 sheets)',
      description: 'These assets appear fully depreciated. By class: Computer: 1. Affected sheets: Computers, Vehicles.',
      sourceSheetNames: ['Computers', 'Vehicles'],
      affectedRowIds: ['Computers_2', 'Vehicles_4', 'Vehicles_5'],
      affectedRowCount: 3,
      issueLevel: 'advisory',
      severity: 'info',
    });
    expect(merged.sheetName).toBeUndefined();
  });

  it('leaves a single item, medium items and other kinds alone', () => {
    const items = deepFreeze([
      missingDates('Computers', ['Computers_2']),
      missingDates('Vehicles', ['Vehicles_4'], 'medium'),
      { ...missingDates('Land', ['Land_2']), issueType: 'financial_integrity' as const },
    ]);
    expect(consolidateItems(items)).toEqual(items);
  });

  it('takes the acknowledgement of the merged item', () => {
    const items = deepFreeze([missingDates('A', ['A_2']), missingDates('B', ['B_2'])]);
    const ack = [{ issueGroupId: 'consolidated-missing_purchase_dates', decision: 'Ignored', rowIds: [] }];
    expect(consolidateItems(items, ack)[0].acknowledged).toBe(true);
    expect(consolidateItems(items)[0].acknowledged).toBe(false);
  });
});

describe('acknowledgement and order', () => {
  it('marks exactly the acknowledged items', () => {
    const items = deepFreeze([missingDates('A', ['A_2']), missingDates('B', ['B_2'])]);
    const marked = markAcknowledged(items, [{ issueGroupId: 'B-missing-purchase-date-fully-depreciated', decision: 'Accepted', rowIds: ['B_2'] }]);
    expect(marked.map((i) => i.acknowledged)).toEqual([false, true]);
  });

  it('sorts by severity, then by affected rows, larger first, ties in their order', () => {
    const make = (id: string, severity: IssueGroup['severity'], rows: number) =>
      reviewItem({ id, issueType: 'financial_integrity', severity, title: id, description: '', affectedRowIds: Array.from({ length: rows }, (_, i) => `${id}_${i}`), suggestedFixes: [] });
    const items = deepFreeze([make('info', 'info', 9), make('m1', 'medium', 1), make('h1', 'high', 1), make('m3', 'medium', 3), make('low', 'low', 1), make('h1b', 'high', 1)]);
    expect(sortItems(items).map((i) => i.id)).toEqual(['h1', 'h1b', 'm3', 'm1', 'low', 'info']);
  });
});
