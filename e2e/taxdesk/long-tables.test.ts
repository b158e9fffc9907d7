// taxdesk's long difference table in Chromium against the test host: a workbook with
// many temporary differences draws only the rows near the view on the Current Tax page,
// yet Tab walks from each row's last control to the next row's first, drawn or not, to
// the end of the table, Shift+Tab walks back, and printing draws every row.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { createDemoWorkbook } from '../../apps/taxdesk/web/src/model/demo';
import { launchChromium, type Browser } from '../lib/chromium';
import { startTesthost, type Testhost } from '../lib/testhost';
import { patience } from '../lib/patience';
import { step } from '../lib/focusStep';

const ROWS = 30;
const COMPANY = 'Long Table Farms (Pty) Ltd';

let host: Testhost;
let browser: Browser;
beforeAll(async () => {
  [host, browser] = await Promise.all([startTesthost('taxdesk'), launchChromium()]);
  const workbook = {
    ...createDemoWorkbook(),
    companyName: COMPANY,
    setupComplete: true,
  };
  // Manual rows with amounts: none is a suggested row hidden behind the toggle.
  workbook.currentTax = {
    ...workbook.currentTax,
    temporaryDifferences: Array.from({ length: ROWS }, (_, i) => ({ id: `t-${i}`, description: `Timing item ${i}`, amount: 1000 + i, group: 'Temporary', deferredLinkKey: '__none__' })),
  };
  const reply = await host.invoke('save_tax_workbook', { request: { id: null, workbook } });
  if (!reply.ok) throw new Error(JSON.stringify(reply.error));
}, patience(60_000));
afterAll(async () => {
  await browser?.close();
  await host?.stop();
});

// The data-row of the row each focused control sits in, recorded in the page.
async function recordFocus(page: Page): Promise<void> {
  await page.evaluate(() => {
    (window as any).focusedRows = [];
    document.addEventListener('focusin', (e) => {
      const row = (e.target as HTMLElement).closest?.('[data-row]') as HTMLElement | null;
      (window as any).focusedRows.push(row ? Number(row.dataset.row) : null);
    });
  });
}
const focusedRows = (page: Page) => page.evaluate(() => (window as any).focusedRows.splice(0) as Array<number | null>);
const activeLabel = (page: Page) => page.evaluate(() => document.activeElement?.getAttribute('aria-label') ?? document.activeElement?.textContent ?? null);

describe('the current tax page with many temporary differences', () => {
  let page: Page;
  afterAll(async () => {
    await page?.close();
  });

  it('draws a window of the rows, and Tab walks every row in order to the end of the table and back', async () => {
    page = await browser.context.newPage();
    await page.setViewportSize({ width: 1280, height: 600 });
    await page.addInitScript(() => window.localStorage.setItem('tolvar-taxdesk.disclaimerAccepted.v1', 'true'));
    await page.goto(host.url);
    await page.getByRole('button', { name: `Open ${COMPANY}` }).click();
    const table = page.getByRole('region', { name: 'Temporary differences' });
    const rows = table.locator('tbody[data-row]');
    await rows.first().waitFor();
    const drawn = await rows.count();
    expect(drawn).toBeGreaterThan(3);
    expect(drawn).toBeLessThan(ROWS / 2);

    // From the first row's Item to the last row's Remove: six stops a row (item, the
    // manual description, Act reference, treatment, amount, remove).
    await table.getByRole('combobox', { name: 'Item' }).first().focus();
    await recordFocus(page);
    for (let i = 1; i < ROWS * 6; i++) await step(page, 'Tab');
    const reached = await focusedRows(page);
    expect(reached).toEqual(Array.from({ length: ROWS * 6 - 1 }, (_, i) => Math.floor((i + 1) / 6)));
    expect(await activeLabel(page)).toBe('Remove row');
    expect(await page.evaluate(() => (document.activeElement?.closest('[data-row]') as HTMLElement | null)?.dataset.row)).toBe(String(ROWS - 1));
    // Tab past the last row leaves the table for its Add button.
    await step(page, 'Tab');
    expect(await activeLabel(page)).toBe('+ Add temporary difference');
    await focusedRows(page);
    // Shift+Tab from a row's first control reaches the previous row's last.
    await step(page, 'Shift+Tab');
    for (let i = 0; i < 6; i++) await step(page, 'Shift+Tab');
    expect(await focusedRows(page)).toEqual([ROWS - 1, ROWS - 1, ROWS - 1, ROWS - 1, ROWS - 1, ROWS - 1, ROWS - 2]);
    expect(await activeLabel(page)).toBe('Remove row');
    // Still a window of rows, wherever the walk went.
    expect(await rows.count()).toBeLessThan(ROWS / 2);
  }, patience(180_000));

  it('draws every row for printing, and the window again afterwards', async () => {
    const rows = page.getByRole('region', { name: 'Temporary differences' }).locator('tbody[data-row]');
    // A window of rows again afterwards: printing may leave the page scrolled a little, so
    // the window may hold up to one overscan (8 rows) more than before, never all rows.
    const before = await rows.count();
    expect(before).toBeLessThan(ROWS / 2);
    const windowAgain = Math.min(before + 8, ROWS - 1);
    const duringPrint = await page.evaluate(() => {
      window.dispatchEvent(new Event('beforeprint'));
      return document.querySelectorAll('[aria-label="Temporary differences"] tbody[data-row]').length;
    });
    expect(duringPrint).toBe(ROWS);
    const settled = { timeout: patience(15_000) };
    await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    await expect.poll(() => rows.count(), settled).toBeLessThanOrEqual(windowAgain);
    await page.emulateMedia({ media: 'print' });
    await expect.poll(() => rows.count(), settled).toBe(ROWS);
    // Each printed row shows what its controls held: the description and the amount.
    const printed = await rows.allInnerTexts();
    expect(printed.map((text) => [/Timing item \d+/.exec(text)?.[0], /\d[\d\u00a0]*,\d\d/.exec(text)?.[0]])).toEqual(
      Array.from({ length: ROWS }, (_, i) => [`Timing item ${i}`, `1\u00a0${String(i).padStart(3, '0')},00`]),
    );
    await page.emulateMedia({ media: null });
    await expect.poll(() => rows.count(), settled).toBeLessThanOrEqual(windowAgain);
  });
});
