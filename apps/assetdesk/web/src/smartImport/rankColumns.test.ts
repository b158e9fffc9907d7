// Ranking columns for the picker, and the useful-life columns refused outright.
import { describe, expect, it } from 'vitest';
import { AMOUNT_REFUSAL, DATE_REFUSAL, DEPRECIATION_REFUSAL, rankColumns, usefulLifeRefusal } from './rankColumns.ts';

const HEADERS = ['Code', 'Description', 'Purchase date', 'Cost price', 'Depreciation for the year', 'Dep rate', 'NBV'];
const ROWS = [
  ['A-1', 'Desk', '2024-03-01', 12000, 2400, '20%', 9600],
  ['A-2', 'Chair', '2023-06-30', 3000, 600, '20%', 1800],
];

describe('rank columns', () => {
  it.each([
    ['cost', 'Cost price'],
    ['usefulLife', 'Dep rate'],
    ['purchaseDate', 'Purchase date'],
    ['description', 'Description'],
  ])('for %s recommends %s', (field, header) => {
    const ranked = rankColumns(ROWS, HEADERS, field);
    expect(ranked[0].header).toBe(header);
    expect(ranked[0].recommended).toBe(true);
    expect(ranked.filter((column) => column.recommended)).toHaveLength(1);
  });

  it('never offers "Depreciation for the year" as a useful life', () => {
    const column = rankColumns(ROWS, HEADERS, 'usefulLife').find((c) => c.header === 'Depreciation for the year')!;
    expect(column.score).toBe(-Infinity);
    expect(column.refusal).toBe(DEPRECIATION_REFUSAL);
  });

  it('drops empty placeholder columns', () => {
    expect(rankColumns([['x', '']], ['Description', '__column_2'], 'description').map((c) => c.header)).toEqual(['Description']);
  });
});

describe('useful-life refusal', () => {
  it.each([
    ['Purchase date', ['2024-01-01'], DATE_REFUSAL],
    ['Life', ['2024-01-01', '2023-01-01', '5'], DATE_REFUSAL],
    ['Acc dep', ['100'], DEPRECIATION_REFUSAL],
    ['Jan_24', ['100'], DEPRECIATION_REFUSAL],
    ['Cost', ['5'], AMOUNT_REFUSAL],
    ['Life', ['R 5 000', '3'], AMOUNT_REFUSAL],
    ['Life', ['150', '240', '5'], AMOUNT_REFUSAL],
    ['Life', ['5', '10', '120'], null],
    ['Rate', ['20%', '150%'], null],
  ])('%s with %j', (header, samples, refusal) => {
    expect(usefulLifeRefusal(header, samples)).toBe(refusal);
  });
});
