import { describe, expect, it } from 'vitest';
import { purchasedAfterTakeOn, reviewTiles, structureNotes } from './reviewSummary.ts';
import { reviewTestState } from './reviewTestState.ts';

describe('review summary', () => {
  const { rows } = reviewTestState();
  const line = { sheetType: 'fixed_asset_register', detectedClass: null, defaultAction: 'include' as const, warnings: [] };
  const sheets = [
    { ...line, sheetName: 'Computers', rowCount: 4, action: 'include' as const, excludedBeforeScan: false },
    { ...line, sheetName: 'Vehicles', rowCount: 6, action: 'include' as const, excludedBeforeScan: false },
    { ...line, sheetName: 'Office', rowCount: 2, action: 'include' as const, excludedBeforeScan: false },
    { ...line, sheetName: 'Notes', rowCount: 9, action: 'exclude' as const, excludedBeforeScan: true },
  ];

  it('counts the tiles over the rows not excluded, and the sheets', () => {
    const excluded = rows.map((row) => (row.id === 'Vehicles_5' ? { ...row, status: 'excluded' as const } : row));
    expect(reviewTiles(excluded, sheets, ['Office'])).toEqual({
      high: 0, medium: 7, low: 0, needsReview: 4, unclassified: 1, excluded: 1, possibleDisposals: 1,
      sheetsDetected: 4, sheetsIncluded: 2, sheetsExcluded: 2, rowsScanned: 21,
    });
  });

  it('names the assets bought after the take-on date, not those on it', () => {
    const dated = rows.map((row, index) => ({ ...row, values: { ...row.values, purchaseDate: index === 0 ? '2026-02-28' : index === 1 ? '2026-03-01' : '2020-01-01' } }));
    expect(purchasedAfterTakeOn(dated, '2026-02-28').map((row) => row.id)).toEqual(['Computers_3']);
  });

  it('tells the main structure and the description fallback', () => {
    const mixed = rows.map((row, index) => (index < 2 ? { ...row, detectionSource: 'description_fallback' as const } : row));
    expect(structureNotes(mixed)).toEqual({ primary: 'sheet_name', fallbackRows: 2, sources: ['sheet_name', 'description_fallback'] });
  });
});
