// scrubber as a new user meets it, in Chromium against the test host with queued
// dialog answers: create a project, add workbooks, scan, review, save, reload and
// open again; and the shell's banner, step save and crash screen.
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { writeCorpus, type WrittenCorpus } from '../../apps/scrubber/web/corpus/writeCorpus';
import { launchChromium, type Browser } from '../lib/chromium';
import { freshDir } from '../lib/paths';
import { createProjectInPage, tabTo } from '../lib/scrubber';
import { startTesthost, type Testhost } from '../lib/testhost';
import { patience } from '../lib/patience';

const PASSPHRASE = 'Karoo-2026!';
let host: Testhost;
let browser: Browser;
let work: string;
let corpus: WrittenCorpus;
const shots: string[] = [];

beforeAll(async () => {
  host = await startTesthost('scrubber');
  browser = await launchChromium();
  work = freshDir('scrubber-road');
  mkdirSync(join(work, 'originals'));
  corpus = await writeCorpus(join(work, 'originals'));
}, patience(60_000));
afterAll(async () => {
  await browser?.close();
  await host?.stop();
  if (!process.env.TOLVAR_KEEP_SHOTS) rmSync(work, { recursive: true, force: true });
});

async function shot(page: Page, name: string): Promise<void> {
  const file = join(work, `${name}.png`);
  await page.screenshot({ path: file, fullPage: true });
  shots.push(file);
}

// A loaded machine seals and opens vaults slowly: wait as long as a person would.
const eventually = <T>(read: () => T | Promise<T>) => expect.poll(read, { timeout: patience(30_000), interval: 100 });

const banner = (page: Page) => page.getByTestId('error-banner');


async function press(page: Page, name: string | RegExp): Promise<void> {
  await tabTo(page, name);
  await page.keyboard.press('Enter');
}

async function vaultOnDisk(root: string, passphrase: string) {
  const sealed = readFileSync(join(root, '.tolvar-sanitizer', 'vault.enc.json'), 'utf8');
  const opened = await host.invoke('vault_open', { passphrase, vaultJson: sealed });
  expect(opened.ok).toBe(true);
  return JSON.parse(opened.value as string) as {
    entries: Array<{ originalValue: string; decision: string; placeholder: string; entityType: string }>;
  };
}

describe('the road to the review', () => {
  it('creates, adds, scans, reviews, saves and opens again', async () => {
    const page = await browser.context.newPage();
    page.on('dialog', (dialog) => void dialog.accept());
    await page.goto(host.url + '/');
    await eventually(() => page.getByTestId('welcome-screen').isVisible()).toBe(true);
    await shot(page, '01-welcome');

    // The help dialog opens with its button focused and closes on it.
    await press(page, 'How does this work?');
    await eventually(() => page.evaluate(() => document.activeElement?.textContent)).toBe('Got it');
    await shot(page, '02-help');
    await page.keyboard.press('Enter');
    await eventually(() => page.getByRole('dialog').count()).toBe(0);

    // Create: a OneDrive folder and a 7-character passphrase are refused first.
    const cloud = join(work, 'OneDrive', 'Acme');
    const root = join(work, 'Clients', 'ACME-2026');
    mkdirSync(cloud, { recursive: true });
    mkdirSync(root, { recursive: true });
    await page.getByRole('button', { name: 'Choose Excel files' }).focus();
    await page.keyboard.press('Enter');
    await host.queueDialogAnswers([cloud]);
    await press(page, 'Browse…');
    await eventually(() => page.getByTestId('cloud-warning').textContent()).toContain('synchronised to OneDrive');
    await tabTo(page, /^Project name/);
    await page.keyboard.type('ACME-2026');
    await tabTo(page, /^Vault passphrase/);
    await page.keyboard.type('1234567');
    await tabTo(page, 'Confirm passphrase');
    await page.keyboard.type('1234567');
    await press(page, 'Create project');
    await eventually(() => page.getByTestId('form-error').textContent()).toBe('Passphrase must be at least 8 characters.');
    await page.getByLabel(/^Vault passphrase/).fill(PASSPHRASE);
    await page.getByLabel('Confirm passphrase').fill(PASSPHRASE);
    await page.getByRole('button', { name: 'Create project' }).focus();
    await page.keyboard.press('Enter');
    await eventually(() => page.getByTestId('form-error').textContent()).toBe(
      'Acknowledge the cloud-synchronised folder warning before continuing.',
    );
    await shot(page, '03-create-refused');
    // A folder nobody synchronises instead.
    await host.queueDialogAnswers([root]);
    await page.getByRole('button', { name: 'Browse…' }).focus();
    await page.keyboard.press('Enter');
    await eventually(() => page.getByTestId('cloud-warning').count()).toBe(0);
    await page.getByRole('button', { name: 'Create project' }).focus();
    await page.keyboard.press('Enter');
    await expect.poll(() => page.getByTestId('project-screen').isVisible(), { timeout: patience(30_000) }).toBe(true);
    await eventually(() => page.getByTestId('project-pill').textContent()).toBe('ACME-2026');

    // One pick: a corpus workbook, the same one again and an old .xls.
    const workbook = corpus.paths[0]!;
    const oldFormat = join(work, 'originals', 'old ledger.xls');
    writeFileSync(oldFormat, 'not read');
    await host.queueDialogAnswers([[workbook, workbook, oldFormat]]);
    await press(page, 'Add Excel files…');
    await eventually(() => banner(page).textContent()).toContain(
      'Only Excel (.xlsx) files are supported in this version. Skipped: old ledger.xls',
    );
    expect(await banner(page).textContent()).not.toContain('Already imported');
    await eventually(() => page.locator('.sc-file').count()).toBe(1);
    await shot(page, '04-project-with-file');
    // The project is saved in any case.
    await eventually(() => page.getByTestId('busy-overlay').count()).toBe(0);
    // The workbook's name (it names the client) is sealed in the vault, not in the project file.
    const savedText = readFileSync(join(root, '.tolvar-sanitizer', 'project.json'), 'utf8');
    expect(JSON.parse(savedText).sourceFiles).toEqual([]);
    expect(savedText).not.toContain(corpus.specs[0]!.fileName.replace(/\.xlsx$/, ''));

    await press(page, 'Scan workbooks');
    await expect.poll(() => page.getByTestId('review-screen').isVisible(), { timeout: patience(60_000) }).toBe(true);
    // The banner of the earlier operation went when the scan started.
    expect(await banner(page).count()).toBe(0);
    await shot(page, '05-review');

    const rows = page.locator('[data-testid="review-table"] tbody tr');
    const rowFor = (value: string) => rows.filter({ has: page.locator('.sc-original', { hasText: value }) }).first();
    const clientCo = corpus.truths.find((t) => t.kind === 'Client')!.value;
    const preparer = corpus.truths.find((t) => t.form === 'person beside Prepared by')!.value;

    // Approve one, confirm a false positive on another, retype the approved one
    // (the confirmation is accepted), edit a placeholder, add a missed value.
    await rowFor(clientCo).getByRole('button', { name: 'Approve' }).press('Enter');
    await rowFor('Year-end audit').count(); // never detected: the row does not exist
    const falsePositive = (await page.locator('.sc-original', { hasText: 'Nedbank' }).count()) ? 'Nedbank' : preparer;
    await rowFor(falsePositive).getByRole('button', { name: 'Confirm false positive' }).press('Enter');
    const retype = rowFor(clientCo).getByRole('combobox');
    await retype.focus();
    await retype.selectOption('Company');
    await eventually(() => rowFor(clientCo).locator('code').textContent()).toMatch(/^Company-\d{4}$/);
    await rowFor(preparer).getByRole('button', { name: 'Edit' }).press('Enter');
    await page.keyboard.press('Control+A');
    await page.keyboard.type('Preparer-0001');
    await page.keyboard.press('Enter');
    await eventually(() => rowFor(preparer).locator('code').textContent()).toBe('Preparer-0001');
    await page.getByLabel('Missed value', { exact: true }).focus();
    await page.keyboard.type('Kleinplaas Vervoer');
    await press(page, 'Add mapping');
    await eventually(() => rowFor('Kleinplaas Vervoer').locator('code').textContent()).toMatch(/^Client-\d{4}$/);
    const manualPlaceholder = await rowFor('Kleinplaas Vervoer').locator('code').textContent();
    await shot(page, '06-review-decided');

    // Resolve the rest and move on: the project is saved on the way to the export.
    await press(page, 'Approve all pending high-confidence');
    for (;;) {
      const pending = page.locator('tbody tr').getByRole('button', { name: 'Approve', exact: true });
      if ((await pending.count()) === 0) break;
      await pending.first().press('Enter');
    }
    await eventually(() => page.getByTestId('export-blocked').count()).toBe(0);
    await press(page, /^Continue to export/);
    await eventually(() => page.getByTestId('export-screen').isVisible()).toBe(true);
    await expect.poll(async () => (await vaultOnDisk(root, PASSPHRASE)).entries.every((e) => e.decision !== 'pending'), { timeout: patience(30_000) }).toBe(true);
    const before = await vaultOnDisk(root, PASSPHRASE);

    // Reload: a wrong passphrase, then the right one.
    await page.reload();
    await press(page, 'Open a previous project');
    await host.queueDialogAnswers([root]);
    await press(page, 'Browse…');
    await eventually(() => page.getByLabel('Project folder').inputValue()).toBe(root);
    await tabTo(page, 'Vault passphrase');
    await page.keyboard.type('wrong passphrase');
    await page.keyboard.press('Enter');
    await expect.poll(() => banner(page).textContent(), { timeout: patience(30_000) }).toContain('Incorrect passphrase or corrupted vault.');
    await shot(page, '07-wrong-passphrase');
    await page.getByLabel('Vault passphrase').fill(PASSPHRASE);
    await page.keyboard.press('Enter');
    await expect.poll(() => page.getByTestId('project-screen').isVisible(), { timeout: patience(30_000) }).toBe(true);
    expect(await page.locator('.sc-file').textContent()).toContain(
      'Source location is not stored for privacy. Add this workbook again to relink it.',
    );
    await shot(page, '08-reopened');

    const after = await vaultOnDisk(root, PASSPHRASE);
    expect(after.entries).toEqual(before.entries);
    const byValue = new Map(after.entries.map((e) => [e.originalValue, e]));
    expect(byValue.get(clientCo)).toMatchObject({ decision: 'approved', entityType: 'Company' });
    expect(byValue.get(falsePositive)).toMatchObject({ decision: 'false_positive' });
    expect(byValue.get(preparer)).toMatchObject({ placeholder: 'Preparer-0001' });
    expect(byValue.get('Kleinplaas Vervoer')).toMatchObject({ decision: 'manually_added', placeholder: manualPlaceholder });
    await page.close();
  }, patience(240_000));
});

describe('the shell', () => {
  async function openFresh(page: Page, files: string[]): Promise<string> {
    const root = freshDir('scrubber-shell-project');
    await createProjectInPage(page, host, root, 'Shell', PASSPHRASE, files);
    return root;
  }

  it('stays on the Project screen when every file fails, with the count in the banner until dismissed', async () => {
    const page = await browser.context.newPage();
    const broken = join(work, 'broken one.xlsx');
    const other = join(work, 'broken two.xlsx');
    writeFileSync(broken, 'not a workbook');
    writeFileSync(other, 'PK\u0003\u0004');
    await openFresh(page, [broken, other]);
    await page.getByRole('button', { name: 'Scan workbooks' }).click();
    await expect.poll(() => banner(page).textContent(), { timeout: patience(30_000) }).toContain(
      '2 file(s) could not be read - see the file list. The rest were scanned.',
    );
    expect(await page.getByTestId('project-screen').isVisible()).toBe(true);
    expect(await page.locator('.sc-file .sc-notice--error').allTextContents()).toEqual([
      'Could not read this file as an XLSX workbook. It may be corrupted, password-protected, or not a real .xlsx file.',
      'Could not read this file as an XLSX workbook. It may be corrupted, password-protected, or not a real .xlsx file.',
    ]);
    await shot(page, '09-all-failed');
    // It stays while the user works, and goes on Dismiss.
    await page.getByRole('button', { name: 'Remove' }).first().click();
    expect(await banner(page).count()).toBe(1);
    await page.getByRole('button', { name: 'Dismiss' }).click();
    expect(await banner(page).count()).toBe(0);
    await page.close();
  }, patience(120_000));

  it('saves under "Saving project…" when the step changes with unsaved changes', async () => {
    const page = await browser.context.newPage();
    const root = await openFresh(page, [corpus.paths[1]!]);
    await page.getByRole('button', { name: 'Scan workbooks' }).click();
    await expect.poll(() => page.getByTestId('review-screen').isVisible(), { timeout: patience(60_000) }).toBe(true);
    await page.getByRole('button', { name: 'Approve all pending high-confidence' }).click();
    for (;;) {
      const pending = page.locator('tbody tr').getByRole('button', { name: 'Approve', exact: true });
      if ((await pending.count()) === 0) break;
      await pending.first().click();
    }
    const overlays: string[] = [];
    await page.exposeFunction('__noteOverlay', (text: string) => overlays.push(text));
    await page.evaluate(() => {
      new MutationObserver(() => {
        const box = document.querySelector('[data-testid="busy-overlay"]');
        if (box) (window as unknown as { __noteOverlay(t: string): void }).__noteOverlay(box.textContent ?? '');
      }).observe(document.body, { childList: true, subtree: true });
    });
    await page.getByRole('button', { name: /^Continue to export/ }).click();
    await eventually(() => page.getByTestId('export-screen').isVisible()).toBe(true);
    await eventually(() => overlays.includes('Saving project…')).toBe(true);
    await expect.poll(() => page.getByTestId('busy-overlay').count(), { timeout: patience(30_000) }).toBe(0);
    const vault = await vaultOnDisk(root, PASSPHRASE);
    expect(vault.entries.length).toBeGreaterThan(5);
    expect(vault.entries.every((e) => e.decision === 'approved')).toBe(true);
    await page.close();
  }, patience(120_000));

  it('goes back to Welcome with no project open from the crash screen', async () => {
    const page = await browser.context.newPage();
    await page.addInitScript(() => {
      (window as unknown as Record<string, unknown>).__TOLVAR_CRASH_PROBE__ = 'probe: the review table failed';
    });
    await page.goto(host.url + '/');
    await eventually(() => page.getByText('Something went wrong').isVisible()).toBe(true);
    await shot(page, '10-crash');
    await page.evaluate(() => {
      delete (window as unknown as Record<string, unknown>).__TOLVAR_CRASH_PROBE__;
    });
    await page.getByRole('button', { name: 'Back to project picker' }).click();
    await eventually(() => page.getByTestId('welcome-screen').isVisible()).toBe(true);
    expect(await page.getByTestId('project-pill').count()).toBe(0);
    await page.close();
  }, patience(60_000));
});
