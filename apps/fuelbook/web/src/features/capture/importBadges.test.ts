import { describe, expect, it } from 'vitest';
import type { FieldReview, WeeklyPdfImport } from '../../lib/importDrafts/index.ts';
import { newCaptureRow } from './captureDraft.ts';
import { importBadges } from './importBadges.ts';

const review = (over: Partial<FieldReview>): FieldReview => ({
  source: { pageNumber: 1, rowNumber: 4, region: 'row' }, confidence: 'high', acceptedValue: 'x', reviewState: 'suggested', ...over,
});

const run = (fields: WeeklyPdfImport['rows'][number]['fields']): WeeklyPdfImport =>
  ({ id: 'run-1', sheetId: 's1', evidenceId: 'ev', rows: [{ printedRowNumber: 4, captureRowId: 'r4', fields }], close: { sourcePageNumber: 3, fields: {} } }) as unknown as WeeklyPdfImport;

const rows = [{ ...newCaptureRow('s1', 4), id: 'r4' }];

describe('importBadges', () => {
  it.each([
    ['a suggestion nobody has looked at', { date: review({ suggestionStatus: 'high_confidence_suggestion' }) }, 'date', 'Imported · needs field review · p1 r 04 · high-confidence suggestion'],
    ['a field the reader left empty', { time: review({ acceptedValue: null, confidence: 'unreadable', suggestionStatus: 'unreadable' }) }, 'time', 'Imported · manual entry required · p1 r 04 · unreadable'],
    ['a confirmed value with a warning', { litres: review({ reviewState: 'confirmed', confidence: 'medium', validationWarnings: ['over capacity'] }) }, 'litres', 'Imported · human confirmed · p1 r 04 · medium · warning'],
    [
      'activity and field or block, the least sure one deciding',
      { activityCode: review({ reviewState: 'confirmed' }), fieldBlock: review({ reviewState: 'corrected', confidence: 'low', suggestionStatus: 'review_required', source: { pageNumber: 2, rowNumber: 14, region: 'row' } }) },
      'activity',
      'Imported · manually corrected · p2 r 14 · review required',
    ],
  ] as const)('%s', (_name, fields, cell, text) => {
    expect(importBadges(run(fields as never), rows, undefined)('r4', cell)).toBe(text);
  });

  it('says nothing for a cell without a review, a row without one, or without a run', () => {
    const badge = importBadges(run({ date: review({}) }), rows, undefined);
    expect(badge('r4', 'location')).toBeNull();
    expect(badge('r4', 'asset')).toBeNull();
    expect(badge('other', 'date')).toBeNull();
    expect(importBadges(undefined, rows, undefined)('r4', 'date')).toBeNull();
  });
});
