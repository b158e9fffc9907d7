// The Smart Import review screen inside assetdesk's page in Chromium against the test
// host, worked with the keyboard alone: a sheet excluded and included again, a filter,
// the Reviewed tick, and a disposal pair confirmed in the pair review dialog.
import { mkdirSync, readFileSync } from 'node:fs';
import * as XLSX from 'xlsx';
import { join, resolve } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { bundleProbe } from './probeBundle';
import { startTesthost, type Testhost } from '../lib/testhost';
import { patience } from '../lib/patience';

let browser: Browser;
let host: Testhost | undefined;
let page: Page | undefined;
let probe: string;

beforeAll(async () => {
  probe = await bundleProbe('probe/reviewProbe.tsx');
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

const shots = process.env.ASSETDESK_SHOTS ?? join(process.env.TMPDIR ?? '/tmp', 'assetdesk-review-shots');

async function open(bytes?: number[]): Promise<Page> {
  host = await startTesthost('assetdesk');
  page = await browser.context.newPage();
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.goto(host.url + '/');
  await page.getByRole('heading', { name: 'ASSETDESK — TERMS OF USE' }).waitFor();
  await page.evaluate(probe);
  await page.evaluate(async (scanned) => {
    document.body.replaceChildren();
    const root = document.createElement('main');
    root.className = 'p-4';
    document.body.append(root);
    const probeApi = (globalThis as any).assetdeskReviewProbe;
    if (scanned) await probeApi.mountScanned(root, scanned, 'messy.xlsx');
    else probeApi.mount(root);
  }, bytes ?? null);
  await page.getByTestId('smart-import-review').waitFor();
  return page;
}

/** Presses Tab until the focused control's text or label is `name`. */
async function tabTo(p: Page, name: string | RegExp, limit = 120): Promise<void> {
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

const rowIds = (p: Page) => p.$$eval('[data-testid="review-row-table"] tbody tr', (rows) => rows.map((row) => row.getAttribute('data-row-id')));

describe('Smart Import review screen', () => {
  it('excludes and includes a sheet, filters and ticks rows, and confirms a pair, by keyboard', async () => {
    const p = await open();
    mkdirSync(shots, { recursive: true });
    await p.screenshot({ path: join(shots, 'review-top.png'), fullPage: true });

    await tabTo(p, 'All Rows (8)');
    await p.keyboard.press('Enter');
    expect(await rowIds(p)).toHaveLength(8);

    await p.getByLabel('User action for Computers').focus();
    await p.keyboard.press('ArrowDown');
    await expect.poll(() => p.getByRole('button', { name: /^All Rows/ }).textContent()).toBe('All Rows (5)');
    await p.keyboard.press('ArrowUp');
    await expect.poll(() => rowIds(p)).toEqual(['Computers_2', 'Computers_3', 'Computers_4', 'Vehicles_2', 'Vehicles_3', 'Vehicles_4', 'Vehicles_5', 'Office_2']);

    // The Reviewed tick: on a ready row it clears with Space; the negative side of a pair cannot take it.
    await tabTo(p, 'Reviewed: Computers row 2');
    await p.keyboard.press('Space');
    expect(await p.getByLabel('Reviewed: Computers row 2').isChecked()).toBe(false);
    expect(await p.getByLabel('Reviewed: Vehicles row 3').isDisabled()).toBe(true);

    await p.getByRole('button', { name: 'Review disposal-pair treatment' }).focus();
    await p.keyboard.press('Enter');
    const dialog = p.getByRole('dialog', { name: 'Smart Import issue review' });
    await dialog.waitFor();
    expect(await p.evaluate(() => document.activeElement?.textContent)).toBe('Close');
    await p.screenshot({ path: join(shots, 'pair-review.png') });
    await tabTo(p, 'Confirm Disposal');
    await p.keyboard.press('Enter');
    await expect.poll(() => dialog.getByText('Remaining to review').locator('..').textContent()).toBe('Remaining to review0');
    await tabTo(p, 'All pairs');
    await p.keyboard.press('Enter');
    await expect.poll(() => dialog.getByTestId('pair-disposal_pair_1').textContent()).toContain('Confirmed disposal');
    await p.screenshot({ path: join(shots, 'pair-confirmed.png') });
    await p.keyboard.press('Escape');
    await dialog.waitFor({ state: 'detached' });
    expect(await p.evaluate(() => document.activeElement?.textContent)).toBe('Review disposal-pair treatment');
    expect(await p.getByTestId('review-notice').textContent()).toBe('Possible disposals: pair marked as confirmed disposal.');
    await p.screenshot({ path: join(shots, 'review-after.png'), fullPage: true });
  });

  it('picks another column for a field in the column picker, by keyboard', async () => {
    const p = await open();
    await p.getByRole('button', { name: 'Change mapping' }).focus();
    await p.keyboard.press('Enter');
    const dialog = p.getByRole('dialog', { name: 'Fix cost mapping for Computers' });
    await dialog.waitFor();
    // The recommended column is chosen first; the arrow keys move the choice along the radio group.
    await tabTo(p, 'Column 2 (B) Cost');
    expect(await p.getByLabel('Column 2 (B) Cost').isChecked()).toBe(true);
    await p.keyboard.press('ArrowDown');
    const checked = await dialog.locator('input[type=radio]:checked').getAttribute('aria-label');
    expect(checked).not.toBe('Column 2 (B) Cost');
    const column = Number(/^Column (\d+)/.exec(checked!)![1]) - 1;
    await p.screenshot({ path: join(shots, 'column-picker.png') });
    await tabTo(p, /^Use Column \d+ \([A-Z]+\) as Cost for Computers$/);
    await p.keyboard.press('Enter');
    await dialog.waitFor({ state: 'detached' });
    expect(await p.getByTestId('picked').textContent()).toBe(`cost ${column}`);
  });

  it('assigns a class to one scanned row and confirms three selected rows, by keyboard', async () => {
    const book = XLSX.read(readFileSync(resolve(__dirname, '../../apps/assetdesk/web/src/smartImport/fixtures/messy-class-tabs.xlsx')));
    XLSX.utils.book_append_sheet(book, XLSX.utils.aoa_to_sheet([
      ['Asset number', 'Description', 'Date purchased', 'Cost price', 'Accumulated depreciation'],
      ['A-101', 'Item 101', '2021-03-01', 12000, 4000],
      ['A-102', 'Item 102', '2021-04-01', 8000, 2000],
      ['A-103', 'Item 103', '2020-05-01', 5000, 2500],
      ['A-104', 'Item 104', '2019-06-01', 3000, 3000],
    ]), 'Sundry');
    const p = await open([...new Uint8Array(XLSX.write(book, { type: 'array', bookType: 'xlsx' }))]);
    await tabTo(p, /^Unclassified \(\d+\)$/);
    await p.keyboard.press('Enter');
    await tabTo(p, 'Class for Sundry row 2');
    await p.keyboard.type('Comp');
    await p.keyboard.press('Tab');
    await p.keyboard.press('Enter');
    await expect.poll(() => p.getByTestId('review-notice').textContent()).toBe('Row assigned to Computer and recorded in Decisions.');
    await tabTo(p, 'Clear issue focus (1)', 200);
    await p.keyboard.press('Enter');
    await tabTo(p, /^Unclassified \(\d+\)$/);
    await p.keyboard.press('Enter');
    for (const row of [3, 4, 5]) {
      await tabTo(p, `Class for Sundry row ${row}`);
      await p.keyboard.type('Furn');
    }
    await p.screenshot({ path: join(shots, 'class-choices.png'), fullPage: true });
    await p.getByRole('button', { name: 'Confirm all selected' }).focus();
    await p.keyboard.press('Enter');
    await expect.poll(() => p.getByTestId('review-notice').textContent()).toBe('3 rows assigned and recorded separately in Decisions.');
    const decisions = await p.evaluate(() => (globalThis as any).reviewDecisions.rowClassDecisions);
    expect(decisions).toEqual([
      { rowId: 'Sundry_2', assetClass: 'Computer', scope: 'row' },
      ...[3, 4, 5].map((row) => ({ rowId: `Sundry_${row}`, assetClass: 'Furniture & fittings', scope: 'bulk' })),
    ]);
    await p.screenshot({ path: join(shots, 'class-confirmed.png'), fullPage: true });
  });
});
