// A row without a purchase date, brought in by the accountant's decision, reaches the
// clean workbook with the engine's code and is read back by the normal import with that
// treatment.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';
import * as XLSX from 'xlsx';
import { CONFIRMED_REMAINING_LIFE_DECISION, PAUSED_MISSING_DATE_DECISION } from '../../import/decisionCodes.ts';
import { readImportWorkbook } from '../../import/readImportFile.ts';
import { buildCleanWorkbook } from '../export/buildCleanWorkbook.ts';
import type { MissingDateTreatment } from './reviewState.ts';
import { reviewItem } from '../reviewItem.ts';
import { cleanWorkbookInputs } from '../page/cleanDownload.ts';
import { applyReviewAction } from './decisionActions.ts';
import { fixOutcome } from './fixActions.ts';
import { reviewStateFromScan } from './reviewState.ts';
import { reviewItems } from '../page/reviewFigures.ts';
import { scan } from '../scan.ts';
import { reviewTestState } from './reviewTestState.ts';

const ITEM = reviewItem({
  id: 'Vehicles-missing-purchase-date', issueType: 'missing_purchase_dates', severity: 'medium', issueLevel: 'blocking',
  title: 'Vehicles - Missing purchase dates', description: '', sheetName: 'Vehicles', affectedRowIds: ['Vehicles_4'], suggestedFixes: [],
});

function cleanRead(treatment: MissingDateTreatment | null) {
  const start = reviewTestState();
  let state = {
    ...start,
    rows: start.rows.map((row) => (row.id === 'Vehicles_4' ? { ...row, values: { ...row.values, usefulLife: 5, accDepreciationAtTakeOn: 20_000 } } : row)),
  };
  if (treatment) {
    state = applyReviewAction(state, { kind: 'missing_date_decision', item: { id: ITEM.id, title: ITEM.title, rowIds: ITEM.affectedRowIds }, treatment }).state;
  }
  const scan = { rows: state.rows, disposalPairs: state.disposalPairs, sheetReviews: [], importSafety: { blockAutoImport: false, title: '', message: '' } as never };
  const built = buildCleanWorkbook(state.rows, cleanWorkbookInputs(state, [ITEM], scan, 'register.xlsx', '2026-02-28', '2026-12-15'));
  const bytes = XLSX.write(built.workbook, { type: 'buffer', bookType: 'xlsx' }) as Uint8Array;
  const read = readImportWorkbook(bytes, [], null, 'strict');
  return { built, ranger: read.rows.find((row) => row.parsed.name === 'Ford Ranger') };
}

describe('rows without a purchase date in the clean workbook', () => {
  it('without a decision the normal import would refuse the row, so it is not written', () => {
    const { built, ranger } = cleanRead(null);
    expect(ranger).toBeUndefined();
    expect(built.blockedRowIds).toContain('Vehicles_4');
  });

  it.each([
    ['include_missing_date_pause', PAUSED_MISSING_DATE_DECISION, { depreciationPaused: true, depreciationPauseReason: 'missing_purchase_date' }],
    ['use_confirmed_remaining_life', CONFIRMED_REMAINING_LIFE_DECISION, { remainingUsefulLifeConfirmedAtTakeOn: true }],
  ] as const)('%s: written with the code and read back with the treatment', (treatment, code, parsed) => {
    const { built, ranger } = cleanRead(treatment);
    expect(built.blockedRowIds).not.toContain('Vehicles_4');
    expect(ranger?.errors).toEqual([]);
    expect(ranger?.parsed).toMatchObject({ smartCleanerDecision: code, ...parsed });
  });
});

describe('rows without a purchase date in a scanned register', () => {
  it('the fix readies the rows with a review reason kept, and the items are built again with the decision acknowledged', async () => {
    const bytes = readFileSync(join(dirname(fileURLToPath(import.meta.url)), '..', 'fixtures', 'messy-multi-class.xlsx'));
    const result = await scan(new Uint8Array(bytes), 'messy.xlsx');
    let state = reviewStateFromScan(result);
    const item = reviewItems(state, result.sheetReviews, '2026-02-28').find((candidate) => candidate.issueType === 'missing_purchase_dates')!;
    const pause = item.suggestedFixes.find((fix) => fix.action === 'include_missing_date_pause')!;
    const outcome = fixOutcome(item, pause, state.rows);
    if (outcome.kind !== 'action') throw new Error('expected a decision');
    state = applyReviewAction(state, outcome.action).state;
    for (const rowId of item.affectedRowIds) {
      const row = state.rows.find((candidate) => candidate.id === rowId)!;
      expect(row).toMatchObject({ status: 'ready', reviewReason: '', values: { smartCleanerDecision: PAUSED_MISSING_DATE_DECISION } });
    }
    const again = reviewItems(state, result.sheetReviews, '2026-02-28').find((candidate) => candidate.id === item.id);
    expect(again?.acknowledged).toBe(true);
  });
});
