// The review items of every committed messy register, scanned as a client's file
// arrives: rebuilding them from the same frozen scan and decisions gives the same list.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { buildReviewItems, type ReviewItemInput } from './buildReviewItems.ts';
import { initialSheetClassDecisions } from './classDecisions.ts';
import { MESSY_WORKBOOKS } from './fixtures/messyWorkbooks.ts';
import { deepFreeze } from './reviewTestRows.ts';
import { scan } from './scan.ts';

const FIXTURES = join(dirname(fileURLToPath(import.meta.url)), 'fixtures');

describe.each(MESSY_WORKBOOKS.map((book) => [book.fileName, book] as const))('%s', (fileName, book) => {
  it('gives the same review items when rebuilt from the same frozen scan and decisions', async () => {
    const result = await scan(new Uint8Array(readFileSync(join(FIXTURES, fileName))), fileName, { classRowModes: book.classRowModes });
    const input: ReviewItemInput = deepFreeze({
      rows: result.rows,
      sheetReviews: result.sheetReviews,
      sheetMappings: result.sheetMappings,
      disposalOverrides: [],
      depreciationTreatmentOverrides: [],
      depreciationCompletionDecisions: [],
      mappingOverrides: [],
      issueAcknowledgements: [],
      anomalyDecisions: [],
      sheetClassDecisions: initialSheetClassDecisions(result.sheetReviews, result.rows),
      confirmedTakeOnDate: null,
    });
    const items = buildReviewItems(input);
    expect(items.length).toBeGreaterThan(0);
    expect(new Set(items.map((item) => item.id)).size).toBe(items.length);
    expect(buildReviewItems(input)).toEqual(items);
  });
});
