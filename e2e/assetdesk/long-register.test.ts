// A register of 2,400 assets in Chromium against the test host: the asset list, the
// Depreciation page and the Historical Import's staging table draw only the lines near
// the view, yet every line is reached by scrolling, by the search and by the keyboard,
// and printing puts every line on paper.
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { startTesthost, type Testhost } from '../lib/testhost';
import { acceptedConfig, computer, writeRegister } from './fixtures';

const COUNT = 2400;
const code = (i: number) => `C${String(i).padStart(5, '0')}`;
// Two classes, so the Depreciation page has two subtotals between its asset lines.
const ASSETS = Array.from({ length: COUNT }, (_, i) =>
  computer(code(i), i % 2 === 0 ? { cost: 12000 + i } : { assetClass: 'Furniture & fittings', cost: 5000 + i, usefulLife: 6, taxTreatment: undefined, taxPeriod: undefined }),
);

let browser: Browser;
let host: Testhost;
let page: Page;

beforeAll(async () => {
  browser = await launchChromium();
  host = await startTesthost('assetdesk');
  acceptedConfig(host.dataDir);
  writeRegister(host.dataDir, 'long', 'Long Register', ASSETS);
  page = await browser.context.newPage();
  await page.setViewportSize({ width: 1400, height: 900 });
  await page.goto(host.url + '/');
  await page.getByRole('button', { name: 'Long Register', exact: true }).click();
  await page.getByTestId('header-company').waitFor();
});
afterAll(async () => {
  await page?.close();
  await browser?.close();
  await host?.stop();
});

const drawnRows = (table: string) => page.locator(`[data-testid="${table}"] tbody tr[data-row]`).count();
const scrollMain = (to: 'top' | 'bottom') =>
  page.evaluate((to) => {
    const main = document.querySelector('main')!;
    main.scrollTop = to === 'top' ? 0 : main.scrollHeight;
  }, to);

// Scrolls the page to its end until `text` is drawn: lines measured taller than first
// guessed lengthen the page as they come into view, as they do under a user's wheel.
async function scrollToEndUntil(table: string, text: string): Promise<void> {
  const line = page.getByTestId(table).getByText(text, { exact: true });
  await expect
    .poll(async () => {
      await scrollMain('bottom');
      return line.isVisible();
    })
    .toBe(true);
}

// The rows drawn while the page is printed, once at least `least` are.
async function printedRows(table: string, least: number): Promise<number> {
  await page.emulateMedia({ media: 'print' });
  try {
    await expect.poll(() => drawnRows(table)).toBeGreaterThanOrEqual(least);
    return await drawnRows(table);
  } finally {
    await page.emulateMedia({ media: 'screen' });
  }
}

describe('the asset list of a long register', () => {
  it('draws the lines in view, reaches the last by scrolling and the search, and prints them all', async () => {
    await page.getByRole('button', { name: 'Assets', exact: true }).click();
    await page.getByTestId('asset-count').getByText(`${COUNT} active assets`).waitFor();
    const table = page.getByTestId('asset-table');
    await table.getByText(code(0), { exact: true }).waitFor();
    expect(await drawnRows('asset-table')).toBeLessThan(120);

    await scrollToEndUntil('asset-table', code(COUNT - 1));
    expect(await drawnRows('asset-table')).toBeLessThan(120);
    // The line's own actions answer where it is drawn.
    await page.getByRole('button', { name: `QR ${code(COUNT - 1)}` }).click();
    await page.getByRole('dialog').getByText(code(COUNT - 1)).first().waitFor();
    await page.keyboard.press('Escape');
    await page.getByRole('dialog').waitFor({ state: 'detached' });
    await scrollMain('top');

    await page.getByLabel('Search assets').fill(code(1777));
    await page.getByText(`Showing 1 of ${COUNT} asset(s)`).waitFor();
    expect(await drawnRows('asset-table')).toBe(1);
    await table.getByText(code(1777), { exact: true }).waitFor();
    await page.getByLabel('Search assets').fill('');
    await table.getByText(code(0), { exact: true }).waitFor();

    // Every line on paper, in the register's order.
    expect(await printedRows('asset-table', COUNT)).toBe(COUNT);
    await expect.poll(() => drawnRows('asset-table')).toBeLessThan(120);
  });

  it('walks by Tab from line to line past the lines drawn at first, keeping the focused line in view', async () => {
    await scrollMain('top');
    await page.getByRole('button', { name: `Edit ${code(0)}` }).focus();
    // Edit, Dispose and QR on each line: 80 lines down.
    for (let i = 0; i < 3 * 80; i++) await page.keyboard.press('Tab');
    const focused = await page.evaluate(() => document.activeElement?.getAttribute('aria-label'));
    expect(focused).toBe(`Edit ${code(80)}`);
    const inView = await page.evaluate(() => {
      const box = document.activeElement!.getBoundingClientRect();
      const main = document.querySelector('main')!.getBoundingClientRect();
      return box.top >= main.top && box.bottom <= main.bottom;
    });
    expect(inView).toBe(true);
    // Back up with Shift+Tab across a line.
    for (let i = 0; i < 3; i++) await page.keyboard.press('Shift+Tab');
    expect(await page.evaluate(() => document.activeElement?.getAttribute('aria-label'))).toBe(`Edit ${code(79)}`);
  });

  it('counts every press when the keys come faster than the lines are drawn', async () => {
    await scrollMain('top');
    await page.getByRole('button', { name: `Edit ${code(0)}` }).focus();
    // The presses sent at once, as a held key or a busy machine delivers them: several
    // arrive while the next line is still to be drawn.
    const cdp = await page.context().newCDPSession(page);
    const presses = (count: number, shift: boolean) =>
      Promise.all(
        Array.from({ length: count }, () =>
          (['rawKeyDown', 'keyUp'] as const).map((type) =>
            cdp.send('Input.dispatchKeyEvent', { type, key: 'Tab', code: 'Tab', windowsVirtualKeyCode: 9, modifiers: shift ? 8 : 0 }),
          ),
        ).flat(),
      );
    try {
      await presses(3 * 40 + 1, false);
      await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('aria-label'))).toBe(`Dispose ${code(40)}`);
      await presses(3 * 20, true);
      await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('aria-label'))).toBe(`Dispose ${code(20)}`);
    } finally {
      await cdp.detach();
    }
  });
});

describe('the Depreciation page of a long register', () => {
  it('draws the lines in view, reaches the grand total by scrolling, and prints every line with the same figures', async () => {
    await page.getByRole('button', { name: 'Depreciation', exact: true }).click();
    const table = page.getByTestId('depreciation-table');
    await table.getByText(code(0), { exact: true }).waitFor();
    expect(await drawnRows('depreciation-table')).toBeLessThan(120);
    await scrollToEndUntil('depreciation-table', 'Grand total');
    const total = table.locator('tr', { hasText: 'Grand total' });
    const onScreen = await total.innerText();
    expect(await drawnRows('depreciation-table')).toBeLessThan(120);

    // Every asset, both subtotals and the grand total on paper, and the same total line.
    expect(await printedRows('depreciation-table', COUNT)).toBe(COUNT + 3);
    await page.emulateMedia({ media: 'print' });
    try {
      await table.getByText('Computer total').waitFor();
      await table.getByText('Furniture & fittings total').waitFor();
      expect(await total.innerText()).toBe(onScreen);
    } finally {
      await page.emulateMedia({ media: 'screen' });
    }
  });
});

describe('the Historical Import of a long file', () => {
  it('stages every row, draws those in view, keeps an opened issue list open across a scroll, and prints every row', async () => {
    const rows = 2000;
    const file = join(host.dataDir, 'long-register.csv');
    const lines = ['Asset Code,Description,Category,Purchase Date,Cost,Useful Life'];
    // Every row is sound but the last, whose cost cannot be read.
    for (let i = 0; i < rows; i++) lines.push(`N${String(i).padStart(5, '0')},Desk ${i},Furniture & fittings,2024-05-01,${i === rows - 1 ? 'lots' : 4500 + i},6`);
    writeFileSync(file, lines.join('\n'));
    await page.getByRole('button', { name: 'Import', exact: true }).click();
    await page.getByTestId('import-file').setInputFiles(file);
    await page.getByText(`${rows} rows parsed`).waitFor();
    await page.getByTestId('staging-table').getByText('N00000', { exact: true }).waitFor();
    expect(await drawnRows('staging-table')).toBeLessThan(120);

    await scrollToEndUntil('staging-table', `N${String(rows - 1).padStart(5, '0')}`);
    const last = page.locator(`[data-testid="staging-table"] tr[data-row="${rows - 1}"]`);
    await last.getByRole('button', { name: '1 error' }).click();
    await last.getByRole('listitem').first().waitFor();
    // With the focus elsewhere the row is no longer kept drawn once out of view.
    await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
    await scrollMain('top');
    await expect.poll(() => last.count()).toBe(0);
    await scrollToEndUntil('staging-table', `N${String(rows - 1).padStart(5, '0')}`);
    await last.getByRole('listitem').first().waitFor();
    expect(await last.getByRole('button', { name: '1 error' }).getAttribute('aria-expanded')).toBe('true');

    expect(await printedRows('staging-table', rows)).toBe(rows);
  });
});
