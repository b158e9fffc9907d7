// vatdesk in Chromium against its test host: the page draws in the embedded faces,
// unknown paths answer the page, the policy refuses an inline script, the record ids'
// UUID source exists, the page is granted only its three commands, the workbook file
// round trip and the export, the working-paper builder loaded on the first export, and a
// VAT201 PDF read in the page with pdf.js and its worker loaded from the embedded files.
import { existsSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { PDFDocument, StandardFonts } from 'pdf-lib';
import type { Page } from 'playwright-core';
import { describe, expect, it } from 'vitest';
import { freshDir } from '../lib/paths';
import { browserSession } from '../lib/session';
import { setUpClient } from '../lib/vatdesk';
import { patience } from '../lib/patience';
import { holdEntryUntilAsked, holdLaterScripts } from '../lib/laterScripts';

const dist = resolve(__dirname, '../../apps/vatdesk/web/dist');

const session = browserSession('vatdesk');

async function openPage(path = '/'): Promise<{ page: Page; refused: string[]; requests: string[] }> {
  const page = await session.browser.context.newPage();
  const refused: string[] = [];
  const requests: string[] = [];
  page.on('console', (message) => {
    if (/Content Security Policy/i.test(message.text())) refused.push(message.text());
  });
  page.on('request', (request) => requests.push(new URL(request.url()).pathname));
  await page.goto(session.host.url + path);
  await page.getByRole('heading', { name: 'Vatdesk', exact: true }).waitFor();
  return { page, refused, requests };
}

describe('vatdesk page', () => {
  it('draws the start page from a first start, in the embedded faces', async () => {
    const { page, refused } = await openPage();
    await page.getByText('No saved clients yet').waitFor();
    expect(await page.title()).toBe('Tolvar Vatdesk');
    // The face loads once the page draws text in it, which may be after that text shows.
    await expect.poll(() => page.evaluate(() => document.fonts.check('800 16px "Source Serif 4"')), { timeout: patience(15_000) }).toBe(true);
    const art = page.locator('img[src$="vat-books.svg"]');
    await expect.poll(() => art.evaluate((img: HTMLImageElement) => img.complete && img.naturalWidth)).toBe(240);
    expect(refused).toEqual([]);
    await page.close();
  });

  it('answers an unknown path with the page', async () => {
    const response = await fetch(`${session.host.url}/unknown`);
    expect(response.status).toBe(200);
    const script = /src="(\.\/assets\/index-[^"]+\.js)"/.exec(readFileSync(join(dist, 'index.html'), 'utf8'))![1]!;
    const html = await response.text();
    expect(html).toContain('<title>Tolvar Vatdesk</title>');
    expect(html).toContain(script);
    const { page } = await openPage('/unknown');
    await page.close();
  });

  it('asks for the stored workbook while its script still loads, once, and draws from that reply', async () => {
    // A store without clients, whatever the tests before this one left.
    await session.host.invoke('save_vat_workbook', { workbook: { version: 2, clients: [] } });
    const page = await session.browser.context.newPage();
    // The entry script is held until the workbook has been asked for, or the ceiling passes.
    const held = await holdEntryUntilAsked(page, 'load_vat_workbook', patience(20_000));
    await page.goto(session.host.url + '/');
    await page.getByText('No saved clients yet').waitFor();
    expect(held.releasedBy()).toBe('the load_vat_workbook request');
    expect(held.asked.filter((command) => command === 'load_vat_workbook')).toHaveLength(1);
    await page.close();
  });

  it('refuses an inline script and offers crypto.randomUUID', async () => {
    const { page, refused } = await openPage();
    const ran = await page.evaluate(async () => {
      const script = document.createElement('script');
      script.textContent = 'window.__inlineRan = true;';
      document.body.appendChild(script);
      await new Promise((r) => setTimeout(r, 100));
      return (window as unknown as { __inlineRan?: boolean }).__inlineRan === true;
    });
    expect(ran).toBe(false);
    await expect.poll(() => refused.length).toBeGreaterThan(0);
    expect(await page.evaluate(() => typeof crypto.randomUUID === 'function' && /^[0-9a-f-]{36}$/.test(crypto.randomUUID()))).toBe(true);
    await page.close();
  });

  it('serves every file of this build unchanged, the worker too, with its hashes in the policy', async () => {
    const files: string[] = [];
    const walk = (dir: string, prefix: string) => {
      for (const entry of readdirSync(dir, { withFileTypes: true })) {
        if (entry.name.startsWith('.')) continue;
        if (entry.isDirectory()) walk(join(dir, entry.name), `${prefix}${entry.name}/`);
        else files.push(`${prefix}${entry.name}`);
      }
    };
    walk(dist, '');
    expect(files.some((f) => /^assets\/pdf\.worker.*\.mjs$/.test(f))).toBe(true);
    // The test host puts its bridge script into the page; the page's bytes are checked natively.
    for (const file of files.filter((f) => !f.endsWith('.html'))) {
      const served = Buffer.from(await (await fetch(`${session.host.url}/${file}`)).arrayBuffer());
      expect(served.equals(readFileSync(join(dist, file))), file).toBe(true);
    }
    const policy = (await fetch(`${session.host.url}/index.html`)).headers.get('content-security-policy') ?? '';
    const { createHash } = await import('node:crypto');
    for (const script of files.filter((f) => /\.m?js$/.test(f))) {
      const digest = createHash('sha256').update(readFileSync(join(dist, script))).digest('base64');
      expect(policy, script).toContain(`'sha256-${digest}'`);
    }
  });
});

describe('commands from the test host', () => {
  it('knows the three commands by their exact names only, and no dialog or opener', async () => {
    for (const name of ['Load_vat_workbook', 'load_vat_workbook ', 'dialog:save', 'dialog:open', 'dialog:message', 'opener:open']) {
      const reply = await session.host.invoke(name, { options: { title: 'x' }, url: 'https://example.org' });
      expect(reply, name).toEqual({ ok: false, error: `Command ${name} not found.` });
    }
    expect(await session.host.opened()).toEqual([]);
  });

  it('saves and loads the store, and exports where the dialog says', async () => {
    expect(await session.host.invoke('save_vat_workbook', { workbook: { version: 2, clients: [{ id: 'c', b: 1, a: 2 }] } })).toEqual({
      ok: true,
      value: null,
    });
    expect(readFileSync(join(session.host.dataDir, 'vatdesk-workbook.json'), 'utf8')).toBe(
      '{\n  "clients": [\n    {\n      "a": 2,\n      "b": 1,\n      "id": "c"\n    }\n  ],\n  "version": 2\n}',
    );
    expect(await session.host.invoke('save_vat_workbook', {})).toEqual({
      ok: false,
      error: "Invalid argument 'workbook' for command save_vat_workbook: the key is missing.",
    });
    const target = join(freshDir('vatdesk-export'), 'missing', 'folder', 'Acme.xlsx');
    await session.host.queueDialogAnswers([target]);
    expect(await session.host.invoke('export_vat_workbook', { bytes: [], suggestedName: 'Acme' })).toEqual({
      ok: false,
      error: 'Export produced no data.',
    });
    expect(await session.host.invoke('export_vat_workbook', { bytes: [80, 75, 256], suggestedName: 'Acme' })).toEqual({
      ok: false,
      error: "Invalid argument 'bytes' for command export_vat_workbook: expected an array of integers from 0 to 255.",
    });
    expect(await session.host.invoke('export_vat_workbook', { bytes: [80, 75, 3, 4], suggestedName: 'Acme: FY2025.xlsx' })).toEqual({
      ok: true,
      value: target,
    });
    expect([...readFileSync(target)]).toEqual([80, 75, 3, 4]);
    const dialogs = (await session.host.opened()).filter((entry) => entry.kind === 'save_dialog');
    expect(dialogs).toEqual([
      { kind: 'save_dialog', title: 'Export VAT reconciliation to Excel', defaultPath: 'Acme FY2025.xlsx', answer: target },
    ]);
    await session.host.queueDialogAnswers([null]);
    expect(await session.host.invoke('export_vat_workbook', { bytes: [1], suggestedName: '' })).toEqual({ ok: true, value: null });
  });
});

describe('reading a VAT201 in the page', () => {
  it('loads pdf.js and its worker from the embedded files on first use', async () => {
    const doc = await PDFDocument.create();
    const font = await doc.embedFont(StandardFonts.Helvetica);
    const page1 = doc.addPage([595, 842]);
    const lines = ['VAT201 Tax Period (CCYYMM) 202506', 'VAT Reg No. 4123456789', '1 100 000.00 R', '4 15 000.00 R',
      '13 15 000.00 R', '14 2 000.00 R', '15 4 000.00 R', '19 6 000.00 R', '20 9 000.00 R', '38 9 000.00 R'];
    lines.forEach((line, i) => page1.drawText(line, { x: 50, y: 780 - i * 20, size: 11, font }));
    const file = join(freshDir('vatdesk-pdf'), 'return.pdf');
    writeFileSync(file, await doc.save());

    const { page, refused, requests } = await openPage();
    await setUpClient(page, { name: 'Reader check', vatNumber: '4123456789', year: 2025, month: 'June' });
    expect(requests.some((p) => /pdf/.test(p))).toBe(false);
    const chooser = page.waitForEvent('filechooser');
    await page.getByRole('button', { name: 'Upload VAT201 PDF' }).click();
    await (await chooser).setFiles(file);
    const result = page.getByRole('region', { name: 'Review before importing' });
    await result.waitFor({ timeout: patience(30_000) });
    expect(await result.locator('.vat-tile', { hasText: 'Parser confidence' }).locator('dd').textContent()).toBe('high');
    expect(await result.locator('tbody tr').count()).toBe(10);
    expect(await result.locator('tr', { hasText: 'Tax period' }).locator('td').textContent()).toBe('202506');
    expect(requests.filter((p) => /pdf/.test(p)).map((p) => p.replace(/-[\w-]+\./, '-*.'))).toEqual([
      '/assets/pdf.min-*.js',
      '/assets/pdf.worker.min-*.mjs',
    ]);
    expect(refused).toEqual([]);
    await page.close();
  });
});

describe('the working paper in the page', () => {
  it('draws the start page and a client from the entry script, and loads the builder on the first export', async () => {
    // A store without clients, whatever the tests before this one left.
    expect(await session.host.invoke('save_vat_workbook', { workbook: { version: 2, clients: [] } })).toEqual({ ok: true, value: null });
    const page = await session.browser.context.newPage();
    const held = await holdLaterScripts(page, 'vatdesk');
    await page.goto(session.host.url + '/');
    await page.getByText('No saved clients yet').waitFor();
    await setUpClient(page, { name: 'Builder check', year: 2025 });
    expect(held.asked.some((path) => /\/build-/.test(path))).toBe(false);

    const target = join(freshDir('vatdesk-export'), 'paper.xlsx');
    await session.host.queueDialogAnswers([target]);
    await page.getByRole('button', { name: 'Export Excel' }).first().click();
    await expect.poll(() => held.asked.filter((path) => /\/build-[\w-]+\.js$/.test(path)).length).toBe(1);
    expect(existsSync(target)).toBe(false);
    await held.release();
    const status = page.locator('.vat-header__status');
    await expect.poll(() => status.textContent(), { timeout: patience(20_000) }).toContain(`Exported to ${target}`);
    expect([...readFileSync(target).subarray(0, 2)]).toEqual([0x50, 0x4b]);
    await page.close();
  });
});
