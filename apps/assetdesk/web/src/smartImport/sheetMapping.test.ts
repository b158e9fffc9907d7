// Column mapping on messy registers: dated and closing balances, year-end families,
// the cost column chosen only when it is clear, and the user's own choices.
import { describe, expect, it } from 'vitest';
import { scoreCostColumns } from './costScoring.ts';
import { mapSheet } from './mapSheet.ts';

const header = (sheet: ReturnType<typeof mapSheet>, column: string) => {
  const index = sheet.mapping.columns[column as 'cost'];
  return index === undefined ? null : sheet.headers[index];
};

describe('balance columns', () => {
  it.each([
    [['Description', 'Cost 2023-02-28', 'Cost 2024-02-29'], 'Cost 2024-02-29'],
    [['Description', 'Closing cost 2024-02-29', 'Opening cost 2024-03-01'], 'Closing cost 2024-02-29'],
    [['Description', 'Opening cost', 'Closing cost', 'Cost additions'], 'Closing cost'],
    [['Description', 'Cost', 'Tax cost'], 'Cost'],
  ])('%j maps cost to %s', (headers, expected) => {
    expect(header(mapSheet('FAR', [headers, ['Desk', 100, 200, 300]]), 'cost')).toBe(expected);
  });

  it('takes the latest year-end family and says which', () => {
    const sheet = mapSheet('FAR', [
      ['Description', 'Jan_23_Cost', 'Jan_23_NBV', 'Jan_24_Cost', 'Jan_24_NBV', 'Jan_24_Sales'],
      ['Desk', 100, 80, 100, 60, 0],
    ]);
    expect(header(sheet, 'cost')).toBe('Jan_24_Cost');
    expect(header(sheet, 'carryingAmount')).toBe('Jan_24_NBV');
    expect(sheet.mapping.warnings).toContain(
      'Multi-year period columns detected. Using latest year-end bundle (24 → 2024) for cost and related balances unless you override the mapping.');
    expect(sheet.mapping.periodColumnMeta).toEqual({ hasMultiYearPeriodHeaders: true, selectedPeriodYear: 2024, latestPeriodYear: 2024 });
  });

  it('takes the latest accumulated depreciation and book value pair', () => {
    const sheet = mapSheet('FAR', [
      ['Description', 'Cost', '2023 Acc dep', 'NBV', '2024 Acc dep', 'NBV'],
      ['Desk', 100, 40, 60, 60, 40],
    ]);
    expect(header(sheet, 'accumulatedDepreciation')).toBe('2024 Acc dep');
    expect(header(sheet, 'carryingAmount')).toBe('NBV 2');
    expect(sheet.mapping.periodColumnMeta.selectedPeriodYear).toBe(2024);
  });

  it('reads a two-row header with its dated cost column', () => {
    const sheet = mapSheet('FAR', [
      ['', 'Cost', '', 'Accumulated depreciation'],
      ['Description', '2023-02-28', '2024-02-29', '2024-02-29'],
      ['Desk', 100, 100, 40],
    ]);
    expect(sheet.mapping.headerRow).toBe(2);
    expect(header(sheet, 'cost')).toBe('Cost 2024-02-29');
    expect(header(sheet, 'accumulatedDepreciation')).toBe('Accumulated depreciation 2024-02-29');
  });

  it('numbers a second "Cost" column', () => {
    expect(mapSheet('FAR', [['Description', 'Cost', 'Cost'], ['Desk', 1, 2]]).headers).toEqual(['Description', 'Cost', 'Cost 2']);
  });
});

describe('cost scoring', () => {
  // Description is the only anchor; the values are all 9, so each column scores
  // 35 (an "amount" header) + proximity + 120 + 40 + 20 + 3.
  const rows = Array.from({ length: 5 }, () => ['Desk', 9, 9, 9, 9, 9, 9]);
  it.each([
    ['28 against 16 apart: too close', ['Description', 'Amount a', 'x', 'Amount b'], null, 12],
    ['28 against 8 apart: chosen', ['Description', 'Amount a', 'x', 'y', 'z', 'Amount b'], 'Amount a', 20],
  ])('%s', (_, headers, winner, gap) => {
    const choice = scoreCostColumns(headers, rows, [0]);
    expect(choice.candidates[0].score - choice.candidates[1].score).toBeCloseTo(gap, 6);
    expect(choice.winner?.header ?? null).toBe(winner);
    if (winner === null) {
      expect(choice.ambiguity?.warning).toBe(
        'Multiple cost columns look plausible (Amount a and Amount b). Tolvar will not guess — choose the master-register cost column in guided mapping or the review fix.');
    }
  });

  it('drops disposal costs and proceeds and mostly-text columns', () => {
    const choice = scoreCostColumns(['Description', 'Disposal cost', 'Sale proceeds', 'Cost'], [['Desk', 5, 5, 'n/a'], ['Chair', 5, 5, 'n/a']], [0]);
    expect(choice.candidates).toEqual([]);
  });

  it('warns when a second column is nearly as likely as the mapped cost', () => {
    const sheet = mapSheet('FAR', [['Description', 'Cost', 'Original cost'], ['Desk', 100, 100], ['Chair', 50, 50]]);
    expect(header(sheet, 'cost')).toBe('Original cost');
    expect(sheet.mapping.warnings).toContain('Cost mapped to Original cost, but Cost also looks plausible. Review the mapping if values look wrong.');
    expect(sheet.mapping.costAmbiguity?.candidates.map((c) => c.header)).toEqual(['Original cost', 'Cost']);
  });
});

describe('user column guides', () => {
  it('a user-assigned column wins, and "ignore" removes nothing', () => {
    const rows = [['Description', 'Cost', 'Price paid', 'Purchase date'], ['Desk', 100, 110, '2024-01-01']];
    const sheet = mapSheet('FAR', rows, [
      { sheetName: 'FAR', columnIndex: 2, field: 'cost', userAssigned: true },
      { sheetName: 'FAR', columnIndex: 3, field: 'ignore', userAssigned: true },
      { sheetName: 'Other', columnIndex: 0, field: 'cost', userAssigned: true },
    ]);
    expect(header(sheet, 'cost')).toBe('Price paid');
    expect(header(sheet, 'purchaseDate')).toBe('Purchase date');
    expect(sheet.mapping.confidence).toBe('high');
  });

  it('a sheet without a header row maps nothing', () => {
    const sheet = mapSheet('Notes', [['Just some words']]);
    expect(sheet.mapping.headerRow).toBe(null);
    expect(sheet.mapping.confidence).toBe('unknown');
    expect(sheet.mapping.warnings.slice(0, 3)).toEqual([
      'Description column was not detected.', 'Cost column was not detected.', 'Purchase/acquisition date column was not detected.']);
  });
});

describe('inputs stay as they were', () => {
  const deepFreeze = <T>(value: T): T => {
    if (value && typeof value === 'object') {
      Object.values(value).forEach(deepFreeze);
      Object.freeze(value);
    }
    return value;
  };
  it('mapping a frozen sheet with frozen guides neither throws nor changes them', () => {
    const rows = deepFreeze([
      ['', 'Cost', '', 'Accumulated depreciation'],
      ['Description', '2023-02-28', '2024-02-29', '2024-02-29'],
      ['Desk', 100, 100, 40],
    ]);
    const guides = deepFreeze([{ sheetName: 'FAR', columnIndex: 1, field: 'cost', userAssigned: true }]);
    const copy = JSON.stringify([rows, guides]);
    expect(mapSheet('FAR', rows, guides).mapping.columns.cost).toBe(1);
    expect(JSON.stringify([rows, guides])).toBe(copy);
  });
});
