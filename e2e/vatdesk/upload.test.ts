// The VAT201 upload from the overview in Chromium against the test host: the review
// panel's cases, the failure dialog, and the import into a period's monthly working paper.
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { startTesthost, type Testhost } from '../lib/testhost';
import { balancedStatement, statementPdf } from '../../apps/vatdesk/web/src/statement/testing/statementPdf';
import { DEFAULT_BOXES, openVatdesk, setUpClient, sleep, textPdf, vat201Lines } from '../lib/vatdesk';
import { patience } from '../lib/patience';

/** Output 1 000, input 500, payable 500. */
const SMALL_RETURN = { '1': '6 666.67', '4': '1 000.00', '13': '1 000.00', '14': '0.00', '15': '500.00', '19': '500.00', '20': '500.00', '38': '500.00' };

let browser: Browser;
beforeAll(async () => {
  browser = await launchChromium();
});
afterAll(async () => {
  await browser?.close();
});

async function withClient<T>(body: (page: Page, host: Testhost, saves: unknown[]) => Promise<T>): Promise<T> {
  const host = await startTesthost('vatdesk');
  try {
    const { page, saves } = await openVatdesk(browser, host);
    await setUpClient(page, { name: 'Demo Farming (Pty) Ltd', vatNumber: '4123456789', month: 'February', year: 2025 });
    const result = await body(page, host, saves);
    await page.close();
    return result;
  } finally {
    await host.stop();
  }
}

async function pick(page: Page, button: ReturnType<Page['getByRole']>, file: string) {
  const chooser = page.waitForEvent('filechooser');
  await button.click();
  await (await chooser).setFiles(file);
}

const row = (page: Page, code: string) => page.locator(`tr[data-period="${code}"]`);
const status = (page: Page) => page.locator('.vat-header__status');
/** en-ZA groups thousands with a no-break space; the expectations are written with plain blanks. */
const spaced = (texts: string[]) => texts.map((text) => text.replace(/\u00a0/g, ' '));
const stored = (host: Testhost) => readFileSync(join(host.dataDir, 'vatdesk-workbook.json'), 'utf8');

describe('VAT201 upload', () => {
  it('imports a return uploaded from another row into its detected period, then the books and items reconcile it', () =>
    withClient(async (page) => {
      await pick(page, row(page, '202502').getByRole('button', { name: 'Upload VAT201' }), await textPdf(vat201Lines('202501', '4123456789', SMALL_RETURN)));
      const panel = page.getByRole('region', { name: 'Review before importing' });
      await panel.waitFor({ timeout: patience(30_000) });
      expect(await panel.getAttribute('class')).toContain('vat-upload--amber');
      await panel.getByText('This VAT201 appears to be for period 202501, but you selected period 202502. Default action imports into the detected period.').waitFor();
      expect(await status(page).textContent()).toContain('This PDF appears to be for period 202501, but you selected period 202502.');
      await panel.getByRole('button', { name: 'Import into detected period 202501' }).click();
      const monthly = page.getByTestId('monthly-reconciliation-page');
      await monthly.waitFor();
      expect(await monthly.getByText('Jan 2025 (202501)').count()).toBe(1);
      expect(await status(page).textContent()).toContain('VAT201 for 202501 imported.');

      // Books typed as the page shows amounts: 900,00 and 500,00.
      await monthly.getByLabel('Output VAT per books').fill('900,00');
      await monthly.getByLabel('Input VAT per books').fill('500,00');
      await monthly.getByLabel('Input VAT per books').press('Tab');
      await expect.poll(() => monthly.getByTestId('books-net').textContent()).toBe('R 400,00');
      const net = monthly.getByRole('row', { name: /Net VAT/ });
      expect(await net.locator('td').allTextContents()).toEqual(['R 500,00', 'R 400,00', 'R 100,00', 'R 0,00', 'R 100,00']);
      await monthly.getByLabel('Output VAT per books').fill('-100');
      await monthly.getByLabel('Output VAT per books').press('Tab');
      await monthly.getByText('Output VAT per books cannot be negative. Record a signed reversal below with a classification and reason.').waitFor();
      await monthly.getByLabel('Output VAT per books').fill('900,00');
      await monthly.getByLabel('Output VAT per books').press('Tab');

      // Two accepted items explain the output difference of 100,00.
      const section = monthly.getByRole('region', { name: 'Reconciling items' });
      await section.getByRole('button', { name: 'Add reconciling item' }).click();
      const first = section.getByRole('article', { name: 'Reconciling item 1' });
      await first.getByRole('checkbox').click();
      await monthly
        .getByText('Complete this reconciling item before acceptance: Every reconciling item needs a clear description. Every reconciling item needs a non-zero signed amount.')
        .waitFor();
      expect(await first.getByRole('checkbox').isChecked()).toBe(false);
      await first.getByLabel('Component / category').selectOption('output');
      await first.getByLabel('Signed amount').fill('60,00');
      await first.getByLabel('Description').fill('Output VAT on a December invoice posted in January');
      await first.getByRole('checkbox').check();
      await monthly.getByText('Reconciling item accepted with its current evidence.').waitFor();
      await section.getByRole('button', { name: 'Add reconciling item' }).click();
      const second = section.getByRole('article', { name: 'Reconciling item 2' });
      await second.getByLabel('Component / category').selectOption('output');
      await second.getByLabel('Type / reason').selectOption('classification');
      await second.getByLabel('Signed amount').fill('R 40,00');
      await second.getByLabel('Description').fill('Deposit classified as revenue on the return');
      await second.getByRole('checkbox').check();
      const output = monthly.getByRole('row', { name: /Output VAT/ });
      expect(spaced(await output.locator('td').allTextContents())).toEqual(['R 1 000,00', 'R 900,00', 'R 100,00', 'R 100,00', 'R 0,00']);
      expect(await net.locator('td').allTextContents()).toEqual(['R 500,00', 'R 400,00', 'R 100,00', 'R 100,00', 'R 0,00']);
      await expect
        .poll(() => monthly.locator('.vat-detail__side .vat-badge[data-kind="period-status"]').textContent())
        .toBe('Reconciled with accepted items');

      // Editing the description of an accepted item reopens it.
      await first.getByLabel('Description').fill('Output VAT on December invoices posted in January.');
      await expect.poll(() => first.getByRole('checkbox').isChecked()).toBe(false);
      await page.close();
    }));

  it('asks for a reason before replacing a return, and keeps the reason with the new source', () =>
    withClient(async (page, host) => {
      await pick(page, page.getByRole('button', { name: 'Upload VAT201 PDF' }), await textPdf(vat201Lines('202501')));
      const panel = page.getByRole('region', { name: 'Review before importing' });
      await panel.getByRole('button', { name: 'Import VAT201 for 202501' }).click();
      await page.getByTestId('monthly-reconciliation-page').waitFor();
      await page.getByRole('button', { name: '← Back to Vatdesk overview' }).click();
      await pick(page, row(page, '202501').getByRole('button', { name: 'Replace VAT201' }), await textPdf(vat201Lines('202501', '4123456789', { ...DEFAULT_BOXES, '20': '9 500.00' })));
      await panel.waitFor({ timeout: patience(30_000) });
      const replace = panel.getByRole('button', { name: 'Replace existing VAT201' });
      expect(await replace.isDisabled()).toBe(true);
      await panel.getByLabel('Replacement reason').fill('Corrected return filed');
      await replace.click();
      await page.getByTestId('monthly-reconciliation-page').waitFor();
      await expect.poll(() => stored(host), { timeout: patience(5000) }).toContain('"replacementReason": "Corrected return filed"');
    }));

  it('imports nothing when a return without its tax period and core boxes is confirmed into a row that holds a VAT201', () =>
    withClient(async (page, host, saves) => {
      await pick(page, page.getByRole('button', { name: 'Upload VAT201 PDF' }), await textPdf(vat201Lines('202501')));
      await page.getByRole('button', { name: 'Import VAT201 for 202501' }).click();
      await page.getByTestId('monthly-reconciliation-page').waitFor();
      await page.getByRole('button', { name: '← Back to Vatdesk overview' }).click();
      // The import is on disk, and no save has gone out for two seconds: the client's
      // setup and the import may go in one autosave or two.
      await expect.poll(() => stored(host), { timeout: patience(20_000) }).toContain('"sourceFileName": "return.pdf"');
      for (let sent = -1; sent !== saves.length; ) {
        sent = saves.length;
        await sleep(2000);
      }
      const before = stored(host);
      const count = saves.length;
      const bare = await textPdf(['VAT201 Declaration', 'VAT Reg No. 4123456789', 'TOTAL OUTPUT TAX see declaration', '14 2 000.00 R', '15 4 000.00 R', 'Trading name Demo Farming']);
      await pick(page, row(page, '202501').getByRole('button', { name: 'Replace VAT201' }), bare);
      const panel = page.getByRole('region', { name: 'Review before importing' });
      await panel.waitFor({ timeout: patience(30_000) }).catch(async () => {
        await page.screenshot({ path: '/tmp/v26-bare.png', fullPage: true });
      });
      await panel.getByRole('button', { name: 'Import into 202501' }).click();
      await expect.poll(() => status(page).textContent()).toContain('Nothing was imported: period 202501 already holds a VAT201');
      expect(await page.getByTestId('monthly-reconciliation-page').count()).toBe(0);
      await sleep(1200);
      expect(saves.length).toBe(count);
      expect(stored(host)).toBe(before);
    }));

  it('explains a scanned PDF, and "Choose a different PDF" reopens the row picker for the same period', () =>
    withClient(async (page) => {
      const scanned = await textPdf([' '], 'scan.pdf');
      await pick(page, row(page, '202406').getByRole('button', { name: 'Upload VAT201' }), scanned);
      const dialog = page.getByRole('dialog', { name: 'This PDF looks like a scan' });
      await dialog.waitFor({ timeout: patience(30_000) });
      expect(await page.evaluate(() => document.activeElement?.id)).toBe('pdf-failure-title');
      expect(await status(page).textContent()).toContain('VAT201 import stopped safely. Follow the PDF guidance shown on screen.');
      await dialog.getByText('Technical detail').click();
      await dialog.getByText(/Tolvar could not read this PDF reliably/).waitFor();
      const chooser = page.waitForEvent('filechooser');
      await dialog.getByRole('button', { name: 'Choose a different PDF' }).click();
      await (await chooser).setFiles(await textPdf(vat201Lines('202407')));
      const panel = page.getByRole('region', { name: 'Review before importing' });
      await panel.waitFor({ timeout: patience(30_000) });
      await panel.getByText('but you selected period 202406', { exact: false }).waitFor();
    }));

  it.each([
    ['a statement chosen by mistake', ['SARS Statement of Account VATSA', 'Transaction date Description Debit Credit', 'Opening balance 0.00'], 'Tolvar could not find a VAT201 in this PDF'],
    ['a damaged file', null, 'This file is not a usable PDF'],
    ['an empty file', '', 'This file is not a usable PDF'],
    ['a statement of account that mentions VAT201 and a tax period', 'statement', 'Tolvar could not find a VAT201 in this PDF'],
  ])('shows its guidance for %s and imports nothing', async (_case, lines, title) => {
    await withClient(async (page) => {
      let file: string;
      const { writeFileSync } = await import('node:fs');
      if (Array.isArray(lines)) file = await textPdf(lines);
      else if (lines === 'statement') {
        const statement = balancedStatement();
        statement.extra = [{ page: 1, text: 'Returns: VAT201 submitted for TAX PERIOD 202402', x: 20, y: 700 }];
        file = await textPdf(['x'], 'statement.pdf');
        writeFileSync(file, await statementPdf(statement));
      } else {
        file = await textPdf(['x']);
        writeFileSync(file, lines === '' ? '' : '%PDF-1.7\n1 0 obj <<>> broken');
      }
      await pick(page, page.getByRole('button', { name: 'Upload VAT201 PDF' }), file);
      const dialog = page.getByRole('dialog', { name: title });
      await dialog.waitFor({ timeout: patience(30_000) });
      await page.keyboard.press('Escape');
      await expect.poll(() => dialog.count()).toBe(0);
      expect(await page.locator('tr[data-period] .vat-badge[data-kind="import-outcome"]', { hasText: /^Imported/ }).count()).toBe(0);
    });
  });
});
