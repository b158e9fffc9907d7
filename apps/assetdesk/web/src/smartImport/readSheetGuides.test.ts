// The pre-scan guides read from real workbooks.
import { describe, expect, it } from 'vitest';
import { excelJsWorkbook } from '../import/testWorkbooks.ts';
import { readSheetGuides } from './readSheetGuides.ts';

describe('read sheet guides', () => {
  it('gives header, detected columns and padded samples, skipping excluded sheets', async () => {
    const bytes = await excelJsWorkbook([
      { name: 'FAR', rows: [['Register'], ['Code', 'Description', 'Purchase date', 'Cost', 'Dep rate', 'NBV'], ['A-1', 'Desk', { date: '2024-03-01' }, 100, '20%'], [], ['A-2', 'Chair']] },
      { name: 'Skip me', rows: [['Description', 'Cost'], ['x', 1]] },
    ]);
    const { guides, parseErrors } = readSheetGuides(bytes, 'register.xlsx', { excludedSheets: ['Skip me'] });
    expect(parseErrors).toEqual([]);
    expect(guides.map((guide) => guide.sheetName)).toEqual(['FAR']);
    const [guide] = guides;
    expect(guide.headerRow).toBe(2);
    expect(guide.columnGuides.map((g) => [g.field, g.columnIndex, g.userAssigned])).toEqual([
      ['assetId', 0, false], ['description', 1, false], ['purchaseDate', 2, false], ['cost', 3, false],
      ['depreciationRate', 4, false], ['carryingAmount', 5, false],
    ]);
    expect(guide.sampleRows).toEqual([['A-1', 'Desk', '2024-03-01', '100', '20%', ''], ['A-2', 'Chair', '', '', '', '']]);
  });

  it.each([
    ['register.csv', new Uint8Array([1]), 'Smart Import accepts .xlsx workbooks only.'],
  ])('%s is refused', (name, bytes, error) => {
    expect(readSheetGuides(bytes, name).parseErrors).toEqual([error]);
  });
});
