// A year as a new bookkeeper works it, in Chromium against the test host: six returns of
// a two-monthly year uploaded row by row (one printed amount first, box after), books
// typed for one period only with a R 515,00 difference. The overview and the annual paper
// both say the year is not complete and show the known difference; at the default
// 1200 × 800 window the period table needs no sideways scrolling and every row button is
// whole; a hovered button keeps its label. Screenshots at 1200 × 800 and 1600 × 1000 of
// the overview, a monthly period, the annual paper and the SARS Account page are kept
// when VATDESK_SHOTS names a folder.
import { writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { balancedReturn, returnPdf, type DeclaredReturn } from '../../apps/vatdesk/web/src/vat201/testing/vat201Pdf';
import { freshDir } from '../lib/paths';
import { browserSession } from '../lib/session';
import { openVatdesk, setUpClient } from '../lib/vatdesk';
import { patience } from '../lib/patience';

const CODES = ['202504', '202506', '202508', '202510', '202512', '202602'];
const SIZES = [
  { width: 1200, height: 800 },
  { width: 1600, height: 1000 },
];

const session = browserSession('vatdesk');

async function shoot(page: Page, name: string, fullPage = false) {
  if (process.env.VATDESK_SHOTS) await page.screenshot({ path: join(process.env.VATDESK_SHOTS, `${name}.png`), fullPage });
}

async function returnFile(code: string): Promise<string> {
  const declared: DeclaredReturn = balancedReturn(code);
  // The June return prints its amounts first and the box after, as some returns do.
  if (code === '202506') declared.boxes = declared.boxes.map((box) => ({ ...box, layout: 'amount-box-r' }));
  const file = join(freshDir('vatdesk-year'), `vat201-${code}.pdf`);
  writeFileSync(file, await returnPdf(declared));
  return file;
}

const row = (page: Page, code: string) => page.locator(`tr[data-period="${code}"]`);
const plain = (text: string | null) => (text ?? '').replace(/[\u00a0\u202f]/g, ' ');

describe('a new bookkeeper works a year', () => {
  it('six returns, books for one period: nothing says the year is complete, and the known difference shows', async () => {
    const { page } = await openVatdesk(session.browser, session.host);
    await page.setViewportSize(SIZES[0]!);
    await setUpClient(page, { name: 'Karoo Fresh Produce (Pty) Ltd', vatNumber: '4123456789', month: 'February', year: 2026, cycle: 'Every two months' });

    for (const code of CODES) {
      const chooser = page.waitForEvent('filechooser');
      await row(page, code).getByRole('button', { name: 'Upload VAT201' }).click();
      await (await chooser).setFiles(await returnFile(code));
      const panel = page.getByRole('region', { name: 'Review before importing' });
      await panel.getByRole('button', { name: `Import VAT201 for ${code}` }).click({ timeout: patience(60_000) });
      await page.getByTestId('monthly-reconciliation-page').waitFor();
      await page.getByRole('button', { name: '← Back to Vatdesk overview' }).click();
      await expect.poll(() => row(page, code).locator('.vat-badge[data-kind="import-outcome"]').textContent()).toBe('Imported successfully');
    }

    // The amount-first return landed in its boxes.
    await row(page, '202506').getByRole('button', { name: 'Open monthly working paper' }).click();
    const monthly = page.getByTestId('monthly-reconciliation-page');
    const box = (code: string) => monthly.locator(`[data-box="${code}"] .vat-values-amount`);
    expect(plain(await box('19').textContent())).toBe('6 000,00');
    expect(plain(await box('1').textContent())).toBe('100 000,00');
    expect(plain(await box('20').textContent())).toBe('9 000,00');
    // Each amount stands apart from its label, at the right of its line.
    const gap = await monthly.locator('[data-box="13"]').evaluate((line) => {
      const [label, amount] = [...line.children].map((child) => child.getBoundingClientRect());
      return amount!.left - label!.right;
    });
    expect(gap).toBeGreaterThan(8);
    for (const size of SIZES) {
      await page.setViewportSize(size);
      await monthly.getByRole('region', { name: 'VAT201 values' }).scrollIntoViewIfNeeded();
      await shoot(page, `year-monthly-values-${size.width}x${size.height}`);
    }
    await page.setViewportSize(SIZES[0]!);
    await page.getByRole('button', { name: '← Back to Vatdesk overview' }).click();

    // Books for April only: output 15 000,00 and input 6 515,00, so net 8 485,00 against Box 20 of 9 000,00.
    await row(page, '202504').getByRole('button', { name: 'Open monthly working paper' }).click();
    await monthly.getByLabel('Output VAT per books').fill('15 000,00');
    await monthly.getByLabel('Input VAT per books').fill('6 515,00');
    await monthly.getByLabel('Input VAT per books').press('Tab');
    await expect.poll(async () => plain(await monthly.getByTestId('books-net').textContent())).toBe('R 8 485,00');
    for (const size of SIZES) {
      await page.setViewportSize(size);
      await shoot(page, `year-monthly-${size.width}x${size.height}`);
    }
    await page.setViewportSize(SIZES[0]!);
    await page.getByRole('button', { name: '← Back to Vatdesk overview' }).click();

    const tile = page.locator('.vat-count', { hasText: 'Unexplained balance' });
    const [value, hint] = (await tile.locator('dd').allTextContents()).map(plain);
    expect(value).toBe('515,00');
    expect(hint).toBe('Known periods only · 5 periods not yet worked');
    expect(await tile.locator('dd').first().getAttribute('class')).toContain('vat-text-warn');
    const pill = page.locator('section[aria-labelledby="annual-card-title"] .vat-badge').first();
    expect(await pill.textContent()).not.toBe('Complete');

    // The default window: no sideways scrolling, every row button whole.
    const fit = await page.evaluate(() => {
      const frame = document.querySelector('.vat-table-scroll') as HTMLElement;
      const buttons = [...document.querySelectorAll('.vat-periods .vat-row-actions button')] as HTMLElement[];
      return {
        page: document.documentElement.scrollWidth - document.documentElement.clientWidth,
        table: frame.scrollWidth - frame.clientWidth,
        cut: buttons.filter((b) => b.scrollWidth > b.clientWidth + 1).map((b) => b.textContent),
      };
    });
    expect(fit).toEqual({ page: 0, table: 0, cut: [] });

    // A hovered button keeps its label, now light on the dark tray.
    const annualButton = page.getByRole('button', { name: 'Open annual reconciliation' });
    await annualButton.hover();
    await expect
      .poll(() => annualButton.locator('.vat-action__label').evaluate((label) => [getComputedStyle(label).opacity, getComputedStyle(label).color]))
      .toEqual(['1', 'rgb(255, 255, 255)']);
    await page.mouse.move(0, 0);

    await expect.poll(() => annualButton.locator('.vat-action__tray').evaluate((tray) => tray.getBoundingClientRect().width)).toBeLessThan(40);
    for (const size of SIZES) {
      await page.setViewportSize(size);
      await shoot(page, `year-overview-${size.width}x${size.height}`);
      await shoot(page, `year-overview-full-${size.width}x${size.height}`, true);
    }
    await page.setViewportSize(SIZES[0]!);

    await annualButton.click();
    const annual = page.getByRole('main', { name: 'Annual reconciliation' });
    await annual.waitFor();
    const status = annual.getByLabel('Current annual status');
    expect(await status.textContent()).not.toContain('Nothing else is needed');
    expect(await annual.locator('.vat-card__title-row .vat-badge').textContent()).not.toBe('Complete');
    for (const size of SIZES) {
      await page.setViewportSize(size);
      await shoot(page, `year-annual-${size.width}x${size.height}`);
      await status.scrollIntoViewIfNeeded();
      await shoot(page, `year-annual-status-${size.width}x${size.height}`);
    }
    await page.setViewportSize(SIZES[0]!);
    await annual.getByRole('button', { name: '← Back to Vatdesk overview' }).click();

    await page.getByRole('button', { name: 'Open SARS Account' }).click();
    await page.getByRole('heading', { name: 'SARS Account', level: 2 }).first().waitFor();
    for (const size of SIZES) {
      await page.setViewportSize(size);
      await shoot(page, `year-sars-${size.width}x${size.height}`);
    }
    await page.close();
  }, patience(240_000));
});
