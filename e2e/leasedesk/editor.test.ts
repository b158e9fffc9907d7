// leasedesk's lease editor in Chromium against its test host, used as a new user
// would: a lease entered and checked as it is typed, refused by the engine and
// corrected, calculated, saved, modified and exported.
import { existsSync, mkdtempSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { rand } from '../lib/leasedesk';
import { editorLease, editorLeaseInput, startNewLease, typeDate } from '../lib/leaseEditor';
import { startTesthost, type Testhost } from '../lib/testhost';
import { patience } from '../lib/patience';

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


describe('leasedesk lease editor: one new lease from entry to export', () => {
  let page: Page;
  let companyId = '';
  let leaseId = '';

  afterAll(async () => {
    await page?.close();
  });

  it('shows a wrong end date at its field as it is typed', async () => {
    page = await browser.context.newPage();
    await page.goto(host.url + '/');
    await page.getByRole('button', { name: 'Default Entity', exact: true }).click();
    await page.getByRole('heading', { name: 'Lease Register', level: 1 }).waitFor();
    companyId = (await value('get_companies')).activeCompanyId;

    await startNewLease(page);
    const endError = page.locator('#contract-end-date-error');
    await expect(endError.textContent()).resolves.toBe('Contract end date must be on or after the lease start date.');
    await expect(page.locator('#contract-end-date').getAttribute('aria-describedby')).resolves.toContain('contract-end-date-error');

    await typeDate(page, 'contract-end-date', editorLease.endDate);
    await endError.waitFor({ state: 'detached' });
    await expect(page.getByTestId('lease-term-display').textContent()).resolves.toBe('60 months');
  });

  it('shows the guidance of a calculation the engine refuses, and saves nothing', async () => {
    // Ownership transfers by default and no useful life is recorded: the engine refuses.
    await expect(page.getByText('Required when ownership transfers to the lessee.').count()).resolves.toBe(1);
    await page.getByRole('button', { name: 'Compile', exact: true }).click();
    const lifeError = page.locator('#useful-life-error');
    await lifeError.waitFor();
    await expect(lifeError.textContent()).resolves.toMatch(/useful[- ]life/i);
    await expect(page.getByRole('alert').filter({ hasText: 'This lease needs attention' }).count()).resolves.toBe(1);
    await expect(page.evaluate(() => document.activeElement?.id)).resolves.toBe('useful-life');

    await page.getByRole('button', { name: 'Save Lease' }).click();
    await lifeError.waitFor();
    await expect(page.getByRole('button', { name: 'Save Lease' }).isEnabled()).resolves.toBe(true);
    expect((await value('get_leases')).leases).toHaveLength(0);

    // The page still works: the form takes the correction.
    await page.locator('#ownership-transfer').uncheck();
    await expect(page.getByText('No / not expected').count()).resolves.toBe(1);
  });

  it('calculates the figures the native side computes', async () => {
    await page.getByRole('button', { name: 'Compile', exact: true }).click();
    await page.getByText(`Calculations updated · ${editorLease.leaseNumber} · Current`).waitFor();
    const compiled = (await value('compile_lease', { input: editorLeaseInput() })).result;
    const summary = page.locator('[role="tabpanel"]');
    const text = (await summary.textContent()) ?? '';
    expect(text).toContain(rand(compiled.initialLeaseLiability));
    expect(text).toContain(rand(compiled.initialRouAsset));
    expect(Number(compiled.initialLeaseLiability)).toBeGreaterThan(400000);
  });

  it('saves the lease, which the register lists', async () => {
    await page.getByRole('button', { name: 'Save Lease' }).click();
    await page.getByTestId('lease-saved-notice').waitFor();
    const leases = (await value('get_leases')).leases;
    expect(leases).toHaveLength(1);
    leaseId = leases[0].id;
    expect(leases[0].input.contract).toMatchObject({ leaseNumber: editorLease.leaseNumber, startDate: '2025-01-01', contractEndDate: '2029-12-31' });
    expect(leases[0].resultReadiness.code).toBe('verifiedCurrent');

    await page.getByTestId('lease-saved-notice').getByRole('button', { name: 'Back to register' }).click();
    const row = page.locator('[data-guide-target="register-table"] tbody tr').filter({ hasText: editorLease.leaseNumber });
    await row.waitFor();
    await expect(row.textContent()).resolves.toContain(editorLease.provider);
  });

  it('extends the term through the modification dialog; the schedule shows the note after saving', async () => {
    await page.getByText(editorLease.leaseNumber, { exact: true }).first().click();
    await page.getByText('Day 1 terms are locked for audit integrity.', { exact: false }).waitFor();
    await page.getByRole('button', { name: 'Add modification' }).click();
    const dialog = page.getByRole('dialog');
    await dialog.getByRole('combobox', { name: 'Reason for change' }).selectOption('structuralModification');
    await typeDate(page, 'modification-effective-date', '2027-01-01');
    await typeDate(page, 'modification-new-end-date', '2031-12-31');
    await page.locator('#modification-new-payment').fill('11000');
    await page.locator('#modification-new-rate').fill('12');
    await dialog.getByRole('button', { name: 'Apply modification' }).click();
    await dialog.waitFor({ state: 'detached', timeout: patience(10_000) }).catch(async () => {
      throw new Error(`the dialog stayed open: ${await dialog.textContent()}`);
    });

    const stored = (await value('get_leases')).leases.find((l: any) => l.id === leaseId);
    expect(stored.input.modifications).toHaveLength(1);
    expect(stored.input.modifications[0]).toMatchObject({ modificationType: 'structuralModification', newContractEndDate: '2031-12-31' });
    const note = stored.result.amortization.find((row: any) => row.modificationNote)?.modificationNote;
    expect(note).toBeTruthy();

    await page.getByRole('button', { name: 'Save Lease' }).click();
    await page.getByTestId('lease-saved-notice').waitFor();
    await page.getByRole('tab', { name: 'Amortisation' }).click();
    // The schedule draws the rows near its view: bring the modified period into it.
    const at = stored.result.amortization.findIndex((row: any) => row.modificationNote);
    await page.getByTestId('amortisation-schedule').evaluate((frame, row) => frame.scrollTo(0, row * 33), at);
    await expect(page.locator('[role="tabpanel"] .ldk-tag-blue').first().textContent()).resolves.toBe(note);
  });

  it('exports the lease case CSV to the chosen path', async () => {
    const path = join(mkdtempSync(join(tmpdir(), 'ldk-editor-')), 'case.csv');
    await host.queueDialogAnswers([path]);
    await page.getByRole('button', { name: 'Export CSV' }).click();
    await expect.poll(() => existsSync(path), { timeout: patience(10_000) }).toBe(true);
    await expect.poll(() => page.getByTestId('case-export-message').textContent()).not.toBe('');
    const csv = readFileSync(path, 'utf8');
    expect(csv).toContain(editorLease.leaseNumber);
    expect(companyId).not.toBe('');
  });
});
