import { describe, expect, it } from 'vitest';
import { MOVEMENT_SHEET_NOTICE } from '../import/decisionCodes.ts';
import { mapSheet } from './mapSheet.ts';
import { reviewSheet } from './sheetReview.ts';
import { deepFreeze } from './testRows.ts';

const ASSET_ROWS = [['Description', 'Cost', 'Purchase date'], ['Laptop', 100, '2020-01-01']];
const OTHER_ROWS = [['Account', 'Debit', 'Credit'], ['Furniture', 100, '']];

describe('sheet review at scan time', () => {
  it.each([
    ['Movement 2024', ASSET_ROWS, 'movement_register', 'exclude', MOVEMENT_SHEET_NOTICE],
    ['Read me', ASSET_ROWS, 'notes_metadata', 'exclude', 'Sheet appears to contain notes, instructions, expected results, or test metadata and was excluded by default.'],
    ['Depreciation 2024', OTHER_ROWS, 'depreciation_summary', 'exclude', 'Sheet appears to be a depreciation summary and was excluded by default.'],
    ['Tax recon', OTHER_ROWS, 'tax_reconciliation', 'exclude', 'Sheet appears to be a tax or reconciliation sheet and was excluded by default.'],
    ['Pivot', OTHER_ROWS, 'summary', 'exclude', 'Sheet appears to be a summary/reporting sheet and was excluded by default.'],
    ['Vehicles', OTHER_ROWS, 'asset_listing', 'include', 'Sheet name matches a Tolvar asset class.'],
    ['Stuff', OTHER_ROWS, 'unknown', 'review', 'Sheet needs review before rows are included.'],
  ])('"%s"', (name, rows, sheetType, action, reason) => {
    const cells = deepFreeze(rows.map((row) => [...row]));
    const { mapping } = mapSheet(name, cells);
    const review = reviewSheet(name, cells, mapping, cells.length, 'auto');
    expect([review.sheetType, review.defaultAction, review.action, review.reason]).toEqual([sheetType, action, action, reason]);
    expect(review.warnings).toEqual(action === 'include' ? mapping.warnings : [reason, ...mapping.warnings]);
    expect(review.rowCount).toBe(2);
  });
});
