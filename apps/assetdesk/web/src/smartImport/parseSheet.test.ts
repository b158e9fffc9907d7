import { describe, expect, it } from 'vitest';
import { parseSheet } from './parseSheet.ts';
import type { ClassRowMode, StagedRow } from './stagedRow.ts';
import { deepFreeze } from './testRows.ts';

const HEADER = ['Code', 'Description', 'Purchase date', 'Cost', 'Acc dep', 'NBV'];
const parse = (sheetName: string, rows: unknown[][], classRowMode: ClassRowMode = 'auto') =>
  parseSheet({ sourceWorkbook: 'client.xlsx', sheetName, rows: deepFreeze(rows), classRowMode });
const byRow = (rows: StagedRow[], n: number) => rows.find((row) => row.sourceRow === n)!;
const brief = (row: StagedRow) => [row.rowType, row.status, row.detectedClass, row.detectionSource, row.confidence];

describe('sheet parser: section state and row types', () => {
  it('in auto mode a lone "Motor Vehicles" line classes the rows below it', () => {
    const { rows } = parse('Register', [
      ['Koos Trading (Pty) Ltd'],
      ['Fixed asset register for the year ended 29 February 2024'],
      HEADER,
      ['Motor Vehicles'],
      ['V-01', 'Hilux 2.4', '2021-03-01', 450000, 180000, 270000],
      ['V-02', 'Ranger', '2022-03-01', 520000, 104000, 416000],
      ['', 'Total', '', 970000, 284000, 686000],
      ['C-01', 'Unclassed thing', '2022-03-01', 1000, 100, 900],
    ]);
    expect(rows.map((row) => row.sourceRow)).toEqual([2, 4, 5, 6, 7, 8]);
    expect(brief(byRow(rows, 2))).toEqual(['metadata', 'excluded', null, 'unknown', 'unknown']);
    expect(brief(byRow(rows, 4))).toEqual(['class_heading', 'excluded', null, 'unknown', 'unknown']);
    expect(byRow(rows, 4).rawRow).toEqual({ value: 'Motor Vehicles' });
    expect(brief(byRow(rows, 5))).toEqual(['asset', 'ready', 'Motor vehicles', 'section_heading', 'high']);
    expect(byRow(rows, 5).values).toEqual({
      referenceCode: 'V-01', description: 'Hilux 2.4', purchaseDate: '2021-03-01', cost: 450000, accDepreciationAtTakeOn: 180000, carryingAmount: 270000,
    });
    expect(byRow(rows, 5).rawRow).toEqual(Object.fromEntries(HEADER.map((h, i) => [h, ['V-01', 'Hilux 2.4', '2021-03-01', 450000, 180000, 270000][i]])));
    expect(byRow(rows, 7).rowType).toBe('total');
    expect(byRow(rows, 7).reviewReason).toBe('Excluded total row.');
    // The total ends the section: the next row has no class evidence.
    expect(brief(byRow(rows, 8))).toEqual(['asset', 'unclassified', null, 'unknown', 'unknown']);
    expect(byRow(rows, 8).reviewReason).toBe('Asset class could not be determined.');
  });

  it('in section-heading mode "EQUIPMENT" is ambiguous and the rows below wait for a class', () => {
    const { rows } = parse('Register', [
      HEADER,
      ['EQUIPMENT'],
      ['E-01', 'Generator', '2021-03-01', 30000, 12000, 18000],
      ['02 - Furniture'],
      ['F-01', 'Boardroom set', '2021-03-01', 9000, 3000, 6000],
    ], 'section_heading');
    expect(byRow(rows, 2).rowType).toBe('subheading');
    expect(byRow(rows, 2).reviewReason).toBe('Ambiguous section heading "EQUIPMENT" — assign a Tolvar class to rows below (not auto-mapped).');
    expect(brief(byRow(rows, 3))).toEqual(['asset', 'unclassified', null, 'unknown', 'unknown']);
    expect(byRow(rows, 3).reviewReason).toBe('Asset class could not be determined. Under ambiguous heading "EQUIPMENT" — assign a Tolvar asset class (not auto-mapped).');
    expect(byRow(rows, 4).rowType).toBe('class_heading');
    expect(brief(byRow(rows, 5))).toEqual(['asset', 'ready', 'Furniture & fittings', 'section_heading', 'high']);
  });

  it('in section-heading mode the class column is ignored, and a register label needs a decision', () => {
    const header = ['Code', 'Description', 'Class', 'Purchase date', 'Cost', 'Acc dep'];
    const sheet = [
      header,
      ['COMPUTERS'],
      ['C-01', 'Dell laptop', 'Motor vehicles', '2022-01-01', 18000, 6000],
      ['HAIL NETS'],
      ['H-01', 'Orchard nets block 4', '', '2022-01-01', 80000, 16000],
    ];
    const sectioned = parse('Register', sheet, 'section_heading').rows;
    expect(brief(byRow(sectioned, 3))).toEqual(['asset', 'ready', 'Computer', 'section_heading', 'high']);
    expect(byRow(sectioned, 4).reviewReason).toBe('Register class label "HAIL NETS" is not a Tolvar class — map it to a predefined class or keep it as a custom class.');
    const labelled = byRow(sectioned, 5);
    expect(brief(labelled)).toEqual(['asset', 'unclassified', null, 'section_heading', 'unknown']);
    expect(labelled.sourceClassLabel).toBe('HAIL NETS');
    expect(labelled.reviewReason).toBe('Source class "HAIL NETS" needs an explicit class decision — map it to a Tolvar class or keep it as a custom class.');
    const auto = parse('Register', sheet).rows;
    expect(brief(byRow(auto, 3))).toEqual(['asset', 'ready', 'Motor vehicles', 'class_column', 'high']);
    expect(byRow(auto, 3).sourceClassLabel).toBe('Motor vehicles');
  });

  it('a repeated header and a row of column numbers are structural rows', () => {
    const { rows } = parse('Computers', [
      HEADER,
      [1, 2, 3, 4, 5, 6],
      ['C-01', 'Laptop', '2022-01-01', 18000, 6000, 12000],
      [],
      HEADER,
      ['C-02', 'Desktop', '2022-01-01', 9000, 3000, 6000],
    ]);
    expect(rows.map((row) => [row.sourceRow, row.rowType])).toEqual([
      [2, 'repeated_header'], [3, 'asset'], [4, 'blank'], [5, 'repeated_header'], [6, 'asset'],
    ]);
    expect(brief(byRow(rows, 6))).toEqual(['asset', 'ready', 'Computer', 'sheet_name', 'medium']);
  });

  it('a sold line at 0.50 is a zero-value line; at 5,000 it stays an asset', () => {
    const header = ['Code', 'Description', 'Status', 'Cost', 'Acc dep', 'NBV'];
    const { rows } = parse('Computers', [
      header,
      ['C-01', 'Laptop', 'Sold', 0.5, 0, 0],
      ['C-02', 'Server', 'Sold', 5000, 2000, 3000],
      ['C-03', 'Old printer', 'Scrapped', 1, 1, 0],
    ]);
    expect(byRow(rows, 2).rowType).toBe('zero_value_non_asset');
    expect(byRow(rows, 2).reviewReason).toBe('Excluded fully disposed asset with no remaining take-on cost.');
    expect(byRow(rows, 2).disposalEvidence).toMatchObject({ band: 'high', signals: ['status_flag_full_disposal'] });
    expect(byRow(rows, 3).rowType).toBe('asset');
    expect(byRow(rows, 3).values.cost).toBe(5000);
    expect(byRow(rows, 3).disposalEvidence).toMatchObject({ band: 'low', signals: ['status_flag_partial_disposal'] });
    expect(byRow(rows, 4).reviewReason).toBe('Excluded fully scrapped asset with no remaining take-on cost.');
  });

  it('rows under a disposal subheading carry disposal evidence; an ordinary row carries none', () => {
    const { rows } = parse('Computers', [HEADER, ['C-01', 'Laptop', '2022-01-01', 1000, 100, 900], ['Disposals 2024'], ['C-02', 'Server', '2022-01-01', 5000, 2000, 3000]]);
    expect(byRow(rows, 2).disposalEvidence).toBeUndefined();
    expect(byRow(rows, 3).rowType).toBe('subheading');
    expect(byRow(rows, 4).disposalEvidence).toMatchObject({ band: 'high', signals: ['disposal_section'] });
  });

  it('a line with a description but no cost or depreciation is a zero-cost line, not an asset', () => {
    const { rows } = parse('Computers', [HEADER, ['C-01', 'Laptop', '2022-01-01', 0, 0, 0], ['C-02', 'Desk', '2022-01-01', 100, 0, 100]]);
    expect(byRow(rows, 2).rowType).toBe('zero_value_non_asset');
    expect(byRow(rows, 2).reviewReason).toBe('Excluded zero_cost_zero_acc_dep row.');
    expect(byRow(rows, 3).rowType).toBe('asset');
  });

  it('a row without a description takes the name written alone on the line above', () => {
    const { rows } = parse('Computers', [HEADER, ['Boardroom projector'], ['C-01', '', '2022-01-01', 4000, 1000, 3000]]);
    const row = byRow(rows, 3);
    expect(row.adjacentLabel).toBe('Boardroom projector');
    expect(row.mappingWarnings).toEqual([]);
  });

  it('mapping warnings: no description column, a date for a description, no cost', () => {
    const noDescription = parse('Computers', [['Code', 'Purchase date', 'Cost', 'Acc dep'], ['C-01', '2022-01-01', 100, 10]]).rows;
    expect(byRow(noDescription, 2).mappingWarnings).toEqual(['Description could not be mapped.']);
    const dated = parse('Computers', [HEADER, ['C-01', '2022-01-01', '2022-01-01', 'n/a', 10, 0]]).rows;
    expect(byRow(dated, 2).mappingWarnings).toEqual(['Description looks like a date and needs review.', 'Cost value could not be parsed.']);
    expect(byRow(dated, 2).status).toBe('needs_review');
  });
});

describe('sheet parser: slash dates are settled per column', () => {
  it.each([
    ['day first', ['03/04/2023', '15/04/2023'], ['2023-04-03', '2023-04-15']],
    ['month first', ['03/04/2023', '04/15/2023'], ['2023-03-04', '2023-04-15']],
    ['both orders: as written', ['15/04/2023', '04/15/2023'], ['15/04/2023', '04/15/2023']],
  ])('%s', (_, dates, expected) => {
    const { rows } = parse('Computers', [HEADER, ...dates.map((date, i) => [`C-0${i}`, `Laptop ${i}`, date, 1000, 100, 900])]);
    expect(rows.map((row) => row.values.purchaseDate)).toEqual(expected);
  });
});
