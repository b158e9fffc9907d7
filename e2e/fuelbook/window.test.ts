// fuelbook's real window under Xvfb, started as a new user would over a data folder
// that holds only the older one-company document.json: title, size and the minimum
// size; from a probe inside the real page, under the page's policy: WebAssembly
// compiles, a module worker starts, crypto.subtle digests, a command outside the
// program's table is refused; and the workspace the page loaded holds one company
// named after the older document's business, whose file is now document.json.migrated.
// The probe reports through alert(), which the window records (TOLVAR_TEST_RECORD).
import { existsSync, mkdirSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { freshDir } from '../lib/paths';
import { startWindow, type WindowRun, mainWindow, windowIdentity, waitForDrawnPage } from '../lib/window';
import { patience } from '../lib/patience';

const PROBE = `
(async () => {
  const report = {};
  try {
    // The smallest module: magic and version.
    await WebAssembly.compile(new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0]));
    report.wasm = 'compiled';
  } catch (error) {
    report.wasm = String(error);
  }
  try {
    const url = URL.createObjectURL(new Blob(["self.postMessage(typeof import.meta === 'object' ? 'module' : 'classic');"], { type: 'text/javascript' }));
    const worker = new Worker(url, { type: 'module' });
    // import.meta parses only in a module worker: a classic one reports an error.
    report.worker = await new Promise((resolve) => {
      worker.onmessage = (event) => resolve(event.data);
      worker.onerror = (event) => resolve('error: ' + (event.message || 'failed'));
      setTimeout(() => resolve('no answer'), 10000);
    });
    worker.terminate();
  } catch (error) {
    report.worker = String(error);
  }
  try {
    const digest = await crypto.subtle.digest('SHA-256', new TextEncoder().encode('abc'));
    report.digest = [...new Uint8Array(digest)].map((b) => b.toString(16).padStart(2, '0')).join('');
  } catch (error) {
    report.digest = String(error);
  }
  report.refused = [];
  for (const name of ['purge_diesel_storage', 'launch_diesel']) {
    try {
      await window.__TOLVAR__.invoke(name, {});
      report.refused.push(name + ': ran');
    } catch (error) {
      report.refused.push(String(error));
    }
  }
  report.workspace = await window.__TOLVAR__.invoke('load_diesel_workspace', {});
  alert(JSON.stringify(report));
})();
`;

const LEGACY = {
  schemaVersion: 5,
  business: { name: '  Karoo Haulage (Pty) Ltd ' },
  tanks: [{ id: 'tank-1', code: 'T01' }],
};

let run: WindowRun | undefined;
afterEach(async () => {
  await run?.stop();
  run = undefined;
});

function recorded(record: string): Array<Record<string, unknown>> {
  if (!existsSync(record)) return [];
  return readFileSync(record, 'utf8').trim().split('\n').filter(Boolean).map((line) => JSON.parse(line));
}

describe('fuelbook window', () => {
  it('opens over an older one-company document, moves it into the workspace and runs under its policy', async () => {
    const dir = freshDir('fuelbook-window');
    const data = join(dir, 'data', 'com.tolvar.fuelbook');
    mkdirSync(data, { recursive: true });
    writeFileSync(join(data, 'document.json'), JSON.stringify(LEGACY));
    const probe = join(dir, 'probe.js');
    writeFileSync(probe, PROBE);
    const record = join(dir, 'record.jsonl');
    run = await startWindow('fuelbook', {
      dir,
      screen: { width: 1280, height: 900 },
      env: { TOLVAR_TEST_PAGE_SCRIPT: probe, TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: '[]' },
    });
    await run.waitForFile(run.readyFile, 60_000);

    expect(windowIdentity(run, 'Tolvar Fuelbook')).toEqual(mainWindow({ width: 1280, height: 900 }));

    await expect.poll(() => recorded(record).some((e) => e.kind === 'message'), { timeout: patience(60_000) }).toBe(true);
    const message = recorded(record).find((e) => e.kind === 'message')!;
    expect(message.title).toBe('Tolvar Fuelbook');
    const report = JSON.parse(String(message.message));
    expect(report.wasm).toBe('compiled');
    expect(report.worker).toBe('module');
    expect(report.digest).toBe('ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad');
    expect(report.refused).toEqual(['Command purge_diesel_storage not found.', 'Command launch_diesel not found.']);

    // The page's own load moved the older document in first; the probe's load reads it back.
    const workspace = report.workspace.workspace;
    expect(workspace.entities).toHaveLength(1);
    expect(workspace.entities[0].name).toBe('Karoo Haulage (Pty) Ltd');
    expect(workspace.activeEntityId).toBe(workspace.entities[0].id);
    expect(report.workspace.dataDir).toBe(data);
    expect(existsSync(join(data, 'document.json'))).toBe(false);
    expect(JSON.parse(readFileSync(join(data, 'document.json.migrated'), 'utf8'))).toEqual(LEGACY);
    const moved = join(data, 'entities', workspace.entities[0].id, 'document.json');
    expect(JSON.parse(readFileSync(moved, 'utf8'))).toEqual(LEGACY);
    expect(readdirSync(join(data, 'entities'))).toEqual([workspace.entities[0].id]);

    // The page drew its first view (the company's name), not a blank window.
    await waitForDrawnPage(run);
  }, patience(180_000));

  it('after a start whose workspace write failed, the next start still makes exactly one company', async () => {
    const dir = freshDir('fuelbook-window-retry');
    const data = join(dir, 'data', 'com.tolvar.fuelbook');
    mkdirSync(data, { recursive: true });
    writeFileSync(join(data, 'document.json'), JSON.stringify(LEGACY));
    // A folder where the workspace's temporary file goes: the write fails once.
    mkdirSync(join(data, 'workspace.tmp', 'blocker'), { recursive: true });
    const probe = join(dir, 'probe.js');
    writeFileSync(probe, `window.__TOLVAR__.invoke('load_diesel_workspace', {}).then((r) => alert(JSON.stringify(r)), (e) => alert('refused: ' + e));`);
    const record = join(dir, 'record.jsonl');
    const env = { TOLVAR_TEST_PAGE_SCRIPT: probe, TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: '[]' };
    run = await startWindow('fuelbook', { dir, env });
    await run.waitForFile(run.readyFile, 60_000);
    await expect.poll(() => recorded(record).some((e) => e.kind === 'message'), { timeout: patience(60_000) }).toBe(true);
    expect(String(recorded(record).find((e) => e.kind === 'message')!.message)).toMatch(/^refused: Failed to save workspace safely: /);
    await run.stop({ keep: true });
    // Nothing of the failed start is left to be moved a second time.
    expect(existsSync(join(data, 'document.json'))).toBe(true);
    expect(existsSync(join(data, 'entities')) ? readdirSync(join(data, 'entities')) : []).toEqual([]);

    rmSync(join(data, 'workspace.tmp'), { recursive: true });
    rmSync(record);
    run = await startWindow('fuelbook', { dir, env });
    await run.waitForFile(run.readyFile, 60_000);
    await expect.poll(() => recorded(record).some((e) => e.kind === 'message'), { timeout: patience(60_000) }).toBe(true);
    const reply = JSON.parse(String(recorded(record).find((e) => e.kind === 'message')!.message));
    expect(reply.workspace.entities).toHaveLength(1);
    expect(readdirSync(join(data, 'entities'))).toEqual([reply.workspace.entities[0].id]);
    expect(existsSync(join(data, 'document.json.migrated'))).toBe(true);
  }, patience(240_000));
});
