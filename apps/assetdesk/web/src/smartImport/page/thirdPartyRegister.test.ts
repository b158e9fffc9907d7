// Smart Import on registers written by another spreadsheet library: an ordinary large
// register opens, an asset listed twice and accepted is written once, and what the user
// chose is what the decisions record.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { dateCell, messyRegisterSheets, REGISTER_HEADERS, writeThirdPartyWorkbook, type Cell } from '../../import/thirdPartyRegister.ts';
import { buildCleanWorkbook } from '../export/buildCleanWorkbook.ts';
import { applyReviewAction } from '../review/decisionActions.ts';
import { fixOutcome } from '../review/fixActions.ts';
import { reviewStateFromScan, type ReviewState } from '../review/reviewState.ts';
import { scan } from '../scan.ts';
import type { ScanResult } from '../scanTypes.ts';
import { cleanWorkbookInputs } from './cleanDownload.ts';
import { prepareWorkbook } from './prepareWorkbook.ts';
import { reviewItems } from './reviewFigures.ts';

const TAKE_ON = '2025-02-28';
let folder: string;
beforeAll(() => {
  folder = mkdtempSync(join(tmpdir(), 'assetdesk-third-party-'));
});
afterAll(() => rmSync(folder, { recursive: true, force: true }));

/** Presses the item's accepting fix, as the review screen does. */
function accept(state: ReviewState, result: ScanResult, issueType: string): ReviewState {
  const items = reviewItems(state, result.sheetReviews, TAKE_ON);
  const item = items.find((candidate) => candidate.issueType === issueType)!;
  const fix = item.suggestedFixes.find((candidate) => candidate.action === 'accept_warning')!;
  const outcome = fixOutcome(item, fix, state.rows, items);
  if (outcome.kind !== 'action') throw new Error('the fix opened a dialog');
  return applyReviewAction(state, outcome.action).state;
}

const written = (state: ReviewState, result: ScanResult) => {
  const items = reviewItems(state, result.sheetReviews, TAKE_ON);
  const built = buildCleanWorkbook(state.rows, cleanWorkbookInputs(state, items, result, 'register.xlsx', TAKE_ON, '2025-03-10'));
  return built.reconciliation.entries.filter((entry) => entry.bucket === 'written').map((entry) => entry.referenceCode);
};

describe('Smart Import on a messy register from another spreadsheet program', () => {
  it('writes an asset listed twice once when the duplicate group is accepted', async () => {
    const result = await scan(writeThirdPartyWorkbook(join(folder, 'messy.xlsx'), messyRegisterSheets()), 'messy.xlsx');
    const state = reviewStateFromScan(result);
    expect(written(state, result).sort()).toEqual(['FA001', 'FA002', 'FA003']);
    const accepted = accept(state, result, 'duplicate_asset');
    expect(written(accepted, result).sort()).toEqual(['FA001', 'FA002', 'FA003', 'FA004']);
  });

  it('records "keep out of active assets" as keeping the rows out, and leaves them out', async () => {
    const result = await scan(writeThirdPartyWorkbook(join(folder, 'disposals.xlsx'), messyRegisterSheets()), 'disposals.xlsx');
    const kept = accept(reviewStateFromScan(result), result, 'disposal_evidence');
    const record = kept.decisions.acknowledgements.find((a) => a.issueGroupId === 'disposal-evidence')!;
    expect(record.decision).toBe('Accepted warning and kept the rows out of active assets: Rows look like disposals');
    expect(written(kept, result)).not.toContain('FA900');
  });
});

describe('an ordinary register of 5,000 assets', () => {
  it('opens the wizard with its sheet included', async () => {
    const rows: Cell[][] = [REGISTER_HEADERS];
    for (let i = 1; i <= 5000; i++) {
      rows.push([`FA${String(i).padStart(5, '0')}`, `Asset number ${i} with a longer description`, 'Computer', dateCell(`20${10 + (i % 14)}-0${1 + (i % 9)}-15`),
        1000 + i, 500 + i / 2, 500 + i / 2, 1000 + i, 3, 'Section 11(e) wear-and-tear']);
    }
    const path = join(folder, 'large.xlsx');
    const bytes = writeThirdPartyWorkbook(path, [{ name: 'Register', rows }]);
    const prepared = await prepareWorkbook('large.xlsx', bytes.length, async () => bytes);
    if (prepared.kind !== 'ready') throw new Error(prepared.error);
    const [profile] = prepared.workbook.preflight.sheetProfiles;
    expect(profile!.xmlUncompressedBytes).toBeGreaterThan(500_000);
    expect([profile!.isBloated, profile!.classification, prepared.workbook.excludedSheets]).toEqual([false, 'asset_register', []]);
  }, 60_000);
});
