// The issue review dialog in Chromium against the test host, worked with the keyboard
// alone: over a scanned messy register a cost column is changed through the column
// picker and rows without a purchase date are brought in with depreciation paused; on
// the page an item is opened from its card, Escape closes the dialog, and the saved
// clean workbook records the decision.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Locator, Page } from 'playwright-core';
import * as XLSX from 'xlsx';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { bundleProbe } from './probeBundle';
import { startTesthost, type Testhost } from '../lib/testhost';
import { readImportWorkbook } from '../../apps/assetdesk/web/src/import/readImportFile';
import { confirmTakeOnDate, continueToTakeOnDate, openSmartImport, press, shoot, SMART_FIXTURES, uploadWorkbook } from './smartImportSteps';
import { patience } from '../lib/patience';

let browser: Browser;
let host: Testhost | undefined;
let page: Page | undefined;

let probe: string;

beforeAll(async () => {
  probe = await bundleProbe('probe/issueDialogProbe.tsx');
  browser = await launchChromium();
}, patience(120_000));
afterAll(async () => {
  await browser?.close();
});
afterEach(async () => {
  await page?.close();
  await host?.stop();
  page = undefined;
  host = undefined;
});

const shot = (p: Page, name: string) => shoot(p, host!.dataDir, name);

/** Presses Tab until the focused control's text or label is `name`. */
async function tabTo(p: Page, name: string | RegExp, limit = 150): Promise<void> {
  for (let i = 0; i < limit; i += 1) {
    await p.keyboard.press('Tab');
    const focused = await p.evaluate(() => {
      const element = document.activeElement as HTMLElement | null;
      return element ? (element.getAttribute('aria-label') ?? element.textContent ?? '').trim() : '';
    });
    if (typeof name === 'string' ? focused === name : name.test(focused)) return;
  }
  throw new Error(`Tab never reached ${String(name)}`);
}

/** A register open, then Import, then Smart Import; the messy workbook uploaded and scanned on Tolvar's suggestions. */
async function scannedReview(): Promise<{ p: Page; review: Locator }> {
  const { page: p } = await openSmartImport(browser, (started) => ({ host, page } = started));
  await uploadWorkbook(p, 'messy.xlsx', readFileSync(join(SMART_FIXTURES, 'messy-multi-class.xlsx')));
  const wizard = await continueToTakeOnDate(p);
  await confirmTakeOnDate(p);
  await press(wizard.getByRole('button', { name: 'Continue to mapping review' }));
  await press(p.getByTestId('smart-import-mapping').getByRole('button', { name: 'Confirm columns and scan' }));
  const review = p.getByTestId('smart-import-review');
  await review.getByRole('heading', { name: 'Tolvar did the first pass' }).waitFor();
  return { p, review };
}

/** The scanned workbook's review items in assetdesk's page, each with a button that opens its dialog. */
async function probedItems(workbook: string): Promise<Page> {
  host = await startTesthost('assetdesk');
  const p = await browser.context.newPage();
  page = p;
  await p.setViewportSize({ width: 1400, height: 1000 });
  await p.goto(host.url + '/');
  await p.getByRole('heading', { name: 'ASSETDESK — TERMS OF USE' }).waitFor();
  await p.evaluate(probe);
  await p.evaluate(async (bytes) => {
    document.body.replaceChildren();
    const root = document.createElement('main');
    root.className = 'p-4';
    document.body.append(root);
    await (globalThis as any).assetdeskIssueProbe.mount(root, bytes, 'messy.xlsx');
  }, [...readFileSync(join(SMART_FIXTURES, workbook))]);
  await p.getByTestId('issue-probe').waitFor();
  return p;
}

const decisions = (p: Page) => p.evaluate(() => (globalThis as any).reviewState.decisions);

const card = (review: Locator, title: string) => review.getByRole('article', { name: title });

describe('Smart Import issue review dialog', () => {
  it('changes a cost column, brings in undated rows paused and closes on Escape, by keyboard', async () => {
    const p = await probedItems('messy-multi-class.xlsx');
    const dialog = p.getByRole('dialog', { name: 'Smart Import issue review' });
    const notice = p.getByTestId('review-notice');

    await press(p.getByRole('button', { name: 'Open Vehicles - Cost column is ambiguous' }));
    await dialog.waitFor();
    expect(await p.evaluate(() => document.activeElement?.textContent)).toBe('Close');
    await dialog.getByRole('heading', { name: 'Fix cost mapping for Vehicles' }).waitFor();
    const facts = dialog.getByRole('complementary', { name: 'About this item' });
    await facts.getByText('high — High priority').waitFor();
    await facts.getByText(/^What to do: Choose the master-register cost column/).waitFor();
    await shot(p, 'issue-dialog-cost.png');
    await tabTo(p, 'Change mapping');
    await p.keyboard.press('Enter');
    await dialog.getByTestId('column-picker').waitFor();
    await tabTo(p, /^Column \d+ \([A-Z]+\) /);
    const first = await dialog.locator('input[type=radio]:checked').getAttribute('aria-label');
    await p.keyboard.press('ArrowDown');
    const checked = await dialog.locator('input[type=radio]:checked').getAttribute('aria-label');
    expect(checked).not.toBe(first);
    const column = /^Column (\d+) \(([A-Z]+)\)/.exec(checked!)!;
    await shot(p, 'issue-dialog-picker.png');
    await tabTo(p, `Use Column ${column[1]} (${column[2]}) as Cost for Vehicles`);
    await p.keyboard.press('Enter');
    await dialog.waitFor({ state: 'detached' });
    expect(await notice.textContent()).toMatch(new RegExp(`^Column ${column[1]} \\(${column[2]}\\) is now used as Cost for Vehicles\\. Tolvar rechecked \\d+ rows?\\.$`));
    expect((await decisions(p)).mappingOverrides).toEqual([{ sheetName: 'Vehicles', field: 'cost', columnIndex: Number(column[1]) - 1 }]);

    // Escape closes without a decision; focus goes back to the button that opened the dialog.
    const opener = p.getByRole('button', { name: 'Open Vehicles - Missing purchase dates' });
    await press(opener);
    await dialog.getByRole('heading', { name: 'Vehicles - Missing purchase dates' }).waitFor();
    await shot(p, 'issue-dialog-dates.png');
    await p.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    expect(await p.evaluate(() => document.activeElement?.textContent)).toBe('Open Vehicles - Missing purchase dates');
    expect((await decisions(p)).missingDateDecisions).toEqual([]);
    await p.keyboard.press('Enter');
    await dialog.waitFor();
    await tabTo(p, 'Include without purchase dates — pause depreciation and flag Register Health');
    await p.keyboard.press('Enter');
    await dialog.waitFor({ state: 'detached' });
    expect(await notice.textContent()).toBe('Accepted — assets will import with depreciation paused and a red Register Health warning.');
    const taken = await decisions(p);
    expect(taken.missingDateDecisions.length).toBeGreaterThan(0);
    expect(taken.acknowledgements.map((entry: { decision: string }) => entry.decision))
      .toContain('Included without purchase dates — depreciation paused and Register Health flagged');
    await shot(p, 'issue-dialog-after.png');
  });

  it('opens an item from its card on the page, brings in undated rows paused, and the saved workbook records the decision', async () => {
    const { p, review } = await scannedReview();
    const dialog = p.getByRole('dialog', { name: 'Smart Import issue review' });

    // Rows without a purchase date: included with depreciation paused from the dialog.
    const datesCard = card(review, 'Vehicles - Missing purchase dates');
    await datesCard.getByRole('button', { name: 'Review rows' }).focus();
    await p.keyboard.press('Enter');
    await dialog.waitFor();
    await dialog.getByRole('heading', { name: 'Vehicles - Missing purchase dates' }).waitFor();
    expect(await p.evaluate(() => document.activeElement?.textContent)).toBe('Close');
    await shot(p, 'issue-dialog-page-dates.png');
    // Escape closes without a decision; focus goes back to the card's button.
    await p.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    expect(await p.evaluate(() => document.activeElement?.textContent)).toBe('Review rows');
    await p.keyboard.press('Enter');
    await dialog.waitFor();
    await tabTo(p, 'Include without purchase dates — pause depreciation and flag Register Health');
    await p.keyboard.press('Enter');
    await dialog.waitFor({ state: 'detached' });
    await expect.poll(() => review.getByTestId('review-notice').textContent())
      .toBe('Accepted — assets will import with depreciation paused and a red Register Health warning.');
    await shot(p, 'issue-dialog-page-after.png');

    // The clean workbook carries the decision, and the normal import reads those rows paused.
    const target = join(host!.dataDir, 'exports', 'clean.xlsx');
    await host!.queueDialogAnswers([target]);
    await press(review.getByRole('button', { name: 'Download Clean Tolvar Import Template' }));
    await p.getByTestId('smart-import-saved').waitFor();
    const read = readImportWorkbook(new Uint8Array(readFileSync(target)), [], null, 'strict');
    expect(read.rows.filter((row) => row.errors.length > 0)).toEqual([]);
    // The decision is on "Detail — Decisions", which is what makes the import honour the rows' codes.
    const decisionsSheet = XLSX.read(readFileSync(target)).Sheets['Detail — Decisions']!;
    const actions = XLSX.utils.sheet_to_json<unknown[]>(decisionsSheet, { header: 1, defval: null }).map((row) => String(row[4] ?? ''));
    expect(actions).toContain('Included without purchase dates — depreciation paused and Register Health flagged');
  });
});
