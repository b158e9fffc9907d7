// The gates and readiness over registers as the scan stages them from the committed
// messy workbooks, read from disk.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import { deepFreeze } from '../disposalTestRows.ts';
import { MESSY_WORKBOOKS } from '../fixtures/messyWorkbooks.ts';
import { buildReviewItems } from '../buildReviewItems.ts';
import { scan } from '../scan.ts';
import { eligibilityGates } from './eligibility.ts';
import { readinessSummary } from './readinessSummary.ts';

const FIXTURES = join(dirname(fileURLToPath(import.meta.url)), '..', 'fixtures');
const TAKE_ON = '2026-02-28';

async function scanned(fileName: string) {
  const book = MESSY_WORKBOOKS.find((candidate) => candidate.fileName === fileName)!;
  const bytes = new Uint8Array(readFileSync(join(FIXTURES, fileName)));
  return deepFreeze(await scan(bytes, fileName, { classRowModes: book.classRowModes }));
}

describe('gates over scanned registers', () => {
  it.each<[string, Record<string, string>, Record<string, number>]>([
    ['messy-section-rows.xlsx', {
      Register_16: 'Looks like a note written under the register\'s own totals rather than an asset',
    }, { heading_blank_total_control: 8, active_take_on: 4, fully_disposed: 1, genuine_unresolved: 1 }],
    ['messy-class-tabs.xlsx', {
      'Toerusting van die plaas_3': 'Choose and confirm an asset class before this row can be imported.',
    }, { heading_blank_total_control: 2, active_take_on: 4, genuine_unresolved: 1 }],
    ['messy-section-headings.xlsx', {
      Register_3: 'Choose and confirm an asset class before this row can be imported.',
      Register_7: 'Choose and confirm an asset class before this row can be imported.',
    }, { heading_blank_total_control: 3, active_take_on: 1, genuine_unresolved: 2 }],
  ])('%s', async (fileName, heldAssets, categories) => {
    const result = await scanned(fileName);
    const gates = eligibilityGates({ issueGroups: [], confirmedTakeOnDate: TAKE_ON });
    const held: Record<string, string> = {};
    for (const row of result.rows) {
      const verdict = gates.eligibility(row);
      expect(verdict.gateCode === 'non_asset_row').toBe(row.rowType !== 'asset');
      if (row.rowType === 'asset' && !verdict.eligible) held[row.id] = verdict.reason;
    }
    expect(Object.keys(held)).toEqual(Object.keys(heldAssets));
    for (const [id, reason] of Object.entries(heldAssets)) expect(held[id].startsWith(reason)).toBe(true);

    const summary = readinessSummary({ rows: result.rows, issueGroups: [], sheetReviews: result.sheetReviews, confirmedTakeOnDate: TAKE_ON });
    const counted: Record<string, number> = {};
    for (const category of Object.values(summary.categories)) counted[category] = (counted[category] ?? 0) + 1;
    expect(counted).toEqual(categories);
    expect(summary.rowsScanned).toBe(result.sheetReviews.reduce((n, review) => n + review.rowCount, 0));

    // The scan's own review items hold back no fewer rows, and every item is shown in one mode or the other.
    const items = buildReviewItems({ rows: result.rows, sheetReviews: result.sheetReviews, sheetMappings: result.sheetMappings,
      disposalOverrides: [], depreciationTreatmentOverrides: [], depreciationCompletionDecisions: [], mappingOverrides: [],
      issueAcknowledgements: [], anomalyDecisions: [], sheetClassDecisions: [], confirmedTakeOnDate: TAKE_ON });
    const withItems = eligibilityGates({ issueGroups: items, confirmedTakeOnDate: TAKE_ON });
    for (const id of Object.keys(heldAssets)) {
      expect(withItems.eligibility(result.rows.find((row) => row.id === id)!).eligible).toBe(false);
    }
    const reviewed = readinessSummary({ rows: result.rows, issueGroups: items, sheetReviews: result.sheetReviews, confirmedTakeOnDate: TAKE_ON });
    expect(reviewed.focusedItems + reviewed.hiddenItems).toBe(items.length);
  });
});
