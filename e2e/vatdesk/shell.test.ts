// vatdesk's shell in Chromium against the test host: what is saved and when (counted
// on the bridge), the status texts, the start-up load's outcomes, the removal of a
// client and the export of its working paper.
import { existsSync, mkdirSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import ExcelJS from 'exceljs';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { freshDir } from '../lib/paths';
import { startTesthost, type Testhost } from '../lib/testhost';
import { openVatdesk, setUpClient, sleep } from '../lib/vatdesk';
import { patience } from '../lib/patience';

const FILE = 'vatdesk-workbook.json';

let browser: Browser;
beforeAll(async () => {
  browser = await launchChromium();
});
afterAll(async () => {
  await browser?.close();
});

async function withHost<T>(body: (host: Testhost) => Promise<T>): Promise<T> {
  const host = await startTesthost('vatdesk');
  try {
    return await body(host);
  } finally {
    await host.stop();
  }
}

const stored = (host: Testhost) => JSON.parse(readFileSync(join(host.dataDir, FILE), 'utf8'));
const workbookFiles = (host: Testhost) => readdirSync(host.dataDir).filter((name) => name.startsWith('vatdesk-')).sort();

describe('autosave and Save', () => {
  it('saves nothing on a first start, then once 800 ms after a client is set up (FY2025, February, monthly: 12 periods)', () =>
    withHost(async (host) => {
      const { page, saves } = await openVatdesk(browser, host);
      await page.getByText('No saved clients yet').waitFor();
      expect(await page.locator('.vat-notices').count()).toBe(0);
      await sleep(1200);
      expect(saves).toEqual([]);
      await setUpClient(page, { name: 'Demo Farming (Pty) Ltd', vatNumber: '4123456789', month: 'February', year: 2025 });
      await expect.poll(() => saves.length, { timeout: patience(15_000) }).toBe(1);
      await sleep(1200);
      expect(saves.length).toBe(1);
      const client = stored(host).clients[0];
      expect(client.clientName).toBe('Demo Farming (Pty) Ltd');
      expect(client.periods.map((p: { periodCode: string }) => p.periodCode)).toEqual([
        '202403', '202404', '202405', '202406', '202407', '202408', '202409', '202410', '202411', '202412', '202501', '202502',
      ]);
      await page.close();
    }));

  it('sends one save for ten edits 100 ms apart, 800 ms after the last', () =>
    withHost(async (host) => {
      const { page, saves } = await openVatdesk(browser, host);
      await setUpClient(page, { name: 'Custom Co', year: 2025, cycle: 'Choose periods myself' });
      await expect.poll(() => saves.length, { timeout: patience(15_000) }).toBe(1);
      const field = page.getByLabel('Add period (CCYYMM)');
      let lastEdit = 0;
      // A gap of 700 ms or more between two edits (a stalled machine, not the page)
      // may let one more save through; with every gap shorter there is exactly one.
      // Gaps are taken both here and by the page's own clock at each Enter: a loaded page
      // can take one Enter late and the next on time, which this side does not see.
      await page.evaluate(() => {
        const times: number[] = [];
        (window as unknown as { enterTimes: number[] }).enterTimes = times;
        document.addEventListener('keydown', (event) => event.key === 'Enter' && times.push(performance.now()), true);
      });
      const stalledHere: boolean[] = [];
      for (let month = 1; month <= 10; month += 1) {
        await field.fill(`2024${String(month).padStart(2, '0')}`);
        await field.press('Enter');
        if (lastEdit !== 0) stalledHere.push(Date.now() - lastEdit >= 700);
        lastEdit = Date.now();
        await sleep(100);
      }
      const enterTimes = await page.evaluate(() => (window as unknown as { enterTimes: number[] }).enterTimes);
      expect(enterTimes).toHaveLength(10);
      const stalls = stalledHere.filter((here, i) => here || enterTimes[i + 1]! - enterTimes[i]! >= 700).length;
      // Before the last edit: the setup's save, and one more per stalled gap at most.
      const before = saves.length;
      expect(before).toBeLessThanOrEqual(1 + stalls);
      // After it: exactly one save, 800 ms later, then nothing more.
      await expect.poll(() => saves.length, { timeout: patience(15_000) }).toBe(before + 1);
      expect(Date.now() - lastEdit).toBeGreaterThanOrEqual(700);
      await sleep(1200);
      expect(saves.length).toBe(before + 1);
      expect(stored(host).clients[0].periods).toHaveLength(10);
      await page.close();
    }));

  it('shows "Saved locally.", then "Changes pending autosave…", then the saved time once autosaved', () =>
    withHost(async (host) => {
      const { page } = await openVatdesk(browser, host);
      await setUpClient(page, { name: 'Status Co', year: 2025, cycle: 'Choose periods myself' });
      const status = page.locator('.vat-header__status');
      await page.getByRole('button', { name: 'Save', exact: true }).click();
      await expect.poll(() => status.textContent()).toContain('Saved locally.');
      const field = page.getByLabel('Add period (CCYYMM)');
      await field.fill('202501');
      await field.press('Enter');
      await expect.poll(() => status.textContent()).toContain('Changes pending autosave…');
      await expect.poll(() => status.textContent(), { timeout: patience(5000) }).toMatch(/^Saved locally \d{4}-\d\d-\d\d \d\d:\d\d:\d\d/);
      expect(await status.textContent()).not.toContain('pending');
      await page.close();
    }));

  it('reports two autosave failures once', () =>
    withHost(async (host) => {
      const { page, saves } = await openVatdesk(browser, host);
      // After the load: a folder where the write's temporary file goes makes every save fail.
      mkdirSync(join(host.dataDir, 'vatdesk-workbook.tmp', 'held'), { recursive: true });
      await setUpClient(page, { name: 'Failing Co', year: 2025, cycle: 'Choose periods myself' });
      const status = page.locator('.vat-header__status');
      await expect.poll(() => status.textContent(), { timeout: patience(5000) }).toBe('Autosave is unavailable here — use Save to store your work.');
      const field = page.getByLabel('Add period (CCYYMM)');
      await field.fill('202501');
      await field.press('Enter');
      await expect.poll(() => saves.length, { timeout: patience(15_000) }).toBe(2);
      await sleep(300);
      expect(await status.locator('p').allTextContents()).toEqual([
        'Autosave is unavailable here — use Save to store your work.',
        'Period Jan 2025 (202501) added.',
      ]);
      await page.getByRole('button', { name: 'Save', exact: true }).click();
      await expect.poll(() => status.textContent()).toMatch(/^Save failed: /);
      await page.close();
    }));
});

describe('the start-up load', () => {
  it('after a failed load sends no save in the run, says why on Save, and leaves the file and backup as they were', () =>
    withHost(async (host) => {
      const damaged = '{"version": 2, "clients": [';
      writeFileSync(join(host.dataDir, FILE), damaged);
      const { page, saves } = await openVatdesk(browser, host);
      const notices = page.locator('.vat-notices');
      await expect.poll(() => notices.textContent()).toMatch(/^Vatdesk could not open the saved data\. The active file was not replaced\. ./);
      const before = workbookFiles(host);
      await setUpClient(page, { name: 'After Failure', year: 2025 });
      await sleep(1500);
      await page.getByRole('button', { name: 'Save', exact: true }).click();
      await expect
        .poll(() => page.locator('.vat-header__status').textContent())
        .toContain('Save failed: Vatdesk could not open the saved data when it started, so nothing is saved in this run');
      // The removal's save is refused too.
      await page.getByRole('button', { name: 'Switch client' }).click();
      await host.queueDialogAnswers([join(freshDir('vatdesk-removal'), 'paper.xlsx')]);
      await page.getByRole('button', { name: 'Remove' }).click();
      await page.getByRole('button', { name: 'Export to Excel & remove' }).click();
      await page.getByRole('dialog').getByText(/^Remove failed: Vatdesk could not open the saved data/).waitFor();
      expect(saves).toEqual([]);
      expect(readFileSync(join(host.dataDir, FILE), 'utf8')).toBe(damaged);
      expect(workbookFiles(host)).toEqual(before);
      await page.close();
    }));

  it('opens the active client recovered from the backup, shows the notice and saves the recovered store 800 ms later', () =>
    withHost(async (host) => {
      const good = {
        version: 2,
        activeClientId: 'c1',
        updatedAt: '2025-01-01T00:00:00.000Z',
        clients: [{ id: 'c1', clientName: 'Recovered Co', vatNumber: '', financialYear: 2025, financialYearEndMonth: 2, periodType: 'custom', periods: [], updatedAt: '2025-01-01T00:00:00.000Z' }],
      };
      writeFileSync(join(host.dataDir, `${FILE}.bak`), JSON.stringify(good));
      writeFileSync(join(host.dataDir, FILE), 'not json');
      const { page, saves } = await openVatdesk(browser, host);
      await page.getByRole('heading', { name: 'Recovered Co', level: 2 }).waitFor();
      expect(await page.evaluate(() => document.activeElement?.id)).toBe('active-client-name');
      expect((await page.locator('.vat-header__status').textContent())!.length).toBeGreaterThan(0);
      await expect.poll(() => saves.length, { timeout: patience(15_000) }).toBe(1);
      expect(stored(host).clients[0].clientName).toBe('Recovered Co');
      await page.close();
    }));

  it('shows the start page when the active client id names no client', () =>
    withHost(async (host) => {
      writeFileSync(
        join(host.dataDir, FILE),
        JSON.stringify({ version: 2, activeClientId: 'gone', updatedAt: '2025-01-01T00:00:00.000Z', clients: [{ id: 'c1', clientName: 'Kept Co', financialYear: 2025, financialYearEndMonth: 2, periodType: 'custom', periods: [] }] }),
      );
      const { page } = await openVatdesk(browser, host);
      await page.getByRole('heading', { name: 'Open existing client' }).waitFor();
      await page.getByText('Kept Co').waitFor();
      expect(await page.getByRole('button', { name: 'Switch client' }).count()).toBe(0);
      await page.close();
    }));
});

describe('removal and export', () => {
  it('keeps the client when the export is cancelled, removes it after the export and save', () =>
    withHost(async (host) => {
      const { page } = await openVatdesk(browser, host);
      await setUpClient(page, { name: 'Leaving Co', year: 2025 });
      await page.getByRole('button', { name: 'Switch client' }).click();
      await page.getByRole('button', { name: 'Remove' }).click();
      const dialog = page.getByRole('dialog', { name: 'Remove client' });
      await host.queueDialogAnswers([null]);
      await dialog.getByRole('button', { name: 'Export to Excel & remove' }).click();
      await dialog.getByText('Removal cancelled — the client was kept because the evidence export was cancelled.').waitFor();
      await dialog.getByRole('button', { name: 'Cancel' }).click();
      expect(await page.getByText('Leaving Co').count()).toBe(1);
      const target = join(freshDir('vatdesk-removal'), 'Leaving.xlsx');
      await host.queueDialogAnswers([target]);
      await page.getByRole('button', { name: 'Remove' }).click();
      await page.keyboard.press('Tab');
      await page.keyboard.press('Enter');
      await page.getByText(`Client removed. Evidence workbook exported to ${target}.`).waitFor();
      await page.getByText('No saved clients yet').waitFor();
      expect(existsSync(target)).toBe(true);
      expect(stored(host).clients).toEqual([]);
      await page.close();
    }));

  it('exports the working paper with nine sheets, and says when the export was cancelled', () =>
    withHost(async (host) => {
      const { page } = await openVatdesk(browser, host);
      await setUpClient(page, { name: 'Export Co', year: 2025 });
      const status = page.locator('.vat-header__status');
      await host.queueDialogAnswers([null]);
      await page.getByRole('button', { name: 'Export Excel' }).first().click();
      // The first export also loads the working-paper builder.
      await expect.poll(() => status.textContent(), { timeout: patience(20_000) }).toContain('Export cancelled.');
      const target = join(freshDir('vatdesk-export'), 'paper.xlsx');
      await host.queueDialogAnswers([target]);
      await page.getByRole('button', { name: 'Export Excel' }).first().click();
      await expect.poll(() => status.textContent(), { timeout: patience(20_000) }).toContain(`Exported to ${target}`);
      const book = new ExcelJS.Workbook();
      await book.xlsx.readFile(target);
      expect(book.worksheets).toHaveLength(9);
      await page.close();
    }));
});
