// Header rows found anywhere, two-row headers, and the fields each header feeds.
import { describe, expect, it } from 'vitest';
import { detectColumns } from './detectColumns.ts';
import { findHeaderRow, mergedHeaders } from './headerRow.ts';
import { isDepreciationAmountHeader, isTaxHeader } from './headerText.ts';

describe('find header row', () => {
  it.each([
    ['below a title and blank rows', [['Fixed asset register'], [], ['Asset no', 'Description', 'Cost', 'Purchase date'], ['A1', 'Desk', 100, '2024-01-01']], 2],
    ['none in free text', [['Notes'], ['Some remarks here']], -1],
    ['the upper half of a two-row header is never the header row',
      [['', 'Cost', 'Accumulated depreciation'], ['Description', '2024-02-29', '2024-02-29'], ['Desk', 100, 40]], 1],
  ])('%s', (_, rows, expected) => {
    expect(findHeaderRow(rows)).toBe(expected);
  });
});

describe('merged headers', () => {
  it('reads a balance label above an iso date as one header', () => {
    const rows = [['', 'Cost', '', 'Accumulated depreciation'], ['Description', '2024-02-29', '2023-02-28', '2024-02-29']];
    expect(mergedHeaders(rows, 1)).toEqual(['Description', 'Cost 2024-02-29', 'Cost 2023-02-28', 'Accumulated depreciation 2024-02-29']);
  });

  it('numbers repeated texts and names empty columns', () => {
    expect(mergedHeaders([['Cost', 'Description', '', 'Cost']], 0)).toEqual(['Cost', 'Description', '__column_3', 'Cost 2']);
  });
});

describe('detect columns', () => {
  it('falls back to a substring: "Purchase price" is the purchase date', () => {
    const detection = detectColumns(['Description', 'Purchase price', 'NBV']);
    expect(detection.purchaseDate).toBe('Purchase price');
    expect(detection.carryingAmount).toBe('NBV');
  });

  it.each([
    [['Depreciation for the year', 'Description'], null, null],
    [['Dep rate', 'Description'], null, 'Dep rate'],
    [['Useful life (years)', 'Accumulated depreciation'], 'Useful life (years)', null],
    [['Jan_24_Dep', 'Life'], 'Life', null],
  ])('%j: life %s, rate %s', (headers, life, rate) => {
    const detection = detectColumns(headers);
    expect(detection.usefulLife).toBe(life);
    expect(detection.depreciationRate).toBe(rate);
  });

  it('keeps tax columns off the book fields but gives them to the tax fields', () => {
    const detection = detectColumns(['Description', 'Tax cost', 'Cost', 'Acc tax', 'Tax treatment']);
    expect(detection.cost).toBe('Cost');
    expect(detection.accTaxAllowanceAtTakeOn).toBe('Acc tax');
    expect(detection.taxTreatment).toBe('Tax treatment');
  });

  it('never takes a reference as the description', () => {
    expect(detectColumns(['Asset number', 'Cost']).description).toBe(null);
    expect(detectColumns(['Asset number', 'Cost']).assetId).toBe('Asset number');
  });
});

describe('header kinds', () => {
  it.each([
    ['Depreciation for the year', true], ['Monthly depr', true], ['Jan 24', true], ['2024 Depreciation', true],
    ['Depreciation rate', false], ['Useful life', false],
  ])('%s is a depreciation amount: %s', (header, expected) => {
    expect(isDepreciationAmountHeader(header)).toBe(expected);
  });
  it.each([['Tax cost', true], ['Tax WDV', true], ['ITV', true], ['Taxi', false], ['Cost', false]])('%s is a tax header: %s', (header, expected) => {
    expect(isTaxHeader(header)).toBe(expected);
  });
});
