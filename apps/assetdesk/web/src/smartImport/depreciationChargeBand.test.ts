import { describe, expect, it } from 'vitest';
import { depreciationChargeBand } from './depreciationChargeBand.ts';

const header = ['Description', 'Cost', '2024-03-31', '2024-04-30', '2024-05-31'];
describe('periodic depreciation charge band', () => {
  it('records dated charge columns in order', () => {
    const band = depreciationChargeBand([header, ['', '', 'Depreciation charge', 'Dep charge', 'Depreciation charge']], 0);
    expect(band).toEqual({
      columnIndices: [2, 3, 4], sourceHeaders: ['2024-03-31', '2024-04-30', '2024-05-31'], sourcePeriodStart: '2024-03-31',
      sourcePeriodEnd: '2024-05-31', companionHeaderRow: 2, sourceLabel: 'Depreciation Charge',
    });
  });
  it.each([
    ['one column only', [header, ['', '', 'Dep charge']]],
    ['dates out of order', [['Description', '2024-04-30', '2024-03-31'], ['', 'Dep charge', 'Dep charge']]],
    ['labels under undated headers', [['Description', 'March', 'April'], ['', 'Dep charge', 'Dep charge']]],
  ])('none for %s', (_, rows) => {
    expect(depreciationChargeBand(rows, 0)).toBe(null);
  });
});

describe('on the sheet mapping', () => {
  it('is carried by the mapping of a sheet that has one', async () => {
    const { mapSheet } = await import('./mapSheet.ts');
    const sheet = mapSheet('FAR', [header, ['', '', 'Dep charge', 'Dep charge', 'Dep charge'], ['Desk', 100, 1, 1, 1]]);
    expect(sheet.mapping.periodicDepreciationChargeBand?.columnIndices).toEqual([2, 3, 4]);
    expect(mapSheet('FAR', [header, ['Desk', 100, 1, 1, 1]]).mapping.periodicDepreciationChargeBand).toBeUndefined();
  });
});
