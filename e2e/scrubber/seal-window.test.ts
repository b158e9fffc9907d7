// scrubber's real window under Xvfb: a sealed file's pieces, sent from the page, are let
// go when the page reloads. A probe script sends pieces (one of them longer than a
// bridge message), reloads the page, and from the new page finds the old gathering
// gone, then seals a file from pieces to the end; each step is reported through
// alert(), whose native box the window records.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { freshDir } from '../lib/paths';
import { probeReports, startWindow, type ProbeReport, type WindowRun } from '../lib/window';

const PROBE = (runs: string) => `
(async () => {
  const report = (stage, extra = {}) => window.alert(JSON.stringify({ stage, ...extra }));
  const invoke = (command, args) => window.__TOLVAR__.invoke(command, args);
  const runs = ${JSON.stringify(runs)};
  try {
    const left = sessionStorage.getItem('left');
    if (left === null) {
      const id = await invoke('seal_open', { path: runs + '/left.enc.json', overwrite: false });
      await invoke('seal_append', { id, piece: '{"warnings": ["' });
      await invoke('seal_append', { id, piece: 'Mokoena é '.repeat(150000) });
      sessionStorage.setItem('left', id);
      report('sent', { id });
      location.reload();
      return;
    }
    let gone = '';
    try {
      await invoke('seal_append', { id: left, piece: '"]}' });
    } catch (error) {
      gone = String(error);
    }
    const id = await invoke('seal_open', { path: runs + '/kept.enc.json', overwrite: false });
    for (const piece of ['{"a": "', 'é'.repeat(1200000), '"}']) await invoke('seal_append', { id, piece });
    await invoke('seal_finish', { id, passphrase: 'Karoo-2026!' });
    report('after reload', { gone });
  } catch (error) {
    report('failed', { error: String(error) });
  }
})();
`;

let run: WindowRun | undefined;
afterEach(async () => {
  await run?.stop();
  run = undefined;
});

describe('scrubber window', () => {
  it('lets a reloaded page’s sealed pieces go', async () => {
    const dir = freshDir('scrubber-seal-window');
    const runs = join(dir, 'Clients', 'ACME', '.tolvar-sanitizer', 'runs');
    mkdirSync(runs, { recursive: true });
    const probe = join(dir, 'probe.js');
    writeFileSync(probe, PROBE(runs));
    const record = join(dir, 'record.jsonl');
    run = await startWindow('scrubber', { dir, env: { TOLVAR_TEST_PAGE_SCRIPT: probe, TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: '[]' } });
    await run.waitForFile(run.readyFile);
    let last: ProbeReport | undefined;
    await expect
      .poll(
        () => {
          const all = probeReports(record);
          const failed = all.find((r) => r.stage === 'failed');
          if (failed) throw new Error(`probe failed: ${String(failed.error)}`);
          last = all.find((r) => r.stage === 'after reload');
          return !!last;
        },
        { timeout: 120_000, interval: 200 },
      )
      .toBe(true);
    expect(probeReports(record).map((r) => r.stage)).toEqual(['sent', 'after reload']);
    expect(last!.gone).toBe(
      'The text to seal was given up before it was finished (the page was reloaded or the export stopped); nothing was written.',
    );
    expect(existsSync(join(runs, 'left.enc.json'))).toBe(false);
    const sealed = readFileSync(join(runs, 'kept.enc.json'), 'utf8');
    expect(JSON.parse(sealed)).toMatchObject({ kdf: 'argon2id' });
    expect(sealed).not.toContain('é');
  }, 180_000);
});
