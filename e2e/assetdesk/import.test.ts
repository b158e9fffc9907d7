// The Historical Import page in Chromium against the test host, worked with the
// keyboard: refusals, the staging area's issue groups, a commit written to the file,
// the leasehold attestation, and a zip bomb refused without harming the page.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, afterEach, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { startTesthost, type Testhost } from '../lib/testhost';
import { deflatedZeros, zipPackage } from '../../apps/assetdesk/web/src/import/testWorkbooks';
import { acceptedConfig, computer, writeRegister } from './fixtures';

let browser: Browser;
let host: Testhost | undefined;
let page: Page | undefined;

beforeAll(async () => {
  browser = await launchChromium();
});
afterAll(async () => {
  await browser?.close();
});
afterEach(async () => {
  await page?.close();
  await host?.stop();
  page = undefined;
  host = undefined;
});

const shot = (p: Page, name: string) => p.screenshot({ path: join(process.env.ASSETDESK_SHOTS ?? host!.dataDir, name), fullPage: true });

async function openImport(): Promise<{ p: Page; path: string }> {
  host = await startTesthost('assetdesk');
  acceptedConfig(host.dataDir);
  const path = writeRegister(host.dataDir, 'acme', 'Acme', [computer('COMP0001')]);
  page = await browser.context.newPage();
  await page.setViewportSize({ width: 1400, height: 1000 });
  await page.goto(host.url + '/');
  await page.getByRole('button', { name: 'Acme', exact: true }).click();
  await page.getByTestId('header-company').waitFor();
  await page.getByRole('button', { name: 'Import', exact: true }).focus();
  await page.keyboard.press('Enter');
  await page.getByRole('heading', { name: 'Historical Import' }).waitFor();
  return { p: page, path };
}

/** Opens the file chooser from the focused drop zone or button with Enter. */
async function upload(p: Page, name: string, buffer: Buffer, opener: string) {
  const chooser = p.waitForEvent('filechooser');
  await p.getByRole('button', { name: opener }).focus();
  await p.keyboard.press('Enter');
  await (await chooser).setFiles({ name, mimeType: 'application/octet-stream', buffer });
}

const CSV = [
  'Code,Name,Category,Purchase Date,Cost,Useful Life,Residual,Tax Treatment,Lease Term',
  'V1,Dell laptop,Computer,2024-04-01,15000,3,0,,',
  'A1,Office desk,Furniture,03/04/2020,4000,8,0,,',
  ',Total fixed assets,,,19000,,,,',
  'N1,Returned printer,Office equipment,2024-01-01,-300,5,0,,',
].join('\n');

describe('historical import', () => {
  it('stages a CSV, shows the issue groups and commits only the valid asset', async () => {
    const { p, path } = await openImport();
    await upload(p, 'assets.xls', Buffer.from('not a workbook'), 'Choose a file to import');
    await p.getByText('Unsupported file type "assets.xls". Please upload a .xlsx, .csv, or .txt file.').waitFor();

    await upload(p, 'legacy.csv', Buffer.from(CSV), 'Choose a file to import');
    await p.getByTestId('staging-summary').getByText('1 valid · 3 errors · 4 total rows').waitFor();
    for (const id of ['ambiguous-dates', 'negative-amounts', 'unknown-category', 'missing-tax-info']) await p.getByTestId(`issue-${id}`).waitFor();
    await shot(p, 'import-staged.png');

    await p.getByRole('button', { name: /^Commit Valid Assets/ }).focus();
    await p.keyboard.press('Enter');
    await p.getByTestId('import-banner').getByText('1 asset imported. 3 rows remain staged.').waitFor();
    const saved = JSON.parse(readFileSync(path, 'utf8'));
    expect(saved.assets.map((a: { code: string }) => a.code)).toEqual(['COMP0001', 'V1']);
    expect(saved.assets[1].changeHistory[0].reason).toBe('Asset imported from historical CSV');
    expect(await p.getByTestId('staging-table').locator('tbody tr').count()).toBe(3);
    await shot(p, 'import-committed.png');
  });

  it('asks for the leasehold attestation and commits nothing when it is cancelled', async () => {
    const { p, path } = await openImport();
    const before = readFileSync(path, 'utf8');
    const csv = 'Code,Name,Category,Purchase Date,Cost,Useful Life,Residual,Tax Treatment,Lease Term\nL1,Shop fit-out,Leasehold Improvements,2024-04-01,90000,10,0,11(g),5';
    await upload(p, 'lease.csv', Buffer.from(csv), 'Choose a file to import');
    await p.getByRole('button', { name: /^Commit Valid Assets/ }).focus();
    await p.keyboard.press('Enter');
    const dialog = p.getByRole('dialog');
    await dialog.getByText('Section 11(g) — Leasehold Improvements').waitFor();
    await shot(p, 'import-attestation.png');
    await dialog.getByRole('button', { name: 'Cancel' }).focus();
    await p.keyboard.press('Enter');
    await dialog.waitFor({ state: 'detached' });
    expect(readFileSync(path, 'utf8')).toBe(before);
    expect(await p.getByTestId('staging-table').locator('tbody tr').count()).toBe(1);
  });

  it('refuses a zip bomb with the sentence and keeps working', async () => {
    const { p } = await openImport();
    const bomb = await deflatedZeros(1024 * 1024 * 1024);
    const bytes = zipPackage([{ name: 'xl/worksheets/sheet1.xml', method: 8, crc: bomb.crc, size: 1000, data: bomb.data }]);
    const file = join(host!.dataDir, 'bomb.xlsx');
    writeFileSync(file, bytes);
    await upload(p, 'bomb.xlsx', readFileSync(file), 'Choose a file to import');
    await p.getByText(/The workbook is too large to read safely: /).waitFor({ timeout: 60_000 });
    await shot(p, 'import-bomb.png');
    await upload(p, 'legacy.csv', Buffer.from(CSV), 'Choose a file to import');
    await p.getByTestId('staging-summary').getByText('4 total rows', { exact: false }).waitFor();
  }, 120_000);
});
