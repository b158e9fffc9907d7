// taxdesk against its test host: the workbook commands over real files in the host's
// data folder (create, list, save twice, load, delete, refusals), the export with its
// dialog answered from the queue, a rolled-forward workbook through the native side,
// and the page in Chromium: drawn, its policy refusing an inline script.
import { createHash } from 'node:crypto';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { compileTaxWorkbook } from '../../apps/taxdesk/web/src/engine/compile';
import { createDemoWorkbook } from '../../apps/taxdesk/web/src/model/demo';
import { normaliseWorkbook } from '../../apps/taxdesk/web/src/model/normalise';
import { rollForwardWorkbook } from '../../apps/taxdesk/web/src/model/rollForward';
import { launchChromium, type Browser } from '../lib/chromium';
import { freshDir } from '../lib/paths';
import { startTesthost, type Testhost } from '../lib/testhost';
import { patience } from '../lib/patience';

const dist = resolve(__dirname, '../../apps/taxdesk/web/dist');

let host: Testhost;
beforeAll(async () => {
  host = await startTesthost('taxdesk');
});
afterAll(async () => {
  await host?.stop();
});

const workbooksDir = () => join(host.dataDir, 'Workbooks');
const value = async (command: string, args: unknown = {}) => {
  const reply = await host.invoke(command, args);
  expect(reply, command).toMatchObject({ ok: true });
  return reply.value as Record<string, unknown>;
};

describe('workbook commands', () => {
  it('create, list, save twice, load and delete', async () => {
    expect(await value('get_tax_workbooks')).toEqual({ workbooks: [], skippedCount: 0, unreadable: [] });
    const created = await value('create_tax_workbook', { request: { entityName: '  Acme Farms  ' } });
    expect(Object.keys(created)).toEqual(['id', 'entityName', 'yearOfAssessment', 'schemaVersion', 'createdAt', 'updatedAt', 'workbook']);
    expect(created).toMatchObject({ entityName: 'Acme Farms', yearOfAssessment: '2026-02-28', schemaVersion: 'v0.1.1' });
    const id = created.id as string;
    expect(id).toMatch(/^tax-\d+$/);
    const active = join(workbooksDir(), `${id}.taxworkbook.json`);

    const { workbook: _, ...summary } = created;
    const listing = await value('get_tax_workbooks');
    expect(listing).toEqual({ workbooks: [summary], skippedCount: 0, unreadable: [] });
    expect(Object.keys((listing.workbooks as object[])[0]!)).toEqual(['id', 'entityName', 'yearOfAssessment', 'schemaVersion', 'createdAt', 'updatedAt']);

    const first = await value('save_tax_workbook', { request: { id, workbook: { companyName: 'Acme Farms', b: 1, a: [{ z: 1, y: 2 }] } } });
    const firstBytes = readFileSync(active, 'utf8');
    expect(firstBytes).toBe(
      JSON.stringify(
        { createdAt: first.createdAt, entityName: 'Acme Farms', id, schemaVersion: 'v0.1.1', updatedAt: first.updatedAt, workbook: { a: [{ y: 2, z: 1 }], b: 1, companyName: 'Acme Farms' }, yearOfAssessment: 'Not set' },
        null,
        2,
      ),
    );
    const second = await value('save_tax_workbook', { request: { id, workbook: { companyName: 'Acme Farms (Pty) Ltd', financialYearEnd: '2027-02-28' } } });
    expect(second).toMatchObject({ id, createdAt: created.createdAt, entityName: 'Acme Farms (Pty) Ltd', yearOfAssessment: '2027-02-28' });
    expect(readFileSync(`${active}.bak`, 'utf8')).toBe(firstBytes);
    expect(await value('load_tax_workbook', { id })).toEqual(second);

    expect(await host.invoke('delete_tax_workbook', { id })).toEqual({ ok: true, value: null });
    expect(readdirSync(workbooksDir())).toEqual([]);
    expect(await host.invoke('load_tax_workbook', { id })).toEqual({ ok: false, error: `Tax workbook '${id}' was not found.` });
  });

  it('refuses a save without a workbook before any file is touched', async () => {
    const before = existsSync(workbooksDir()) ? readdirSync(workbooksDir()) : [];
    expect(await host.invoke('save_tax_workbook', { request: { id: 'tax-1' } })).toEqual({
      ok: false,
      error: "Invalid argument 'request' for command save_tax_workbook: missing field `workbook`.",
    });
    expect(await host.invoke('load_tax_workbook', {})).toEqual({
      ok: false,
      error: "Invalid argument 'id' for command load_tax_workbook: the key is missing.",
    });
    expect(existsSync(workbooksDir()) ? readdirSync(workbooksDir()) : []).toEqual(before);
  });

  it('keeps a rolled-forward demo workbook through a save and a load', async () => {
    const demo = createDemoWorkbook();
    const rolled = normaliseWorkbook(rollForwardWorkbook(demo, compileTaxWorkbook(demo)));
    const saved = await value('save_tax_workbook', { request: { workbook: rolled } });
    const loaded = await value('load_tax_workbook', { id: saved.id });
    expect(loaded.entityName).toBe('Demo Tax Calculation - Farming & SME Example');
    expect(loaded.yearOfAssessment).toBe('2027-02-28');
    expect(normaliseWorkbook(loaded.workbook)).toEqual(rolled);
    expect(loaded.workbook).toEqual(rolled);
  });
});

describe('export_tax_workbook', () => {
  it('shows no dialog for empty bytes, answers null on a cancel and writes where chosen', async () => {
    const target = join(freshDir('taxdesk-export'), 'missing', 'folder', 'Acme.xlsx');
    expect(await host.invoke('export_tax_workbook', { bytesBase64: '', suggestedName: 'Acme' })).toEqual({ ok: false, error: 'Export produced no data.' });
    expect((await host.opened()).filter((entry) => entry.kind === 'save_dialog')).toEqual([]);

    await host.queueDialogAnswers([null]);
    expect(await host.invoke('export_tax_workbook', { bytesBase64: 'AQI=', suggestedName: 'Acme' })).toEqual({ ok: true, value: null });
    expect(existsSync(target)).toBe(false);

    const bytes = Array.from({ length: 256 }, (_, i) => i);
    await host.queueDialogAnswers([target]);
    expect(await host.invoke('export_tax_workbook', { bytesBase64: Buffer.from(bytes).toString('base64'), suggestedName: 'Acme/Farms: 2026_TaxWorkbook_2026.xlsx' })).toEqual({ ok: true, value: target });
    expect([...readFileSync(target)]).toEqual(bytes);
    expect((await host.opened()).filter((entry) => entry.kind === 'save_dialog')).toEqual([
      { kind: 'save_dialog', title: 'Export tax computation to Excel', defaultPath: 'Acme.xlsx', answer: null },
      { kind: 'save_dialog', title: 'Export tax computation to Excel', defaultPath: 'Acme Farms 2026_TaxWorkbook_2026.xlsx', answer: target },
    ]);
  });

  it('knows no dialog or opener command of the page', async () => {
    for (const name of ['dialog:save', 'dialog:open', 'dialog:message', 'opener:open']) {
      expect(await host.invoke(name, { options: { title: 'x' }, url: 'https://example.org' }), name).toEqual({ ok: false, error: `Command ${name} not found.` });
    }
    expect((await host.opened()).filter((entry) => entry.kind !== 'save_dialog')).toEqual([]);
  });
});

describe('the page', () => {
  let browser: Browser;
  beforeAll(async () => {
    browser = await launchChromium();
  });
  afterAll(async () => {
    await browser?.close();
  });

  it('draws from the embedded files, refuses an inline script and serves this build', async () => {
    const page = await browser.context.newPage();
    const refused: string[] = [];
    page.on('console', (message) => {
      if (/Content Security Policy/i.test(message.text())) refused.push(message.text());
    });
    await page.goto(host.url);
    expect(await page.title()).toBe('Tolvar Taxdesk');
    await page.getByRole('heading', { name: 'Before we dig in' }).waitFor();
    // The face loads once the page draws text in it, which may be after that text shows.
    await expect.poll(() => page.evaluate(() => document.fonts.check('800 16px "Source Serif 4"')), { timeout: patience(15_000) }).toBe(true);
    expect(refused).toEqual([]);
    const ran = await page.evaluate(async () => {
      const script = document.createElement('script');
      script.textContent = 'window.__inlineRan = true;';
      document.body.appendChild(script);
      await new Promise((r) => setTimeout(r, 100));
      return (window as unknown as { __inlineRan?: boolean }).__inlineRan === true;
    });
    expect(ran).toBe(false);
    await expect.poll(() => refused.length).toBeGreaterThan(0);
    if (process.env.TAXDESK_SHOTS) await page.screenshot({ path: join(process.env.TAXDESK_SHOTS, 'testhost-page.png') });
    await page.close();

    const files: string[] = [];
    const walk = (dir: string, prefix: string) => {
      for (const entry of readdirSync(dir, { withFileTypes: true })) {
        if (entry.name.startsWith('.')) continue;
        if (entry.isDirectory()) walk(join(dir, entry.name), `${prefix}${entry.name}/`);
        else files.push(`${prefix}${entry.name}`);
      }
    };
    walk(dist, '');
    // The test host puts its bridge script into the page; the page's own bytes are checked natively.
    for (const file of files.filter((f) => !f.endsWith('.html'))) {
      const served = Buffer.from(await (await fetch(`${host.url}/${file}`)).arrayBuffer());
      expect(served.equals(readFileSync(join(dist, file))), file).toBe(true);
    }
    // The page's policy carries the hash of every script file of this build.
    const policy = (await fetch(`${host.url}/index.html`)).headers.get('content-security-policy') ?? '';
    const scripts = files.filter((f) => /\.m?js$/.test(f));
    expect(scripts.length).toBeGreaterThan(0);
    for (const script of scripts) {
      const digest = createHash('sha256').update(readFileSync(join(dist, script))).digest('base64');
      expect(policy.split(';').find((d) => d.trim().startsWith('script-src')), script).toContain(`'sha256-${digest}'`);
    }
  });
});
