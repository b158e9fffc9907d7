// taxdesk's real window under Xvfb, started once: title, size and place, the minimum
// size, the page drawn, and from a probe script run inside the real page: every
// embedded file equal to the build output, an inline script refused by the policy,
// the page's dialog and opener commands refused. The probe reports through alert(),
// which the window turns into a native message box and records (TOLVAR_TEST_RECORD).
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { freshDir } from '../lib/paths';
import { startWindow, type WindowRun, mainWindow, windowIdentity, waitForDrawnPage } from '../lib/window';
import { patience } from '../lib/patience';
import { childrenOf } from '../lib/processes';

const dist = resolve(__dirname, '../../apps/taxdesk/web/dist');

function distFiles(dir = dist, prefix = ''): string[] {
  const files: string[] = [];
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    if (entry.name.startsWith('.')) continue;
    if (entry.isDirectory()) files.push(...distFiles(join(dir, entry.name), `${prefix}${entry.name}/`));
    else files.push(`${prefix}${entry.name}`);
  }
  return files;
}

const PROBE = `
(async () => {
  const report = { digests: {}, refused: [] };
  for (const file of window.__TAX_PROBE_FILES__) {
    const bytes = await (await fetch('./' + file)).arrayBuffer();
    const digest = await crypto.subtle.digest('SHA-256', bytes);
    report.digests[file] = [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');
  }
  report.policy = (await fetch('./index.html')).headers.get('content-security-policy');
  let violations = 0;
  document.addEventListener('securitypolicyviolation', () => violations++);
  const script = document.createElement('script');
  script.textContent = 'window.__inlineRan = true;';
  document.body.appendChild(script);
  await new Promise((r) => setTimeout(r, 200));
  report.inlineRan = window.__inlineRan === true;
  report.violations = violations;
  for (const [name, args] of [['opener:open', { url: 'https://example.org' }], ['dialog:open', { options: {} }], ['dialog:message', { options: { message: 'x' } }], ['dialog:save', { options: {} }]]) {
    try {
      await window.__TOLVAR__.invoke(name, args);
      report.refused.push(name + ': ran');
    } catch (error) {
      report.refused.push(String(error));
    }
  }
  const listing = await window.__TOLVAR__.invoke('get_tax_workbooks', {});
  report.listing = listing;
  alert(JSON.stringify(report));
})();
`;

let run: WindowRun | undefined;
let record: string;

beforeAll(async () => {
  const dir = freshDir('taxdesk-window');
  const probe = join(dir, 'probe.js');
  writeFileSync(probe, `window.__TAX_PROBE_FILES__ = ${JSON.stringify(distFiles())};\n${PROBE}`);
  record = join(dir, 'record.jsonl');
  run = await startWindow('taxdesk', {
    dir,
    screen: { width: 1280, height: 900 },
    env: { TOLVAR_TEST_PAGE_SCRIPT: probe, TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: '[]' },
  });
  await run.waitForFile(run.readyFile, 60_000);
}, patience(120_000));

afterAll(async () => {
  await run?.stop();
});

describe('taxdesk window', () => {
  it('opens "Tolvar Taxdesk" 1200 x 800 centred, no smaller than 900 x 600, with its page drawn', async () => {
    expect(windowIdentity(run!, 'Tolvar Taxdesk')).toEqual(mainWindow({ width: 1280, height: 900 }));
    const shot = await waitForDrawnPage(run!);
    if (process.env.TAXDESK_SHOTS) copyFileSync(shot, join(process.env.TAXDESK_SHOTS, 'window.png'));
  });

  it('serves the build output unchanged and refuses inline scripts, dialogs and the opener inside the real page', async () => {
    await expect.poll(() => existsSync(record) && readFileSync(record, 'utf8').includes('"message"'), { timeout: patience(45_000) }).toBe(true);
    const entries = readFileSync(record, 'utf8')
      .trim()
      .split('\n')
      .map((line) => JSON.parse(line));
    const message = entries.find((e) => e.kind === 'message');
    expect(message.title).toBe('Tolvar Taxdesk');
    const report = JSON.parse(message.message);
    const expected = Object.fromEntries(distFiles().map((file) => [file, createHash('sha256').update(readFileSync(join(dist, file))).digest('hex')]));
    expect(Object.keys(expected)).toContain('index.html');
    expect(report.digests).toEqual(expected);
    // The page's policy carries the hash of every script file of this build.
    const scripts = distFiles().filter((file) => /\.m?js$/.test(file));
    expect(scripts.length).toBeGreaterThan(0);
    for (const script of scripts) {
      const digest = createHash('sha256').update(readFileSync(join(dist, script))).digest('base64');
      expect(String(report.policy).split(';').find((d) => d.trim().startsWith('script-src')), script).toContain(`'sha256-${digest}'`);
    }
    expect(report.inlineRan).toBe(false);
    expect(report.violations).toBeGreaterThan(0);
    expect(report.refused).toEqual([
      'Command opener:open not found.',
      'Command dialog:open not found.',
      'Command dialog:message not found.',
      'Command dialog:save not found.',
    ]);
    expect(report.listing).toEqual({ workbooks: [], skippedCount: 0, unreadable: [] });
    // Nothing was opened, and no dialog but the probe's own alert was shown.
    expect(entries.map((e) => e.kind)).toEqual(['message']);
  });

  it("has the page's web process collect its whole script heap each time", () => {
    const webProcess = childrenOf(run!.process.pid!).find((child) => child.name.startsWith('WebKitWebProces'))?.pid;
    expect(webProcess, 'the window has a web process').toBeDefined();
    const environment = readFileSync(`/proc/${webProcess}/environ`, 'utf8').split('\0');
    expect(environment).toContain('JSC_useGenerationalGC=0');
  });
});
