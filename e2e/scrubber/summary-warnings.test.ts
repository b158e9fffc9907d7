// scrubber's Summary after an export that warns about every replaced number of a
// ledger's bank-account column, in Chromium against the test host: the warnings sit in
// a box of which only the rows in view are drawn, and scrolling reaches every one of
// them, the reminders last.
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import ExcelJS from 'exceljs';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { freshDir } from '../lib/paths';
import { approveEverything, createProjectInPage } from '../lib/scrubber';
import { startTesthost, type Testhost } from '../lib/testhost';
import { patience } from '../lib/patience';

const PASSPHRASE = 'Karoo-2026!';
const ROWS = 400;
let host: Testhost;
let browser: Browser;
let work: string;

beforeAll(async () => {
  host = await startTesthost('scrubber');
  browser = await launchChromium();
  work = freshDir('scrubber-summary-warnings');
}, patience(60_000));
afterAll(async () => {
  await browser?.close();
  await host?.stop();
  if (!process.env.TOLVAR_KEEP_SHOTS) rmSync(work, { recursive: true, force: true });
});

const eventually = <T>(read: () => T | Promise<T>) => expect.poll(read, { timeout: patience(60_000), interval: 100 });

describe('the Summary of a ledger with a warning per row', () => {
  it('draws the rows in view and reaches every warning by scrolling', async () => {
    const workbook = new ExcelJS.Workbook();
    const sheet = workbook.addWorksheet('Ledger');
    sheet.addRow(['Description', 'Bank account', 'Amount']);
    for (let r = 1; r <= ROWS; r++) sheet.addRow(['Bank charges', 62_001_234_567, r * 10]);
    const ledger = join(work, 'ledger.xlsx');
    writeFileSync(ledger, new Uint8Array(await workbook.xlsx.writeBuffer()));

    const page = await browser.context.newPage();
    page.on('dialog', (dialog) => void dialog.accept());
    const root = join(work, 'Clients', 'KAROO');
    mkdirSync(root, { recursive: true });
    await createProjectInPage(page, host, root, 'Karoo ledger', PASSPHRASE, [ledger]);
    await page.getByRole('button', { name: 'Scan workbooks' }).click();
    await eventually(() => page.getByTestId('review-screen').isVisible()).toBe(true);
    await approveEverything(page);
    await page.getByRole('button', { name: /^Continue to export/ }).click();
    await eventually(() => page.getByTestId('export-screen').isVisible()).toBe(true);
    await page.getByRole('button', { name: 'Create and verify safe copies' }).click();
    await page.locator('[data-testid="summary-screen"], [data-testid="error-banner"]').first().waitFor({ timeout: patience(120_000) });
    expect(await page.getByTestId('error-banner').isVisible() ? await page.getByTestId('error-banner').textContent() : '').toBe('');

    // A warning per replaced number, and the three reminders after them.
    const box = page.getByLabel(/^\d+ warnings and reminders$/);
    const count = Number((await box.getAttribute('aria-label'))!.split(' ')[0]);
    expect(count).toBeGreaterThanOrEqual(ROWS + 3);
    const rows = box.getByRole('listitem');
    expect(await rows.count()).toBeLessThan(100);
    await eventually(() => rows.filter({ hasText: /^Numeric cell Ledger!B2 was replaced with BankAccount-\d+\./ }).count()).toBe(1);

    // Scrolled to its end, the box draws the last rows: the reminders.
    await box.evaluate((element) => (element.scrollTop = element.scrollHeight));
    await eventually(() => rows.last().textContent()).toBe('The local mapping vault can re-identify sanitized data. It stays on this machine and must be protected.');
    expect(await rows.last().getAttribute('aria-posinset')).toBe(String(count));
    expect(await rows.count()).toBeLessThan(100);
    // The last row drawn is in view inside the box.
    const [boxArea, lastArea] = [await box.boundingBox(), await rows.last().boundingBox()];
    expect(lastArea!.y + lastArea!.height).toBeLessThanOrEqual(boxArea!.y + boxArea!.height + 1);
    expect(lastArea!.y).toBeGreaterThanOrEqual(boxArea!.y);
    await page.close();
  }, patience(300_000));
});
