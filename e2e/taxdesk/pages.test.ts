// taxdesk's page as a new user meets it, in Chromium against the test host: the
// disclaimer once per computer, the setup form with its rate rule, the workbook page
// and its file, the demo workbook's output tabs, export, roll forward, delete, a
// failed save, and edits made while a save is under way.
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import * as XLSX from 'xlsx';
import { beforeAll, describe, expect, it } from 'vitest';
import { createDemoWorkbook } from '../../apps/taxdesk/web/src/model/demo';
import { holdEntryUntilAsked } from '../lib/laterScripts';
import { freshDir } from '../lib/paths';
import { browserSession } from '../lib/session';
import { patience } from '../lib/patience';

const session = browserSession('taxdesk');

const workbooksDir = () => join(session.host.dataDir, 'Workbooks');
const workbookFiles = () => readdirSync(workbooksDir()).filter((name) => name.endsWith('.taxworkbook.json'));
const shot = async (page: Page, name: string) => {
  if (process.env.TAXDESK_SHOTS) await page.screenshot({ path: join(process.env.TAXDESK_SHOTS, `${name}.png`), fullPage: true });
};

describe('first start', () => {
  it('shows the disclaimer once, then the startup list; the setup form refuses rates 0 and 100.01 and opens a workbook with its own file', async () => {
    const page = await session.browser.context.newPage();
    const alerts: string[] = [];
    page.on('dialog', (dialog) => {
      alerts.push(dialog.message());
      void dialog.accept();
    });
    await page.goto(session.host.url);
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
    await page.getByText('Tax rate: 0,5%').waitFor();
    await shot(page, 'workbook-new');
    expect(alerts).toEqual([]);
    await page.close();
  });
});

const value = async (command: string, args: unknown = {}) => {
  const reply = await session.host.invoke(command, args);
  expect(reply, command).toMatchObject({ ok: true });
  return reply.value as Record<string, unknown>;
};

// A page on the startup list with the disclaimer already accepted, answering every
// alert and confirmation with yes and keeping their texts.
async function startupPage() {
  const page = await session.browser.context.newPage();
  const dialogs: string[] = [];
  page.on('dialog', (dialog) => {
    dialogs.push(dialog.message());
    void dialog.accept();
  });
  await page.addInitScript(() => window.localStorage.setItem('tolvar-taxdesk.disclaimerAccepted.v1', 'true'));
  await page.goto(session.host.url);
  await page.getByRole('button', { name: 'Create new entity' }).waitFor();
  return { page, dialogs };
}

async function openFromList(page: Page, name: string) {
  await page.getByRole('button', { name: `Open ${name}` }).focus();
  await page.keyboard.press('Enter');
  await page.getByRole('navigation', { name: 'Tax workpapers' }).waitFor();
}

async function tab(page: Page, name: string) {
  await page.getByRole('navigation', { name: 'Tax workpapers' }).getByRole('button', { name }).click();
}

describe('the demo workbook', () => {
  let id: string;
  const demo = { ...createDemoWorkbook(), companyName: 'Demo Farming', disclaimerAccepted: true, setupComplete: true };

  beforeAll(async () => {
    id = (await value('create_tax_workbook', { request: { entityName: 'Demo Farming', workbook: demo } })).id as string;
  });

  it('opens from the list with one review warning, six journals and an agreeing disclosure', async () => {
    const { page, dialogs } = await startupPage();
    await openFromList(page, 'Demo Farming');
    await page.getByText('1 review warning', { exact: true }).waitFor();
    await tab(page, 'Reconciliation / Review');
    await page.getByText('✓ Reconciliation agrees to total tax expense').waitFor();
    await shot(page, 'reconciliation');
    await tab(page, 'Journals');
    await page.getByRole('heading', { name: 'Tax journals' }).waitFor();
    expect(await page.locator('section.tax-journal').count()).toBe(6);
    await shot(page, 'journals');
    await tab(page, 'Disclosures');
    await page.getByText('Disclosure total tax expense agrees to the reconciliation.').waitFor();
    await shot(page, 'disclosures');
    expect(dialogs).toEqual([]);
    await page.close();
  });

  it('exports after the warning question to the queued path, twelve sheets read back', async () => {
    const { page, dialogs } = await startupPage();
    await openFromList(page, 'Demo Farming');
    const target = join(freshDir('taxdesk-export'), 'demo.xlsx');
    await session.host.queueDialogAnswers([target]);
    await page.getByRole('button', { name: 'Export workbook' }).click();
    const question = page.getByRole('alertdialog', { name: 'Export workbook with review warnings?' });
    await question.waitFor();
    await question.getByText('This workbook has 1 review warning. The Warnings sheet will be included.').waitFor();
    await shot(page, 'export-question');
    // Cancel has the focus; Tab to Export anyway.
    await page.keyboard.press('Tab');
    await page.keyboard.press('Enter');
    await expect.poll(() => existsSync(target), { timeout: patience(20_000) }).toBe(true);
    await page.getByRole('button', { name: 'Export workbook' }).waitFor();
    const book = XLSX.read(readFileSync(target), { type: 'buffer' });
    expect(book.SheetNames).toHaveLength(12);
    expect(book.SheetNames.at(-1)).toBe('Warnings');
    expect(dialogs).toEqual([]);
    await page.close();
  });

  it('rolls to next year into a new file and leaves the earlier one byte-identical', async () => {
    const { page, dialogs } = await startupPage();
    await openFromList(page, 'Demo Farming');
    const earlier = join(workbooksDir(), `${id}.taxworkbook.json`);
    const before = readFileSync(earlier);
    const files = workbookFiles().length;
    await page.getByRole('button', { name: 'Menu' }).click();
    await page.getByRole('menuitem', { name: 'Roll to next year' }).click();
    const question = page.getByRole('alertdialog', { name: 'Roll FYE 28 Feb 2026 into the next financial year?' });
    await question.waitFor();
    await shot(page, 'roll-question');
    await question.getByRole('button', { name: 'Create next-year workbook' }).click();
    await page.getByText('FYE 28 Feb 2027').waitFor();
    await expect.poll(() => dialogs.length).toBe(1);
    expect(dialogs[0]).toBe('Rolled forward. You are now in the new workbook for FYE 28 Feb 2027. Review the opening balances before capturing the year.');
    expect(workbookFiles()).toHaveLength(files + 1);
    expect(readFileSync(earlier).equals(before)).toBe(true);
    await page.close();
  });
});

describe('keeping files', () => {
  it('deletes a workbook from the list with its backup', async () => {
    const created = await value('create_tax_workbook', { request: { entityName: 'Short Lived' } });
    const id = created.id as string;
    await value('save_tax_workbook', { request: { id, workbook: { companyName: 'Short Lived' } } });
    const active = join(workbooksDir(), `${id}.taxworkbook.json`);
    expect(existsSync(`${active}.bak`)).toBe(true);
    const { page, dialogs } = await startupPage();
    await page.getByRole('button', { name: 'Delete Short Lived' }).click();
    const question = page.getByRole('alertdialog', { name: 'Delete "Short Lived"?' });
    await question.waitFor();
    await question.getByRole('button', { name: 'Delete workbook' }).click();
    // The list drops the workbook once the delete has answered; by then both files are gone.
    await page.getByRole('button', { name: 'Open Short Lived' }).waitFor({ state: 'detached' });
    expect(existsSync(active)).toBe(false);
    expect(existsSync(`${active}.bak`)).toBe(false);
    expect(dialogs).toEqual([]);
    await page.close();
  });

  it('alerts a failed save, keeps the changes unsaved and the file as it was', async () => {
    const created = await value('create_tax_workbook', { request: { entityName: 'Blocked Co', workbook: { ...createDemoWorkbook(), companyName: 'Blocked Co' } } });
    const id = created.id as string;
    const active = join(workbooksDir(), `${id}.taxworkbook.json`);
    const { page, dialogs } = await startupPage();
    await openFromList(page, 'Blocked Co');
    const before = readFileSync(active);
    await page.getByRole('button', { name: 'Menu' }).click();
    await page.getByRole('menuitem', { name: 'Edit setup' }).click();
    // Edit setup with the workbook opened from the list shows the setup form.
    await page.getByRole('heading', { name: 'Set up the workbook' }).waitFor();
    await page.getByRole('button', { name: 'Open workbook' }).waitFor();
    const temp = join(workbooksDir(), `${id}.taxworkbook.tmp`);
    mkdirSync(temp);
    try {
      await page.getByRole('button', { name: 'Open workbook' }).click();
      await page.getByRole('navigation', { name: 'Tax workpapers' }).waitFor();
      await page.getByRole('button', { name: 'Save', exact: true }).click();
      await expect.poll(() => dialogs.length).toBe(1);
      expect(dialogs[0]).toMatch(/^Save failed: Cannot write temp file: /);
      await page.getByText('Unsaved changes').waitFor();
      expect(readFileSync(active).equals(before)).toBe(true);
      await shot(page, 'save-failed');
    } finally {
      rmSync(temp, { recursive: true });
    }
    await page.close();
  });

  it('keeps edits made while a save is under way, and saves them later under the same id', async () => {
    const { page } = await startupPage();
    let release!: () => void;
    const held = new Promise<void>((resolve) => (release = resolve));
    let heldOnce = false;
    await page.route('**/invoke/save_tax_workbook', async (route) => {
      if (!heldOnce) {
        heldOnce = true;
        await held;
      }
      await route.continue();
    });
    const files = workbookFiles().length;
    await page.getByRole('button', { name: 'Create new entity' }).click();
    await page.getByLabel('Company name').fill('Held Save Ltd');
    await page.getByLabel('Responsible person').fill('T. Mokoena');
    await page.getByLabel('Tax rate (%)').fill('27');
    await page.getByRole('button', { name: 'Open workbook' }).click();
    await page.getByText('Saving…').waitFor();
    await page.getByRole('button', { name: 'Menu' }).click();
    await page.getByRole('menuitem', { name: 'Edit setup' }).click();
    await page.getByRole('heading', { name: 'Set up the workbook' }).waitFor();
    release();
    await expect.poll(() => workbookFiles().length).toBe(files + 1);
    await page.waitForTimeout(300);
    // The reply did not bring the workbook page back over the edit.
    expect(await page.getByRole('heading', { name: 'Set up the workbook' }).count()).toBe(1);
    await page.getByRole('button', { name: 'Open workbook' }).click();
    await page.getByRole('navigation', { name: 'Tax workpapers' }).waitFor();
    await page.getByText(/^Saved /).waitFor();
    expect(workbookFiles()).toHaveLength(files + 1);
    await page.close();
  });
});

describe('start-up', () => {
  it('asks for the workbook list before the page script has loaded, and once', async () => {
    // The entry script is held back until the list has been asked for: only the call
    // the page sends before its script runs can get it going.
    const page = await session.browser.context.newPage();
    const held = await holdEntryUntilAsked(page, 'get_tax_workbooks', patience(20_000));
    try {
      await page.goto(session.host.url);
      await page.getByRole('button', { name: 'Create new entity' }).waitFor();
      expect(held.releasedBy()).toBe('the get_tax_workbooks request');
      expect(held.asked[0]).toBe('get_tax_workbooks');
      expect(held.asked.filter((c) => c === 'get_tax_workbooks')).toHaveLength(1);
    } finally {
      await page.close();
    }
  });
});
