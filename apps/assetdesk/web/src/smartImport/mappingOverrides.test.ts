import { describe, expect, it } from 'vitest';
import { applyMappingOverrides, applyMappingOverridesToMappings, type MappingOverride } from './mappingOverrides.ts';
import { parseSheet } from './parseSheet.ts';
import { DATE_REFUSAL } from './rankColumns.ts';
import { deepFreeze } from './testRows.ts';

// "Replacement value" holds the cost the user means; detection took "Cost", which is empty.
const parsed = parseSheet({
  sourceWorkbook: 'client.xlsx', sheetName: 'Computers',
  rows: [
    ['Ref', 'Name', 'Purchase date', 'Cost', 'Replacement value', 'Life (years)', 'Serviced date'],
    ['C-1', 'Laptop', '2022-01-01', 'n/a', 18000, 3, '2023-05-01'],
    ['C-2', 'Server', '2022-02-01', 'n/a', 60000, 5, '2023-06-01'],
  ],
});
const rows = deepFreeze(parsed.rows);
const mapping = deepFreeze(parsed.mapping);

describe('mapping overrides', () => {
  it('the rows read the field again from the chosen column and lose the warnings about it', () => {
    expect(rows[0].mappingWarnings).toEqual(['Cost value could not be parsed.']);
    expect(rows[0].status).toBe('needs_review');
    const result = applyMappingOverrides(rows, [{ sheetName: 'Computers', field: 'cost', columnIndex: 4 }]);
    expect(result.map((row) => [row.values.cost, row.mappingWarnings, row.status])).toEqual([[18000, [], 'ready'], [60000, [], 'ready']]);
  });

  it('reference and description also set the row\'s asset id and description; a cleared field is removed', () => {
    const result = applyMappingOverrides(rows, [
      { sheetName: 'Computers', field: 'assetId', columnIndex: 1 },
      { sheetName: 'Computers', field: 'description', columnIndex: 0 },
      { sheetName: 'Computers', field: 'purchaseDate', columnIndex: null },
    ]);
    expect(result[0]).toMatchObject({ assetId: 'Laptop', assetDescription: 'C-1' });
    expect(result[0].values).toMatchObject({ referenceCode: 'Laptop', description: 'C-1' });
    expect(result[0].values.purchaseDate).toBeUndefined();
  });

  it('a later override of the same field replaces the earlier one', () => {
    const overrides: MappingOverride[] = [
      { sheetName: 'Computers', field: 'cost', columnIndex: 3 },
      { sheetName: 'Computers', field: 'cost', columnIndex: 4 },
    ];
    expect(applyMappingOverrides(rows, overrides)[0].values.cost).toBe(18000);
    expect(applyMappingOverridesToMappings([mapping], overrides)[0].columns.cost).toBe(4);
  });

  it('a dated column is refused as a useful life: the refusal joins the warnings and nothing changes', () => {
    const override: MappingOverride = { sheetName: 'Computers', field: 'usefulLife', columnIndex: 6 };
    const result = applyMappingOverrides(rows, [override]);
    expect(result[0].values.usefulLife).toBe(rows[0].values.usefulLife);
    expect(result[0].mappingWarnings).toContain(DATE_REFUSAL);
    expect(applyMappingOverridesToMappings([mapping], [override], rows)[0].columns).toEqual(mapping.columns);
  });

  it('a useful life read through the column header', () => {
    const result = applyMappingOverrides(rows, [{ sheetName: 'Computers', field: 'usefulLife', columnIndex: 5 }]);
    expect(result.map((row) => row.values.usefulLife)).toEqual([3, 5]);
    const mapped = applyMappingOverridesToMappings([mapping], [{ sheetName: 'Computers', field: 'usefulLife', columnIndex: 5 }], rows);
    expect(mapped[0].columns.usefulLifeYears).toBe(5);
  });

  it('other sheets are left alone', () => {
    expect(applyMappingOverrides(rows, [{ sheetName: 'Vehicles', field: 'cost', columnIndex: 4 }])).toEqual(rows);
  });
});
