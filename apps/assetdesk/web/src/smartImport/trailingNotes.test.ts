import { describe, expect, it } from 'vitest';
import { parseSheet } from './parseSheet.ts';
import { reviewStatus } from './reviewStatus.ts';
import { deepFreeze, stagedRow } from './testRows.ts';
import { excludeTrailingNotes, TRAILING_NOTE_REASON } from './trailingNotes.ts';

const HEADER = ['Code', 'Description', 'Purchase date', 'Cost', 'Acc dep'];
const sheet = (tail: unknown[][]) =>
  parseSheet({
    sourceWorkbook: 'client.xlsx', sheetName: 'Computers',
    rows: [HEADER, ['C-01', 'Laptop', '2022-01-01', 18000, 6000], ['C-02', 'Server', '2022-01-01', 60000, 20000], ...tail],
  }).rows;

describe('trailing notes', () => {
  it('"Audit fee adjustment" two blank rows under the listing is set aside by the scan', () => {
    const rows = deepFreeze(sheet([[], [], ['', 'Audit fee adjustment', '', 4500, '']]));
    const result = excludeTrailingNotes(rows);
    const note = result.find((row) => row.sourceRow === 6)!;
    expect(note).toMatchObject({ status: 'excluded', excludedBy: 'scan', rowType: 'asset' });
    expect(note.reviewReason).toBe(TRAILING_NOTE_REASON);
    expect(result.filter((row) => row.status !== 'excluded').map((row) => row.sourceRow)).toEqual([2, 3]);
  });

  it('keeps the reason the row had before', () => {
    const rows = [stagedRow({ sourceRow: 2 }), stagedRow({ sourceRow: 5, reviewReason: 'Asset class could not be determined.' })];
    expect(excludeTrailingNotes(deepFreeze(rows))[1].reviewReason).toBe(`${TRAILING_NOTE_REASON} Held earlier as: Asset class could not be determined.`);
  });

  it.each([
    ['right under the last asset', [['', 'Audit fee adjustment', '', 4500, '']]],
    ['with a date it is an asset', [[], ['', 'Audit fee adjustment', '2024-01-01', 4500, '']]],
    ['with a reference it is an asset', [[], ['C-09', 'Audit fee adjustment', '', 4500, '']]],
    ['a real line in the gap', [[], ['Note: cameras moved to stores'], ['', 'Audit fee adjustment', '', 4500, '']]],
  ])('kept when %s', (_, tail) => {
    const rows = sheet(tail as unknown[][]);
    expect(excludeTrailingNotes(rows).filter((row) => row.excludedBy === 'scan')).toEqual([]);
  });

  it('a total between the listing and the note still counts as the gap', () => {
    const rows = sheet([['', 'Total', '', 78000, 26000], [], ['', 'Audit fee adjustment', '', 4500, '']]);
    expect(excludeTrailingNotes(rows).filter((row) => row.excludedBy === 'scan').map((row) => row.sourceRow)).toEqual([6]);
  });
});

describe('review status after a change', () => {
  it.each([
    ['a clean row is ready', {}, ['ready', false, '']],
    ['no class', { detectedClass: null, suggestedClass: null }, ['unclassified', true, '']],
    ['fallback', { detectionSource: 'description_fallback' as const }, ['needs_review', true, 'Description fallback should be reviewed.']],
    ['in a pair with a warning', { possibleDisposalPairId: 'disposal_pair_1', mappingWarnings: ['Cost value could not be parsed.'] },
      ['needs_review', true, 'Possible disposal pair should be reviewed. Cost value could not be parsed.']],
    ['low confidence', { confidence: 'low' as const }, ['needs_review', true, '']],
  ])('%s', (_, overrides, [status, needsReview, reason]) => {
    const row = deepFreeze(stagedRow({ reviewedForExport: true, ...overrides }));
    const result = reviewStatus(row);
    expect([result.status, result.needsReview, result.reviewReason]).toEqual([status, needsReview, reason]);
    expect(result.reviewedForExport).toBe(!needsReview);
  });

  it('an excluded row stays excluded', () => {
    const row = deepFreeze(stagedRow({ status: 'excluded', detectedClass: null }));
    expect(reviewStatus(row)).toBe(row);
  });
});
