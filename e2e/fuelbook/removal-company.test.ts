// Removing a company as a new user would, in Chromium against the test host: a second
// company with two imported weekly-sheet PDFs is removed from the Company page through
// "Backup & remove…", its confirmation and the save dialog. The saved workbook is then
// read by an independent reader (openpyxl and Base64), which rebuilds the company's
// document and both PDFs byte for byte. A retained file that changes between the
// listing and its read stops the backup and keeps the company.
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import type { DieselDocument } from '../../apps/fuelbook/web/src/lib/model/document';
import { browserSession } from '../lib/session';
import { freshDir } from '../lib/paths';
import { patience } from '../lib/patience';
import type { Testhost } from '../lib/testhost';
import { readBackup, SECOND, twoCompanies, type Workspace } from './support/removalCompanies';

const session = browserSession('fuelbook', { hostPerTest: true });
const WEEKS = ['2026-W10', '2026-W11'];

async function openCompanyPage(host: Testhost): Promise<{ page: Page; dialogs: string[] }> {
  const page = await session.newPage();
  await page.setViewportSize({ width: 1366, height: 900 });
  const dialogs: string[] = [];
  page.on('dialog', (dialog) => {
    dialogs.push(dialog.message());
    void dialog.accept();
  });
  await page.goto(host.url);
  await page.getByRole('heading', { name: 'Dashboard', level: 1 }).waitFor({ timeout: patience(30_000) });
  await page.locator('[data-page="company"]').click();
  await page.getByRole('heading', { name: 'Your companies' }).waitFor();
  return { page, dialogs };
}

describe('removing a company', () => {
  it('saves a complete backup, proves it and removes only that company', async () => {
    const host = await session.startHost();
    const { first, pdfs } = await twoCompanies(host, WEEKS);
    const before = JSON.parse(readFileSync(join(host.dataDir, 'workspace.json'), 'utf8')) as Workspace;
    const { page, dialogs } = await openCompanyPage(host);

    // The document the page saves for the company just before its backup becomes its document.json.
    let lastSaved: unknown = null;
    page.on('request', (request) => {
      if (!request.url().endsWith('/invoke/save_diesel_document')) return;
      const body = JSON.parse(request.postData() ?? '{}') as { entityId: string; document: unknown };
      if (body.entityId === SECOND) lastSaved = body.document;
    });
    const saveAs = join(freshDir('fuelbook-backups'), 'Rietvlei backup.xlsx');
    await host.queueDialogAnswers([saveAs]);
    await page.locator(`li[data-entity-id="${SECOND}"]`).getByRole('button', { name: 'Backup & remove…' }).click();
    await page.getByText(`Company removed only after the complete Excel backup was saved to ${saveAs}.`).waitFor({ timeout: patience(60_000) });
    expect(dialogs[0]).toMatch(/^Remove "Rietvlei Citrus Boerdery" from this computer\?/);
    const folder = process.env.TOLVAR_SCREENSHOTS;
    if (folder) await page.screenshot({ path: join(folder, 'fuelbook-removal-done.png'), fullPage: true });

    const after = JSON.parse(readFileSync(join(host.dataDir, 'workspace.json'), 'utf8')) as Workspace;
    expect(after.revision).toBe(before.revision + 1);
    expect(after.activeEntityId).toBe(first);
    expect(after.entities.map((e) => e.id)).toEqual([first]);
    expect(existsSync(join(host.dataDir, 'entities', SECOND))).toBe(false);
    expect(existsSync(join(host.dataDir, 'entities', first, 'document.json'))).toBe(true);
    expect(await page.locator(`li[data-entity-id="${SECOND}"]`).count()).toBe(0);

    const backup = readBackup(saveAs);
    expect(backup.sheets).toHaveLength(13);
    const rebuilt = JSON.parse(backup.document) as DieselDocument;
    expect(rebuilt.business.name).toBe('Rietvlei Citrus Boerdery');
    expect(rebuilt.evidence.map((e) => e.id)).toEqual(['ev-2026-W10', 'ev-2026-W11']);
    expect(rebuilt).toEqual(lastSaved);
    // The two PDFs, and the document's previous version that its save kept.
    expect(Object.keys(backup.files).sort()).toEqual(['document.json.bak', ...Object.keys(pdfs)].sort());
    for (const [path, bytes] of Object.entries(pdfs)) expect(Buffer.from(backup.files[path]!, 'base64').equals(Buffer.from(bytes))).toBe(true);
  });

  it('stops when a retained file changes between the listing and its read, and keeps the company', async () => {
    const host = await session.startHost();
    const { pdfs } = await twoCompanies(host, WEEKS);
    const before = readFileSync(join(host.dataDir, 'workspace.json'), 'utf8');
    const { page } = await openCompanyPage(host);
    const [changed] = Object.keys(pdfs).sort();
    let reads = 0;
    await page.route('**/invoke/read_diesel_retention_file', async (route) => {
      reads += 1;
      if (reads > 1) return route.continue();
      const target = join(host.dataDir, 'entities', SECOND, changed!);
      const bytes = readFileSync(target);
      bytes[bytes.length - 1] ^= 0x01;  // same size, other bytes
      writeFileSync(target, bytes);
      await route.continue();
    });
    const saveAs = join(freshDir('fuelbook-backups'), 'never.xlsx');
    await host.queueDialogAnswers([saveAs]);
    await page.locator(`li[data-entity-id="${SECOND}"]`).getByRole('button', { name: 'Backup & remove…' }).click();
    const alert = page.getByRole('alert');
    await alert.waitFor({ timeout: patience(60_000) });
    expect(await alert.textContent()).toBe(
      `The complete Excel backup was not saved. The company was not removed. Stored file "${changed}" no longer matches its inventory SHA-256.`,
    );
    expect(existsSync(saveAs)).toBe(false);
    expect(readFileSync(join(host.dataDir, 'workspace.json'), 'utf8')).toBe(before);
    expect(existsSync(join(host.dataDir, 'entities', SECOND, 'document.json'))).toBe(true);
  });
});
