// taxdesk's page as a new user meets it, in Chromium against the test host: the
// disclaimer once per computer, the setup form with its rate rule, the workbook page
// and its file, the demo workbook's output tabs, export, roll forward, delete, a
// failed save, and edits made while a save is under way.
import { mkdirSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { startTesthost, type Testhost } from '../lib/testhost';

let host: Testhost;
let browser: Browser;
beforeAll(async () => {
  host = await startTesthost('taxdesk');
  browser = await launchChromium();
});
afterAll(async () => {
  await browser?.close();
  await host?.stop();
});

const workbooksDir = () => join(host.dataDir, 'Workbooks');
const workbookFiles = () => readdirSync(workbooksDir()).filter((name) => name.endsWith('.taxworkbook.json'));
const shot = async (page: Page, name: string) => {
  if (process.env.TAXDESK_SHOTS) await page.screenshot({ path: join(process.env.TAXDESK_SHOTS, `${name}.png`), fullPage: true });
};

describe('first start', () => {
  it('shows the disclaimer once, then the startup list; the setup form refuses rates 0 and 100.01 and opens a workbook with its own file', async () => {
    const page = await browser.context.newPage();
    const alerts: string[] = [];
    page.on('dialog', (dialog) => {
      alerts.push(dialog.message());
      void dialog.accept();
    });
    await page.goto(host.url);
    await page.getByRole('heading', { name: 'Before we dig in' }).waitFor();
    const carryOn = page.getByRole('button', { name: 'Continue' });
    expect(await carryOn.isDisabled()).toBe(true);
    await shot(page, 'disclaimer');
    // The keyboard alone: Tab to the box, Space to tick it, Tab to Continue, Enter.
    await page.keyboard.press('Tab');
    await page.keyboard.press('Space');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await page.getByText('No saved entities yet. Create one when you are ready for this year\'s return.').waitFor();
    await page.reload();
    await page.getByRole('button', { name: 'Create new entity' }).waitFor();
    expect(await page.getByRole('heading', { name: 'Before we dig in' }).count()).toBe(0);
    await shot(page, 'startup-empty');

    await page.getByRole('button', { name: 'Create new entity' }).focus();
    await page.keyboard.press('Enter');
    await page.getByRole('heading', { name: 'Set up the workbook' }).waitFor();
    await page.getByLabel('Company name').focus();
    await page.keyboard.type('Acme Farms (Pty) Ltd');
    await page.keyboard.press('Tab');
    await page.keyboard.type('N. Dlamini');
    await page.getByLabel('Financial year end').fill('');
    await page.getByLabel('Financial year end').focus();
    await page.keyboard.type('2026-02-28');
    await page.keyboard.press('Enter');
    const rate = page.getByLabel('Tax rate (%)');
    const open = page.getByRole('button', { name: 'Open workbook' });
    for (const refused of ['0', '100.01']) {
      await rate.fill('');
      await rate.focus();
      await page.keyboard.type(refused);
      await page.getByText('Tax rate must be between 1% and 100%').waitFor();
      expect(await open.isDisabled(), refused).toBe(true);
    }
    await shot(page, 'setup-refused-rate');
    await rate.fill('');
    await rate.focus();
    await page.keyboard.type('0.5');
    expect(await page.getByText('Tax rate must be between 1% and 100%').count()).toBe(0);
    expect(await open.isDisabled()).toBe(false);
    await open.focus();
    await page.keyboard.press('Enter');
    await page.getByRole('navigation', { name: 'Tax workpapers' }).waitFor();
    for (const tab of ['Current Tax', 'Deferred Tax', 'Reconciliation / Review', 'Journals', 'Disclosures']) {
      await page.getByRole('navigation', { name: 'Tax workpapers' }).getByRole('button', { name: tab }).waitFor();
    }
    await page.getByText(/^Saved \d\d:\d\d/).waitFor();
    expect(workbookFiles()).toHaveLength(1);
    expect(workbookFiles()[0]).toMatch(/^tax-\d+\.taxworkbook\.json$/);
    const stored = JSON.parse(readFileSync(join(workbooksDir(), workbookFiles()[0]!), 'utf8'));
    expect(stored.workbook).toMatchObject({ companyName: 'Acme Farms (Pty) Ltd', responsiblePerson: 'N. Dlamini', financialYearEnd: '2026-02-28', taxRate: 0.5, setupComplete: true });
    await page.getByText('FYE 28 Feb 2026').waitFor();
    await page.getByText('Tax rate: 0.5%').waitFor();
    await shot(page, 'workbook-new');
    expect(alerts).toEqual([]);
    await page.close();
  });
});
