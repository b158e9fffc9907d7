// The weekly sheets screen as a new user works it, in Chromium against fuelbook's test
// host: generate TA1's sheet for the current week with the keyboard, print it (the
// native side writes prints/<sheet id>.html and hands it to the opener), and find the
// sheet Printed in the company's file on disk.
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { claimFixture, weekSheet } from '../../apps/fuelbook/web/src/lib/claim/testing/claimFixture';
import type { DieselDocument } from '../../apps/fuelbook/web/src/lib/model/document';
import { isoWeekOf } from '../../apps/fuelbook/web/src/lib/model/isoWeeks';
import { launchChromium, type Browser } from '../lib/chromium';
import { patience } from '../lib/patience';
import { startTesthost, type Testhost } from '../lib/testhost';
import { openFromMenu, openProgram } from './support/programPages';

let browser: Browser;
beforeAll(async () => {
  browser = await launchChromium();
});
afterAll(async () => {
  await browser?.close();
});

async function shot(page: Page, name: string) {
  const folder = process.env.TOLVAR_SCREENSHOTS;
  if (folder) await page.screenshot({ path: join(folder, `fuelbook-sheets-${name}.png`), fullPage: true });
}

async function openCompany(host: Testhost, doc: DieselDocument): Promise<string> {
  const loaded = (await host.invoke('load_diesel_workspace')).value as { workspace: { activeEntityId: string; revision: number } };
  const entityId = loaded.workspace.activeEntityId;
  const saved = await host.invoke('save_diesel_document', {
    entityId, expectedWorkspaceRevision: loaded.workspace.revision, allowUnregisteredEntity: false, document: doc,
  });
  expect(saved.ok).toBe(true);
  return entityId;
}

describe('weekly sheets in the browser', () => {
  it('generates, prints and marks Printed the sheet of TA1 for this week', async () => {
    const host = await startTesthost('fuelbook');
    const page = await browser.context.newPage();
    try {
      const entityId = await openCompany(host, { ...claimFixture(), sheets: [] });
      const onDisk = () => JSON.parse(readFileSync(join(host.dataDir, 'entities', entityId, 'document.json'), 'utf8')) as DieselDocument;
      await page.setViewportSize({ width: 1366, height: 900 });
      await openProgram(page, host.url);
      await openFromMenu(page, 'sheets');
      const week = isoWeekOf(new Date().toISOString().slice(0, 10));
      await page.getByText('No sheets yet.').waitFor({ timeout: patience(30_000) });
      expect(await page.getByLabel('ISO week').inputValue()).toBe(week);
      expect(await page.getByRole('combobox', { name: 'Tank' }).textContent()).toContain('TA1: Main tank');

      // Keyboard only: from the week field, Tab to the button and press Enter.
      await page.getByLabel('ISO week').focus();
      await page.keyboard.press('Tab');
      expect(await page.evaluate(() => document.activeElement?.textContent)).toBe('Generate week sheet');
      await page.keyboard.press('Enter');
      const generated = page.locator('main').getByRole('status');
      await expect.poll(() => generated.textContent(), { timeout: patience(20_000) }).toMatch(/^Generated sheet-.+ \(3 pages\)\.$/);
      const sheetId = /^Generated (\S+) /.exec((await generated.textContent())!)![1]!;
      expect(sheetId).toMatch(new RegExp(`^sheet-${week}-TA1-[0-9a-z]+$`));
      await expect.poll(() => onDisk().sheets.map((s) => [s.id, s.status]), { timeout: patience(20_000) }).toEqual([[sheetId, 'Generated']]);
      expect(onDisk().tankWeeks.some((w) => w.isoWeek === week && w.tankEntityId === 'tank-1')).toBe(true);
      await shot(page, 'generated');

      await page.getByRole('button', { name: `Print / PDF ${sheetId}` }).click();
      await expect.poll(() => generated.textContent(), { timeout: patience(30_000) })
        .toBe('Opened in your browser. Use the print dialog (⌘P) and Save as PDF, Landscape A4.');
      const printFile = join(host.dataDir, 'prints', `${sheetId}.html`);
      expect((await host.opened()).filter((e) => e.kind === 'open_path')).toEqual([{ kind: 'open_path', path: printFile }]);
      await expect.poll(() => onDisk().sheets[0]!.status, { timeout: patience(20_000) }).toBe('Printed');
      expect(await page.getByRole('row').nth(1).getByText('Printed').count()).toBe(1);
      await shot(page, 'printed');

      // The file the opener got is the whole sheet, with real CODE128 bars and the automatic print call.
      expect(existsSync(printFile)).toBe(true);
      const printed = await browser.context.newPage();
      await printed.route('**/*', (route) => (route.request().url().startsWith('file:') ? route.continue() : route.abort()));
      await printed.addInitScript(() => { window.print = () => undefined; });
      await printed.goto(`file://${printFile}`);
      expect(await printed.locator('section.sheet-page').count()).toBe(3);
      expect(await printed.locator('footer.footer svg g rect').count()).toBeGreaterThan(60);
      expect(await printed.title()).toBe(`KARO-TA1-${week}`);
      expect(readFileSync(printFile, 'utf8')).toContain('window.print()');
      await printed.close();
    } finally {
      await page.close();
      await host.stop();
    }
  }, patience(180_000));

  it('shows why a print failed and leaves the sheet Generated, with its tank week ensured', async () => {
    const host = await startTesthost('fuelbook');
    const page = await browser.context.newPage();
    try {
      const sheet = weekSheet('sheet-w20', '2026-W20', '2026-05-11', '2026-05-17', 'Generated');
      const entityId = await openCompany(host, { ...claimFixture(), sheets: [sheet] });
      const onDisk = () => JSON.parse(readFileSync(join(host.dataDir, 'entities', entityId, 'document.json'), 'utf8')) as DieselDocument;
      // A file where the prints folder belongs: the native side cannot write the sheet.
      writeFileSync(join(host.dataDir, 'prints'), 'not a folder');
      await openProgram(page, host.url);
      await openFromMenu(page, 'sheets');
      await page.getByRole('button', { name: 'Print / PDF sheet-w20' }).click();
      await expect.poll(() => page.locator('main').getByRole('status').textContent(), { timeout: patience(30_000) })
        .toBe('Cannot create prints folder: prints is not a regular folder');
      await expect.poll(() => onDisk().tankWeeks.some((w) => w.isoWeek === '2026-W20'), { timeout: patience(20_000) }).toBe(true);
      expect(onDisk().sheets.map((s) => s.status)).toEqual(['Generated']);
      expect((await host.opened()).filter((e) => e.kind === 'open_path')).toEqual([]);
      expect(await page.getByRole('button', { name: 'Print / PDF sheet-w20' }).isEnabled()).toBe(true);
    } finally {
      await page.close();
      await host.stop();
    }
  }, patience(120_000));
});
