// fuelbook's document store in Chromium: against the test host (the native commands,
// files checked on disk) and in a plain page without the shell's bridge (the web view's
// local storage). Edits are typed into the business name as a user would.
import { existsSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { startTesthost, type Testhost } from '../lib/testhost';
import { patience } from '../lib/patience';
import { serveStoreFrame } from './support/storeFramePage';

let browser: Browser;
beforeAll(async () => {
  browser = await launchChromium();
});
afterAll(async () => {
  await browser?.close();
});

async function withHost<T>(body: (host: Testhost) => Promise<T>): Promise<T> {
  const host = await startTesthost('fuelbook');
  try {
    return await body(host);
  } finally {
    await host.stop();
  }
}

interface Opened {
  page: Page;
  /** Bodies of the document saves the page sent, in the order they finished. */
  saves: { entityId: string; expectedWorkspaceRevision: number; document: { business: { name: string } } }[];
  dialogs: string[];
}

async function openPage(url: string, options: { plain?: boolean; holdLoad?: Promise<void> } = {}): Promise<Opened> {
  const page = await browser.context.newPage();
  await serveStoreFrame(page);
  const saves: Opened['saves'] = [];
  const dialogs: string[] = [];
  page.on('requestfinished', (request) => {
    if (new URL(request.url()).pathname === '/invoke/save_diesel_document') saves.push(JSON.parse(request.postData() ?? 'null'));
  });
  page.on('dialog', (dialog) => {
    dialogs.push(dialog.message());
    void dialog.accept();
  });
  if (options.plain) {
    // A plain browser page: the shell's bridge never appears.
    await page.addInitScript(() => Object.defineProperty(window, '__TOLVAR__', { get: () => undefined, set: () => undefined, configurable: false }));
  }
  if (options.holdLoad) {
    const held = options.holdLoad;
    await page.route('**/invoke/load_diesel_workspace', async (route) => {
      await held;
      await route.continue();
    });
  }
  await page.goto(url);
  return { page, saves, dialogs };
}

const readJson = (path: string) => JSON.parse(readFileSync(path, 'utf8'));
const workspaceOf = (host: Testhost) => readJson(join(host.dataDir, 'workspace.json'));
const documentPath = (host: Testhost, id: string) => join(host.dataDir, 'entities', id, 'document.json');
const nameField = (page: Page) => page.getByLabel('Business name');

// Adds four companies to the first one, then asks for a sixth, which is refused.
async function addUpToSixCompanies(page: Page) {
  const add = page.getByRole('button', { name: 'Add company' });
  for (let n = 2; n <= 5; n++) {
    await add.click();
    await expect.poll(() => page.locator('.fuel-frame__companies li').count(), { timeout: patience(20_000) }).toBe(n);
  }
  await add.click();
  await page.getByText('You already have 5 companies. Remove one before adding another.').waitFor();
}

describe('against the native side', () => {
  it('a new user opens the page on an empty folder and then the sample farm demo', () =>
    withHost(async (host) => {
      let release = () => {};
      const holdLoad = new Promise<void>((resolve) => (release = resolve));
      const { page } = await openPage(host.url, { holdLoad });
      await page.getByText('Opening Tolvar Fuelbook…').waitFor();
      release();
      await nameField(page).waitFor();
      expect(await page.getByText('Opening Tolvar Fuelbook…').count()).toBe(0);
      const client = workspaceOf(host).activeEntityId;

      await page.getByRole('button', { name: 'Open sample farm demo' }).click();
      await page.getByText('Sample farm demo: Tolvar (Pty) Ltd').waitFor();
      const workspace = workspaceOf(host);
      const demoId = workspace.activeEntityId;
      expect(workspace.demoSession).toEqual({ demoEntityId: demoId, returnEntityId: client });
      const demo = readJson(documentPath(host, demoId));
      expect(demo.business.name).toBe('Tolvar (Pty) Ltd');
      expect(demo.tanks.map((t: { code: string; capacityLitres: number }) => [t.code, t.capacityLitres])).toEqual([['TA1', 5000]]);
      expect(demo.tankWeeks.map((w: { id: string; openingMl: number }) => [w.id, w.openingMl])).toEqual([['tw-w28', 1_000_000]]);
      expect(demo.sheets.map((s: { id: string; identity: { sheetId: string }; pages: unknown[] }) => [s.id, s.identity.sheetId, s.pages.length]))
        .toEqual([['sheet-w28', 'BOER-TA1-2026-W28', 3]]);
      await page.screenshot({ path: join(host.dataDir, 'demo.png') });
      await page.close();
    }));

  it('three quick edits give three ordered whole-document saves, then the company is renamed', () =>
    withHost(async (host) => {
      const { page, saves } = await openPage(host.url);
      await nameField(page).click();
      await page.keyboard.type('Kar');
      await expect.poll(() => workspaceOf(host).entities[0].name, { timeout: patience(20_000) }).toBe('Kar');
      const id = workspaceOf(host).activeEntityId;
      // The browser reports a finished request a little after the host has answered it.
      await expect.poll(() => saves.length, { timeout: patience(20_000) }).toBe(3);
      expect(saves.map((s) => [s.entityId, s.document.business.name])).toEqual([[id, 'K'], [id, 'Ka'], [id, 'Kar']]);
      expect(saves.every((s) => Array.isArray((s.document as unknown as { movements: unknown[] }).movements))).toBe(true);
      expect(readJson(documentPath(host, id)).business.name).toBe('Kar');
      expect(workspaceOf(host).revision).toBe(saves[2].expectedWorkspaceRevision + 1);
      await page.close();
    }));

  it('two tabs: the second renames first, the first tab is refused, alerts and reloads with the other data', () =>
    withHost(async (host) => {
      const first = await openPage(host.url);
      await nameField(first.page).waitFor();
      const second = await openPage(host.url);
      await nameField(second.page).fill('Karoo Farms');
      await expect.poll(() => workspaceOf(host).entities[0].name, { timeout: patience(20_000) }).toBe('Karoo Farms');
      const id = workspaceOf(host).activeEntityId;

      await nameField(first.page).fill('Stale edit');
      await expect.poll(() => first.dialogs.length, { timeout: patience(20_000) }).toBe(1);
      expect(first.dialogs[0]).toMatch(/changed in another open Tolvar window/);
      expect(first.dialogs[0]).toMatch(/\n\nYour latest edit was not saved in this window\. Tolvar will now reload the current durable company\.$/);
      await expect.poll(() => nameField(first.page).inputValue(), { timeout: patience(20_000) }).toBe('Karoo Farms');
      expect(readJson(documentPath(host, id)).business.name).toBe('Karoo Farms');
      await first.page.close();
      await second.page.close();
    }));

  it('refuses a sixth client company', () =>
    withHost(async (host) => {
      const { page } = await openPage(host.url);
      await addUpToSixCompanies(page);
      expect(workspaceOf(host).entities).toHaveLength(5);
      await page.close();
    }));

  it('the demo opened twice reuses its entry; reset replaces only its document; return brings the client back unchanged', () =>
    withHost(async (host) => {
      const { page } = await openPage(host.url);
      await nameField(page).fill('Karoo Farms');
      await expect.poll(() => workspaceOf(host).entities[0].name, { timeout: patience(20_000) }).toBe('Karoo Farms');
      const client = workspaceOf(host).activeEntityId;
      await page.getByRole('button', { name: 'Open sample farm demo' }).click();
      await page.getByRole('button', { name: 'Return to client data' }).waitFor();
      const demoId = workspaceOf(host).activeEntityId;
      const clientBytes = readFileSync(documentPath(host, client), 'utf8');

      await nameField(page).fill('Demo edited');
      await expect.poll(() => readJson(documentPath(host, demoId)).business.name, { timeout: patience(20_000) }).toBe('Demo edited');
      await page.getByRole('button', { name: 'Reset sample demo' }).click();
      await expect.poll(() => readJson(documentPath(host, demoId)).business.name, { timeout: patience(20_000) }).toBe('Tolvar (Pty) Ltd');
      await page.getByRole('button', { name: 'Return to client data' }).click();
      await page.getByRole('button', { name: 'Open sample farm demo' }).waitFor();
      expect(await nameField(page).inputValue()).toBe('Karoo Farms');
      await page.getByRole('button', { name: 'Open sample farm demo' }).click();
      await page.getByRole('button', { name: 'Return to client data' }).waitFor();
      expect(workspaceOf(host).activeEntityId).toBe(demoId);
      expect(workspaceOf(host).entities).toHaveLength(2);
      await page.getByRole('button', { name: 'Return to client data' }).click();
      await page.getByRole('button', { name: 'Open sample farm demo' }).waitFor();
      // Each company action saves the open document first; the client's content stays as it was.
      const { updatedAt: _a, ...before } = JSON.parse(clientBytes);
      const { updatedAt: _b, ...after } = readJson(documentPath(host, client));
      expect(after).toEqual(before);
      await page.close();
    }));

  it('a save the native side refuses shows the not-saved notice until a later save succeeds', () =>
    withHost(async (host) => {
      const { page } = await openPage(host.url);
      await nameField(page).fill('Karoo');
      await expect.poll(() => workspaceOf(host).entities[0].name, { timeout: patience(20_000) }).toBe('Karoo');
      const id = workspaceOf(host).activeEntityId;
      const blocker = join(host.dataDir, 'entities', id, 'document.tmp');
      mkdirSync(join(blocker, 'inside'), { recursive: true });
      writeFileSync(join(blocker, 'inside', 'file'), 'x');
      await nameField(page).press('End');
      await page.keyboard.type(' Farms');
      const notice = page.getByTestId('save-failure');
      await notice.waitFor();
      expect(await notice.textContent()).toMatch(/^Your latest change was not saved: Cannot remove stale Fuelbook temporary file/);
      expect(readJson(documentPath(host, id)).business.name).toBe('Karoo');
      rmSync(blocker, { recursive: true, force: true });
      await page.keyboard.type('!');
      await expect.poll(() => readJson(documentPath(host, id)).business.name, { timeout: patience(20_000) }).toBe('Karoo Farms!');
      await notice.waitFor({ state: 'detached' });
      expect(existsSync(blocker)).toBe(false);
      await page.close();
    }));
});

describe('in a plain page (local storage)', () => {
  it('saves every edit, refuses a sixth company, and runs the demo session', () =>
    withHost(async (host) => {
      const { page, saves } = await openPage(host.url, { plain: true });
      await nameField(page).click();
      await page.keyboard.type('Kar');
      const stored = () => page.evaluate(() => {
        const ws = JSON.parse(localStorage.getItem('tolvar-diesel-workspace:v1') ?? 'null');
        const doc = ws && JSON.parse(localStorage.getItem(`tolvar-diesel-document:v3:${ws.activeEntityId}`) ?? 'null');
        return { ws, name: doc?.business?.name };
      });
      await expect.poll(async () => (await stored()).ws?.entities?.[0]?.name, { timeout: patience(20_000) }).toBe('Kar');
      expect((await stored()).ws.revision).toBe(3);
      expect(saves).toEqual([]);
      expect(existsSync(join(host.dataDir, 'workspace.json'))).toBe(false);
      expect(await page.getByText(/Evidence folder: browser-localStorage \/ diesel\/entities\//).count()).toBe(1);

      await addUpToSixCompanies(page);
      await page.getByRole('button', { name: 'Open sample farm demo' }).click();
      await page.getByText('Sample farm demo: Tolvar (Pty) Ltd').waitFor();
      expect((await stored()).name).toBe('Tolvar (Pty) Ltd');
      await page.getByRole('button', { name: 'Return to client data' }).click();
      await page.getByRole('button', { name: 'Open sample farm demo' }).waitFor();
      await page.reload();
      await nameField(page).waitFor();
      expect((await stored()).ws.entities).toHaveLength(6);
      await page.close();
    }));
});
