// leasedesk's page in Chromium against its test host, used as a new user would:
// the first start, companies created and switched, leases saved through the native
// commands shown in the register with their badges and totals, the combined
// disclosure, the audit log and its CSV export, removal through the archive dialog,
// the theme before the first paint and the rotating ready mark; the landing drawn from
// the entry script alone, the register once its own script is in.
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { leaseInputFor, readJson, rand } from '../lib/leasedesk';
import { startTesthost, type Testhost } from '../lib/testhost';
import { patience } from '../lib/patience';
import { holdEntryUntilAsked, holdLaterScripts } from '../lib/laterScripts';

let browser: Browser;
let host: Testhost;

beforeAll(async () => {
  [browser, host] = await Promise.all([launchChromium(), startTesthost('leasedesk', { TZ: 'UTC' })]);
});
afterAll(async () => {
  await Promise.all([browser?.close(), host?.stop()]);
});

async function value(command: string, args: unknown = {}): Promise<any> {
  const reply = await host.invoke(command, args);
  if (!reply.ok) throw new Error(`${command}: ${JSON.stringify(reply.error)}`);
  return reply.value;
}

async function openPage(): Promise<Page> {
  const page = await browser.context.newPage();
  await page.goto(host.url + '/');
  return page;
}

// From the entity landing into the register of the named entity.
async function enterRegister(page: Page, entity: string): Promise<void> {
  await page.getByRole('button', { name: entity, exact: true }).click();
  await page.getByRole('heading', { name: 'Lease Register', level: 1 }).waitFor();
}


describe('leasedesk page: the landing before the later screens', () => {
  it('draws the entity landing from its entry script, and the register once its script is in', async () => {
    const page = await browser.context.newPage();
    const held = await holdLaterScripts(page, 'leasedesk');
    await page.goto(host.url + '/');
    const entity = page.getByRole('button', { name: 'Default Entity', exact: true });
    await entity.waitFor();
    await expect.poll(() => held.asked.some((path) => /\/LeaseRegisterHome-/.test(path))).toBe(true);
    await entity.click();
    await page.getByText('Loading…', { exact: true }).waitFor();
    await expect(page.getByRole('heading', { name: 'Lease Register', level: 1 }).count()).resolves.toBe(0);
    await held.release();
    await page.getByRole('heading', { name: 'Lease Register', level: 1 }).waitFor({ timeout: patience(20_000) });
    await page.getByText('No leases in the register yet.').waitFor();
    await expect(page.getByText('Loading…', { exact: true }).count()).resolves.toBe(0);
    await page.close();
  });
});

describe('leasedesk page: one user session', () => {
  let page: Page;
  let defaultId = '';
  let karooId = '';

  afterAll(async () => {
    await page?.close();
  });

  it('shows the default entity on a first start and opens its empty register', async () => {
    page = await openPage();
    await page.getByTestId('entity-picker-page').waitFor();
    await expect(page.getByTestId('entity-picker-headline').textContent()).resolves.toMatch(/\w/);
    const row = page.getByRole('button', { name: 'Default Entity', exact: true });
    await expect(row.textContent()).resolves.toContain('IFRS 16 · FY end December · last active');
    // One entity: nothing to remove; four free slots.
    await expect(page.getByRole('button', { name: 'Remove Default Entity' }).count()).resolves.toBe(0);
    await expect(page.getByText('Empty entity slot').count()).resolves.toBe(4);
    defaultId = (await value('get_companies')).activeCompanyId;

    await enterRegister(page, 'Default Entity');
    await page.getByText('No leases in the register yet.').waitFor();
    await expect(page.getByText('1/5 entities').count()).resolves.toBe(1);
    await expect(page.getByLabel('Select company').inputValue()).resolves.toBe(defaultId);
    await expect(page.getByRole('button', { name: 'Delete entity' }).count()).resolves.toBe(0);
    await expect(page.getByLabel('Financial year-end', { exact: true }).isDisabled()).resolves.toBe(true);
    await expect(page.getByRole('status', { name: 'Lease register ready' }).count()).resolves.toBe(1);
  });

  it('creates a second company, which becomes active with an empty register, and switches back', async () => {
    await page.getByRole('button', { name: 'New entity' }).click();
    const create = page.getByRole('button', { name: 'Create entity' });
    await page.getByPlaceholder('Acme Holdings (Pty) Ltd').fill('   ');
    await expect(create.isDisabled()).resolves.toBe(true);
    await page.getByPlaceholder('Acme Holdings (Pty) Ltd').fill('Karoo Logistics');
    await page.getByLabel('Financial year-end month').selectOption('2');
    await page.getByRole('button', { name: 'IFRS for SMEs' }).click();
    await create.click();
    await page.getByText('2/5 entities').waitFor();

    const workspace = readJson(host.dataDir, 'tolvar_workspace.json');
    const karoo = workspace.companies.find((c: any) => c.name === 'Karoo Logistics');
    expect(karoo).toMatchObject({ accountingFramework: 'ifrsSme', financialYearEndMonth: 2 });
    karooId = karoo.id;
    expect(workspace.activeCompanyId).toBe(karooId);
    await expect(page.getByLabel('Select company').inputValue()).resolves.toBe(karooId);
    await page.getByText('All leases use IFRS for SMEs. Financial year-end: February.').waitFor();
    await page.getByText('No leases in the register yet.').waitFor();

    await page.getByLabel('Select company').selectOption(defaultId);
    await page.getByText('All leases use IFRS 16. Financial year-end: December.').waitFor();
    expect(readJson(host.dataDir, 'tolvar_workspace.json').activeCompanyId).toBe(defaultId);
  });

  it('lists the leases saved through the native commands with their badges', async () => {
    await value('save_lease', { request: { id: null, activeCompanyId: defaultId, input: leaseInputFor('HO-2025-01') } });
    await value('save_lease', { request: { id: null, activeCompanyId: defaultId, input: leaseInputFor('ST-2025-02', 'expensed') } });
    // The register is read once at the start; opening the entity that is already active
    // keeps that reply, and choosing another entity reads the register again.
    const registerReads: string[] = [];
    page.on('request', (request) => {
      if (request.url().endsWith('/invoke/get_lease_register')) registerReads.push(request.url());
    });
    await page.reload();
    await enterRegister(page, 'Default Entity');
    const rows = page.locator('[data-guide-target="register-table"] tbody tr');
    await rows.first().waitFor();
    await expect(rows.count()).resolves.toBe(2);
    expect(registerReads).toHaveLength(1);
    const texts = await rows.allTextContents();
    expect(texts[0]).toContain('HO-2025-01');
    expect(texts[0]).toContain('01/01/2025');
    expect(texts[0]).toContain('31/12/2027');
    expect(texts[0]).toMatch(/IFRS 16.*Capitalised.*IBR/);
    expect(texts[0]).toContain('Visualise payments');
    expect(texts[1]).toContain('ST-2025-02');
    expect(texts[1]).toMatch(/IFRS 16.*Expensed.*IBR/);
    expect(texts[1]).not.toContain('Visualise payments');
    const totals = page.locator('[data-guide-target="register-portfolio-totals"]');
    await expect(totals.textContent()).resolves.toContain('Total active leases2Contracts saved in register');
    // Year-ends from the leases' years, newest first, the upcoming one chosen.
    const options = await page.getByLabel('Financial year-end', { exact: true }).locator('option').allTextContents();
    expect(options).toEqual(['31/12/2027', '31/12/2026', '31/12/2025']);

    // The other company's register stays empty.
    await page.getByLabel('Select company').selectOption(karooId);
    await page.getByText('No leases in the register yet.').waitFor();
    await page.getByLabel('Select company').selectOption(defaultId);
    await rows.first().waitFor();
    expect(registerReads).toHaveLength(3);
  });

  it('sends the start-up calls before the page script has loaded, and reads the register once', async () => {
    // The page's script is held back until the register has been asked for: only calls
    // sent by the page itself before its script runs can get it going.
    const early = await browser.context.newPage();
    const held = await holdEntryUntilAsked(early, 'get_lease_register', patience(20_000));
    try {
      await early.goto(host.url + '/');
      await enterRegister(early, 'Default Entity');
      await early.locator('[data-guide-target="register-table"] tbody tr').first().waitFor();
      expect(held.releasedBy()).toBe('the get_lease_register request');
      expect(held.asked.slice(0, 4)).toEqual(['get_companies', 'get_store_recovery', 'get_app_config', 'get_lease_register']);
      expect(held.asked.filter((c) => c === 'get_lease_register')).toHaveLength(1);
      expect(held.asked).not.toContain('get_leases');
    } finally {
      await early.close();
    }
  });

  it('shows the register totals and the combined disclosure from the snapshot of the chosen year-end', async () => {
    const reportingDate = '2025-12-31';
    await page.getByLabel('Financial year-end', { exact: true }).selectOption(reportingDate);
    const snapshot = await value('generate_consolidated_disclosure', { request: { companyId: defaultId, reportingDate } });
    const totals = page.locator('[data-guide-target="register-portfolio-totals"]');
    await page.getByText('Lease liability (included)').waitFor();
    await expect(totals.textContent()).resolves.toContain(rand(snapshot.liabilitySplit.total));
    await expect(totals.textContent()).resolves.toContain(rand(snapshot.netLeaseAssetMovement.closing));

    await page.getByRole('button', { name: 'Consolidated Disclosures' }).click();
    await page.getByRole('heading', { name: 'Combined lease disclosure' }).waitFor();
    await page.locator('[data-guide-target="disclosures-reporting-date"]').selectOption(reportingDate);
    await page.getByText(snapshot.snapshotHash).waitFor();
    const body = (await page.locator('[data-guide-target="disclosures-panel"]').textContent()) ?? '';
    expect(body).toContain(`Selected ${snapshot.selectedCount} · Included ${snapshot.includedCount} · Excluded ${snapshot.excludedCount}`);
    expect(body).toContain('01/01/2025 – 31/12/2025');
    expect(body).toContain(rand(snapshot.liabilityMovement.closing));
    expect(body).toContain(rand(snapshot.expensePeriodTotal));
    for (const bucket of snapshot.maturityAnalysis) expect(body).toContain(bucket.label);
    expect(snapshot.leaseDetail.map((l: any) => l.leaseNumber)).toEqual(['HO-2025-01']);
    expect(body).toContain('Controls clear for the included scope.');
    // The right-of-use section's own total agrees with the snapshot's aggregate.
    const closing = rand(snapshot.netLeaseAssetMovement.closing);
    await expect(page.getByTestId('rou-assets-total-reconcile').textContent()).resolves.toBe(
      `Section total closing ${closing} · Snapshot aggregate closing ${closing}`,
    );
    const expense = page.getByRole('table', { name: 'Lease expense recognised for the period' });
    await expect(expense.textContent()).resolves.toContain(`ST-2025-02${rand(snapshot.expenseDetail[0].periodExpense)}`);
    await page.getByRole('button', { name: 'Portfolio overview' }).click();
  });

  it('lists every change in the audit log page and in the header trail, newest first', async () => {
    const log = (await value('get_companies')).auditLog;
    await page.getByRole('button', { name: 'Audit Trail' }).click();
    const ledger = page.getByRole('list', { name: 'Audit event ledger' });
    await ledger.waitFor();
    await expect(ledger.locator('li').count()).resolves.toBe(log.length);
    await page.getByText(`${log.length} events`).waitFor();
    await page.keyboard.press('Escape');
    await expect(ledger.count()).resolves.toBe(0);

    await page.getByRole('button', { name: 'System Audit Log' }).click();
    await page.getByRole('heading', { name: 'System Audit Log' }).waitFor();
    const rows = page.locator('[data-guide-target="audit-log"] tbody tr');
    await expect(rows.count()).resolves.toBe(log.length);
    const texts = await rows.allTextContents();
    expect(texts[0]).toContain('ST-2025-02');
    expect(texts[0]).toContain('INITIAL_MEASUREMENT');
    expect(texts[1]).toContain('HO-2025-01');
    // Karoo Logistics' creation is recorded (the default entity comes with the first start).
    const created = log.filter((e: any) => e.actionType === 'createEntity');
    expect(created.map((e: any) => e.targetId)).toContain(karooId);
    expect(texts.filter((t) => t.includes('CREATE_ENTITY'))).toHaveLength(created.length);
    expect(texts.filter((t) => t.endsWith('User'))).toHaveLength(log.filter((e: any) => e.actionType !== 'systemBackup').length);
    await expect(page.getByRole('button', { name: 'Export CSV' }).isEnabled()).resolves.toBe(true);
  });

  it('exports the audit log as CSV through the save dialog, and a cancelled dialog shows nothing', async () => {
    const path = join(host.dataDir, 'exports', 'audit.csv');
    await host.queueDialogAnswers([path]);
    await page.getByRole('button', { name: 'Export CSV' }).click();
    await page.getByRole('button', { name: 'Export CSV' }).waitFor();
    await expect.poll(() => existsSync(path)).toBe(true);
    const bytes = readFileSync(path);
    expect([...bytes.subarray(0, 3)]).toEqual([0xef, 0xbb, 0xbf]);
    const lines = bytes.subarray(3).toString('utf8').split('\r\n');
    expect(lines[0]).toBe('Date,Lease Reference,Event Type,Actor');
    const log = (await value('get_companies')).auditLog;
    expect(lines).toHaveLength(log.length + 1);
    expect(lines[1]).toContain('ST-2025-02,INITIAL_MEASUREMENT,User');

    await host.queueDialogAnswers([null]);
    await page.getByRole('button', { name: 'Export CSV' }).click();
    await page.getByRole('button', { name: 'Export CSV' }).waitFor();
    await expect(page.locator('.ldk-callout-error').count()).resolves.toBe(0);
  });

  it('asks for the archive before a company is removed, and Escape leaves everything as it was', async () => {
    await page.getByRole('button', { name: 'Back to register' }).click();
    await page.getByLabel('Select company').selectOption(karooId);
    // The switch answers from the native side: delete only once Karoo is the company shown.
    await page.getByText('All leases use IFRS for SMEs. Financial year-end: February.').waitFor();
    await page.getByRole('button', { name: 'Delete entity' }).click();
    const dialog = page.getByRole('alertdialog', { name: 'Archive & Delete' });
    await dialog.waitFor();
    const text = (await dialog.textContent()) ?? '';
    expect(text).toContain('Deleting this record is permanent. You must save a CSV archive of its history to proceed.');
    expect(text).toContain('Karoo Logistics');
    await expect(dialog.getByRole('button', { name: 'Save Archive & Delete' }).count()).resolves.toBe(1);
    const before = readFileSync(join(host.dataDir, 'tolvar_workspace.json'), 'utf8');
    await page.keyboard.press('Escape');
    await expect(dialog.count()).resolves.toBe(0);
    expect(readFileSync(join(host.dataDir, 'tolvar_workspace.json'), 'utf8')).toBe(before);
  });

  it('removes a company only after its archive is saved; a cancelled save keeps it', async () => {
    await page.getByRole('button', { name: 'Delete entity' }).click();
    const dialog = page.getByRole('alertdialog', { name: 'Archive & Delete' });
    await host.queueDialogAnswers([null]);
    await dialog.getByRole('button', { name: 'Save Archive & Delete' }).click();
    await dialog.getByText('Deletion aborted: Archive not saved.').waitFor();
    expect(readJson(host.dataDir, 'tolvar_workspace.json').companies).toHaveLength(2);

    const archive = join(host.dataDir, 'archives', 'karoo.csv');
    await host.queueDialogAnswers([archive]);
    await dialog.getByRole('button', { name: 'Save Archive & Delete' }).click();
    await dialog.waitFor({ state: 'detached' });
    await page.getByText('1/5 entities').waitFor();
    expect(existsSync(archive)).toBe(true);
    expect(readFileSync(archive, 'utf8')).toContain('ENTITY ARCHIVE');
    const workspace = readJson(host.dataDir, 'tolvar_workspace.json');
    expect(workspace.companies.map((c: any) => c.name)).toEqual(['Default Entity']);
    expect(workspace.activeCompanyId).toBe(defaultId);
    expect(workspace.auditLog.at(-1)).toMatchObject({ actionType: 'deleteEntity', targetId: karooId });
  });

  it('deletes a lease from the register only after its archive is saved', async () => {
    const rows = page.locator('[data-guide-target="register-table"] tbody tr');
    // The company switched to in the step before draws its register once it has loaded.
    await expect.poll(() => rows.count(), { timeout: patience(15_000) }).toBe(2);
    await rows.nth(1).getByRole('button', { name: 'Delete' }).click();
    const dialog = page.getByRole('alertdialog', { name: 'Archive & Delete' });
    await dialog.getByText('ST-2025-02 · Cape Office Parks (Pty) Ltd').waitFor();
    await host.queueDialogAnswers([null]);
    await dialog.getByRole('button', { name: 'Save Archive & Delete' }).click();
    await dialog.getByText('Deletion aborted: Archive not saved.').waitFor();
    await expect(rows.count()).resolves.toBe(2);

    const archive = join(host.dataDir, 'archives', 'st-2025-02.csv');
    await host.queueDialogAnswers([archive]);
    await dialog.getByRole('button', { name: 'Save Archive & Delete' }).click();
    await dialog.waitFor({ state: 'detached' });
    await expect.poll(() => rows.count()).toBe(1);
    await expect(rows.first().textContent()).resolves.toContain('HO-2025-01');
    expect(readFileSync(archive, 'utf8')).toContain('ST-2025-02');
    const stored = readJson(host.dataDir, 'lease_register.json').leases.map((l: any) => l.input.contract.leaseNumber);
    expect(stored).toEqual(['HO-2025-01']);
    expect(readJson(host.dataDir, 'tolvar_workspace.json').auditLog.at(-1)).toMatchObject({ actionType: 'deleteLease' });
  });
});

describe('leasedesk page: theme and ready mark', () => {
  // The page as the theme script alone leaves it: the page script is not loaded.
  async function firstPaintTheme(stored: string | null): Promise<{ dark: boolean; theme: string | undefined }> {
    const page = await browser.context.newPage();
    await page.route('**/assets/*.js', (route) => route.abort());
    await page.goto(host.url + '/');
    await page.evaluate((value) => {
      if (value === null) localStorage.removeItem('tolvar-theme');
      else localStorage.setItem('tolvar-theme', value);
    }, stored);
    await page.reload();
    const state = await page.evaluate(() => ({
      dark: document.documentElement.classList.contains('dark'),
      theme: document.documentElement.dataset.theme,
      root: document.getElementById('root')!.childElementCount,
    }));
    await page.close();
    expect(state.root).toBe(0);
    return { dark: state.dark, theme: state.theme };
  }

  it.each<[string | null, boolean, string]>([
    ['dark', true, 'dark'],
    ['light', false, 'light'],
    ['system', false, 'light'],
    ['', false, 'light'],
    [null, false, 'light'],
  ])('stored theme %j paints dark=%s before the page script runs', async (stored, dark, theme) => {
    await expect(firstPaintTheme(stored)).resolves.toEqual({ dark, theme });
  });

  it('applies the configured theme, remembers it for the next start and paints the dark palette', async () => {
    await value('save_app_config', { config: { theme: 'dark', defaultCurrency: 'ZAR', eulaAccepted: false, eulaVersionAccepted: null } });
    const page = await openPage();
    await page.getByTestId('entity-picker-page').waitFor();
    await expect.poll(() => page.evaluate(() => localStorage.getItem('tolvar-theme'))).toBe('dark');
    await expect(page.evaluate(() => getComputedStyle(document.body).backgroundColor)).resolves.toBe('rgb(2, 6, 23)');
    await page.close();
    // The next start paints dark from local storage alone.
    await expect(firstPaintTheme('dark')).resolves.toEqual({ dark: true, theme: 'dark' });

    await value('save_app_config', { config: { theme: 'light', defaultCurrency: 'ZAR', eulaAccepted: false, eulaVersionAccepted: null } });
    const light = await openPage();
    await light.getByTestId('entity-picker-page').waitFor();
    await expect.poll(() => light.evaluate(() => localStorage.getItem('tolvar-theme'))).toBe('light');
    await expect(light.evaluate(() => getComputedStyle(document.body).backgroundColor)).resolves.toBe('rgb(244, 243, 236)');
    await light.close();
  });

  it('shows the next drawing of the ready mark at each start', async () => {
    const page = await openPage();
    await page.evaluate(() => localStorage.setItem('leasedesk-loader-variant', '13'));
    const variants: string[] = [];
    for (let start = 0; start < 3; start++) {
      await page.reload();
      await enterRegister(page, 'Default Entity');
      const mark = page.getByRole('status', { name: 'Lease register ready' });
      variants.push((await mark.getAttribute('data-variant')) ?? '');
      // Back to the landing and in again: the same drawing within one page life.
      await page.getByRole('button', { name: 'Switch entity' }).first().click();
      await enterRegister(page, 'Default Entity');
      await expect(mark.getAttribute('data-variant')).resolves.toBe(variants.at(-1));
    }
    expect(variants).toEqual(['spinner', 'dots', 'bars']);
    await expect(page.evaluate(() => localStorage.getItem('leasedesk-loader-variant'))).resolves.toBe('2');
    await page.close();
  });
});
