// The Historical Import page in Chromium against the test host, worked with the
// keyboard: refusals, the staging area's issue groups, a commit written to the file,
// the leasehold attestation, and a zip bomb refused without harming the page.
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { browserSession } from '../lib/session';
import { deflatedZeros, zipPackage } from '../../apps/assetdesk/web/src/import/testWorkbooks';
import { acceptedConfig, computer, writeRegister } from './fixtures';
import { patience } from '../lib/patience';

const session = browserSession('assetdesk', { hostPerTest: true });

const shot = (p: Page, name: string) => p.screenshot({ path: join(process.env.ASSETDESK_SHOTS ?? session.host.dataDir, name), fullPage: true });

async function openImport(assets: object[] = [computer('COMP0001')]): Promise<{ p: Page; path: string }> {
  const host = await session.startHost();
  acceptedConfig(host.dataDir);
  const path = writeRegister(host.dataDir, 'acme', 'Acme', assets);
  const page = await session.newPage();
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
    await upload(p, 'assets.xls', Buffer.from('not a workbook'), 'Choose a file');
    await p.getByText('Unsupported file type "assets.xls". Please upload a .xlsx, .csv, or .txt file.').waitFor();

    await upload(p, 'legacy.csv', Buffer.from(CSV), 'Choose a file');
    await p.getByTestId('staging-summary').getByText('1 valid · 3 errors · 4 total rows').waitFor();
    for (const id of ['ambiguous-dates', 'negative-amounts', 'unknown-category', 'missing-tax-info']) await p.getByTestId(`issue-${id}`).waitFor();
    await shot(p, 'import-staged.png');

    await p.getByRole('button', { name: /^Commit Valid Assets/ }).focus();
    await p.keyboard.press('Enter');
    const confirm = p.getByTestId('import-confirm');
    await confirm.getByRole('heading', { name: 'Confirm Import' }).waitFor();
    expect(await confirm.locator('li').allTextContents()).toEqual([
      '1 new asset will be added (1 imported).',
      '3 error rows will be skipped and remain in the staging area.',
    ]);
    expect(await confirm.locator('em').textContent()).toBe('skipped');
    await confirm.getByRole('button', { name: 'Confirm & Commit to Ledger' }).focus();
    await p.keyboard.press('Enter');
    const banner = p.getByTestId('import-banner');
    await banner.getByText('Import complete.').waitFor();
    expect(await banner.locator('p').allTextContents()).toEqual([
      'Import complete.',
      '1 new asset added to the register.',
      '3 rows could not be imported and remain in the staging area below — fix or discard them, or start another import.',
    ]);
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
    await upload(p, 'lease.csv', Buffer.from(csv), 'Choose a file');
    await p.getByRole('button', { name: /^Commit Valid Assets/ }).focus();
    await p.keyboard.press('Enter');
    await p.getByRole('button', { name: 'Confirm & Commit to Ledger' }).focus();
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

  it('fixes an error row in the row editor and commits a legacy import after its confirmation', async () => {
    const { p, path } = await openImport();
    const csv = [
      'Code,Name,Category,Purchase Date,Cost,Useful Life,Residual,Tax Treatment,Lease Term',
      'V1,Dell laptop,Computer,2024-04-01,15000,3,0,,',
      'R1,Old desk,Furniture & fittings,,4000,8,0,,',
      'A1,Office desk,Furniture & fittings,03/04/2020,4000,8,0,,',
    ].join('\n');
    await upload(p, 'legacy.csv', Buffer.from(csv), 'Choose a file');
    await p.getByTestId('staging-summary').getByText('1 valid · 1 flagged for review · 1 error · 3 total rows').waitFor();
    // A click on the error row opens its editor.
    const errorRow = p.getByTestId('staging-table').locator('tbody tr', { hasText: 'Office desk' });
    expect(await errorRow.getAttribute('title')).toBe('Click to fix this row');
    await errorRow.locator('td').first().click();
    const editor = p.getByRole('dialog', { name: /^Edit Row \d+$/ });
    await editor.waitFor();
    await editor.getByText('Ambiguous date "03/04/2020" — could be DD/MM or MM/DD; use YYYY-MM-DD.').waitFor();
    // Cancel changes nothing.
    await editor.getByRole('button', { name: 'Cancel' }).click();
    await editor.waitFor({ state: 'detached' });
    await p.getByRole('button', { name: /^Edit row \d+$/ }).last().click();
    await editor.getByRole('combobox', { name: 'Asset Category' }).waitFor();
    expect((await editor.getByRole('combobox', { name: 'Asset Category' }).textContent())?.trim()).toBe('Furniture & fittings');
    const date = editor.getByLabel('Purchase Date');
    await date.click();
    await p.keyboard.press('Control+A');
    await p.keyboard.type('2020-04-03');
    // Enter takes the typed date.
    await p.keyboard.press('Enter');
    await shot(p, 'import-row-editor.png');
    await editor.getByRole('button', { name: 'Save & Re-validate' }).click();
    await editor.waitFor({ state: 'detached' });
    await p.getByTestId('staging-summary').getByText('2 valid · 1 flagged for review · 0 errors · 3 total rows').waitFor();

    await p.getByRole('button', { name: 'Commit Valid Assets (+ 1 flagged for review)' }).click();
    const confirm = p.getByTestId('import-confirm');
    await confirm.getByRole('heading', { name: 'Confirm Legacy Take-on Import' }).waitFor();
    expect(await confirm.getByTestId('legacy-confirmation').textContent()).toBe(
      'You are importing a legacy register with unresolved issues. Tolvar will preserve the imported values, but some depreciation, tax, deferred tax, and PPE note calculations may be incomplete or require review. These issues will appear in Register Health.',
    );
    expect(await confirm.locator('li').allTextContents()).toEqual([
      '3 new assets will be added (2 imported, 1 resolved).',
      '1 legacy asset will be imported with unresolved issues and flagged for review in Register Health.',
    ]);
    await shot(p, 'import-confirm-legacy.png');
    await confirm.getByRole('button', { name: 'Import as legacy register and flag issues' }).click();
    await p.getByTestId('import-banner').getByText('1 asset was imported with unresolved issues and flagged for review. These remain visible in Register Health until resolved.').waitFor();
    expect(await p.getByTestId('staging-table').count()).toBe(0);
    const saved = JSON.parse(readFileSync(path, 'utf8'));
    const byCode = Object.fromEntries(saved.assets.map((a: { code: string }) => [a.code, a]));
    expect(Object.keys(byCode).sort()).toEqual(['A1', 'COMP0001', 'R1', 'V1']);
    expect(byCode.A1).toMatchObject({ purchaseDate: '2020-04-03', origin: 'resolved' });
    expect(byCode.V1).toMatchObject({ origin: 'imported' });
    await p.getByRole('button', { name: 'Start another import' }).click();
    await p.getByTestId('drop-zone').waitFor();
  });

  it('keeps the confirmation, its message and every staged row when the register cannot be saved', async () => {
    // A stored disposal date the native check refuses makes every save of this register fail.
    const { p, path } = await openImport([computer('COMP0001', { origin: 'imported', disposed: true, disposalDate: '2024/05/01' })]);
    const before = readFileSync(path, 'utf8');
    await upload(p, 'legacy.csv', Buffer.from(CSV), 'Choose a file');
    await p.getByTestId('staging-summary').getByText('4 total rows', { exact: false }).waitFor();
    await p.getByRole('button', { name: /^Commit Valid Assets/ }).click();
    const confirm = p.getByTestId('import-confirm');
    await confirm.getByRole('button', { name: 'Confirm & Commit to Ledger' }).click();
    const alert = confirm.getByRole('alert');
    await alert.waitFor();
    expect((await alert.textContent())?.trim().length).toBeGreaterThan(0);
    expect(await p.getByTestId('import-banner').count()).toBe(0);
    expect(await p.getByTestId('staging-table').locator('tbody tr').count()).toBe(4);
    expect(readFileSync(path, 'utf8')).toBe(before);
  });

  it('opens the import guide over a page that does not scroll, and closes it with Got it', async () => {
    const { p } = await openImport();
    await p.getByRole('button', { name: 'Full import guide' }).click();
    const guide = p.getByTestId('import-guide');
    await guide.getByRole('heading', { name: 'How to import assets' }).waitFor();
    for (const heading of ['Migrating an old register', 'The tax update engine', 'Why errors show up']) await guide.getByRole('heading', { name: heading }).waitFor();
    expect(await p.evaluate(() => document.body.style.overflow)).toBe('hidden');
    await shot(p, 'import-guide.png');
    await guide.getByRole('button', { name: 'Got it' }).click();
    await guide.waitFor({ state: 'detached' });
    expect(await p.evaluate(() => document.body.style.overflow)).toBe('');
  });

  it('refuses a zip bomb with the sentence and keeps working', async () => {
    const { p } = await openImport();
    const bomb = await deflatedZeros(1024 * 1024 * 1024);
    const bytes = zipPackage([{ name: 'xl/worksheets/sheet1.xml', method: 8, crc: bomb.crc, size: 1000, data: bomb.data }]);
    const file = join(session.host.dataDir, 'bomb.xlsx');
    writeFileSync(file, bytes);
    await upload(p, 'bomb.xlsx', readFileSync(file), 'Choose a file');
    await p.getByText(/The workbook is too large to read safely: /).waitFor({ timeout: patience(60_000) });
    await shot(p, 'import-bomb.png');
    await upload(p, 'legacy.csv', Buffer.from(CSV), 'Choose a file');
    await p.getByTestId('staging-summary').getByText('4 total rows', { exact: false }).waitFor();
  }, patience(120_000));
});
