import { describe, expect, it } from 'vitest';
import { filterCounts, visibleRows } from './rowFilters.ts';
import { reviewTestState } from './reviewTestState.ts';

describe('row filters', () => {
  const { rows } = reviewTestState();
  const heading = { ...rows[0], id: 'Computers_1', rowType: 'class_heading' as const, status: 'excluded' as const };

  it('count the asset rows of each filter; a heading is in none', () => {
    expect(filterCounts([...rows, heading])).toEqual({ needs_review: 4, ready: 4, disposals: 2, unclassified: 1, excluded: 0, all: 8 });
  });

  it('narrow to the focus within the filter', () => {
    expect(visibleRows(rows, 'needs_review', null).map((row) => row.id)).toEqual(['Computers_4', 'Vehicles_2', 'Vehicles_3', 'Office_2']);
    expect(visibleRows(rows, 'all', ['Office_2', 'Computers_2']).map((row) => row.id)).toEqual(['Computers_2', 'Office_2']);
    expect(visibleRows(rows, 'ready', ['Office_2'])).toEqual([]);
  });
});
