// scrubber's real window under Xvfb: the road to the Review screen, the export road
// to the Summary, and a project
// whose vault asks 512 MiB (seconds of key derivation) opening with the "Unlocking
// vault…" overlay painted and the window answering. A probe script in the real page
// presses the page's buttons and reports each stage through alert(), whose native box
// the window records; it moves on when the test presses F9 through the X server.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { writeCorpus } from '../../apps/scrubber/web/corpus/writeCorpus';
import { outputOf } from '../lib/childOutput';
import { freshDir } from '../lib/paths';
import { probeReports, startWindow, windowArea, xdotool, type ProbeReport, type WindowArea, type WindowRun } from '../lib/window';
import { patience } from '../lib/patience';
import { sampleScreen } from '../lib/screenSampler';

const INTEROP = resolve(__dirname, '../../apps/scrubber/tests/vault/vault_interop.py');
const PASSPHRASE = 'Karoo-2026!';

// Helpers the probes share: find controls by their text, set a field as typing does,
// report a stage, and wait for F9.
const PROBE_LIB = `
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const report = async (stage, extra = {}) => window.alert(JSON.stringify({ stage, ...extra }));
const until = async (test, ms = 120000) => { const end = Date.now() + ms; while (!test()) { if (Date.now() > end) throw new Error('timed out'); await sleep(50); } };
const button = (text) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim().startsWith(text) && !b.disabled);
const field = (labelStart) => [...document.querySelectorAll('label')].find((l) => l.textContent.trim().startsWith(labelStart))?.querySelector('input');
const type = (input, value) => { Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, value); input.dispatchEvent(new Event('input', { bubbles: true })); };
let keys = 0;
document.addEventListener('keydown', (event) => { if (event.key === 'F9') keys++; }, true);
const nextKey = async () => { const seen = keys; await until(() => keys > seen, 120000); };
const overlay = () => document.querySelector('[data-testid="busy-overlay"]')?.textContent ?? null;
const screenOf = () => ['welcome', 'project', 'review', 'export', 'summary'].find((s) => document.querySelector('[data-testid="' + s + '-screen"]')) ?? null;
`;

const ROAD_PROBE = `${PROBE_LIB}
(async () => {
  try {
    await until(() => button('Choose Excel files'));
    await report('welcome');
    await nextKey();
    button('Choose Excel files').click();
    await until(() => button('Browse…'));
    button('Browse…').click();
    await until(() => field('Project folder').value !== '');
    type(field('Project name'), 'ACME-2026');
    type(field('Vault passphrase'), '${PASSPHRASE}');
    type(field('Confirm passphrase'), '${PASSPHRASE}');
    button('Create project').click();
    await until(() => screenOf() === 'project' && !overlay());
    button('Add Excel files…').click();
    await until(() => document.querySelector('.sc-file') && !overlay());
    await report('project', { files: document.querySelectorAll('.sc-file').length });
    await nextKey();
    button('Scan workbooks').click();
    await until(() => screenOf() === 'review' && !overlay());
    await report('review', { rows: document.querySelectorAll('[data-testid="review-table"] tbody tr').length });
  } catch (error) {
    await report('failed', { error: String(error) });
  }
})();
`;

const OPEN_PROBE = `${PROBE_LIB}
(async () => {
  try {
    await until(() => button('Open a previous project'));
    button('Open a previous project').click();
    await until(() => button('Browse…'));
    button('Browse…').click();
    await until(() => field('Project folder').value !== '');
    type(field('Vault passphrase'), '${PASSPHRASE}');
    // Opened on the test's word, once it is looking at the screen.
    await report('unlock');
    await nextKey();
    const before = keys;
    button('Unlock and open').click();
    const started = performance.now();
    await until(() => overlay() !== null, 10000);
    // Reported once the overlay has been drawn: two frames after it entered the page.
    await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
    // Heartbeats while the vault opens: the page's own timers keep running and each
    // message is answered by the window while the derivation runs on a worker.
    while (screenOf() !== 'project' || overlay()) {
      await report('opening', { overlay: overlay(), keys: keys - before, at: Math.round(performance.now() - started), wall: Date.now() });
      await sleep(200);
    }
    await report('opened', { keys: keys - before, took: Math.round(performance.now() - started), name: document.querySelector('[data-testid="project-pill"]')?.textContent });
  } catch (error) {
    await report('failed', { error: String(error) });
  }
})();
`;

const EXPORT_PROBE = `${PROBE_LIB}
(async () => {
  try {
    await until(() => button('Choose Excel files'));
    button('Choose Excel files').click();
    await until(() => button('Browse…'));
    button('Browse…').click();
    await until(() => field('Project folder').value !== '');
    type(field('Project name'), 'Karoo review');
    type(field('Vault passphrase'), '${PASSPHRASE}');
    type(field('Confirm passphrase'), '${PASSPHRASE}');
    button('Create project').click();
    await until(() => screenOf() === 'project' && !overlay());
    button('Add Excel files…').click();
    await until(() => document.querySelector('.sc-file') && !overlay());
    button('Scan workbooks').click();
    await until(() => screenOf() === 'review' && !overlay());
    button('Approve all pending high-confidence').click();
    await sleep(100);
    for (;;) {
      const approve = [...document.querySelectorAll('tbody tr button')].find((b) => b.textContent.trim() === 'Approve');
      if (!approve) break;
      approve.click();
      await sleep(20);
    }
    await until(() => button('Continue to export'));
    button('Continue to export').click();
    await until(() => screenOf() === 'export' && !overlay());
    await report('export');
    await nextKey();
    button('Create and verify safe copies').click();
    await until(() => screenOf() === 'summary' && !overlay());
    await report('summary', { verified: document.querySelector('[data-testid="summary-verified"]').textContent });
  } catch (error) {
    await report('failed', { error: String(error) });
  }
})();
`;

let run: WindowRun | undefined;
afterEach(async () => {
  await run?.stop();
  run = undefined;
});

async function stage(record: string, name: string, ms = 90_000): Promise<ProbeReport> {
  let found: ProbeReport | undefined;
  await expect
    .poll(
      () => {
        const all = probeReports(record);
        const failed = all.find((r) => r.stage === 'failed');
        if (failed) throw new Error(`probe failed: ${String(failed.error)}`);
        found = all.find((r) => r.stage === name);
        return !!found;
      },
      { timeout: ms, interval: 200 },
    )
    .toBe(true);
  return found!;
}

// Share of an area's pixels within `tolerance` of `rgb` in every channel.
function shareNear(png: string, area: WindowArea, rgb: [number, number, number], tolerance = 24): number {
  const raw = execFileSync('convert', [png, '-crop', `${area.width}x${area.height}+${area.x}+${area.y}`, '+repage', '-depth', '8', 'rgb:-'], {
    maxBuffer: 64 * 1024 * 1024,
  });
  return nearShare(raw, rgb, tolerance);
}

function nearShare(raw: Buffer, rgb: [number, number, number], tolerance: number): number {
  let near = 0;
  for (let i = 0; i + 2 < raw.length; i += 3) {
    if (Math.abs(raw[i]! - rgb[0]) <= tolerance && Math.abs(raw[i + 1]! - rgb[1]) <= tolerance && Math.abs(raw[i + 2]! - rgb[2]) <= tolerance) near++;
  }
  return near / (raw.length / 3);
}

const TEAL: [number, number, number] = [0x1b, 0x8a, 0x6b];
const INK: [number, number, number] = [0x0f, 0x1b, 0x2d];

function keepShot(png: string, name: string): void {
  if (process.env.SCRUBBER_SHOTS) writeFileSync(join(process.env.SCRUBBER_SHOTS, `${name}.png`), readFileSync(png));
}

describe('scrubber window', () => {
  it('walks from Welcome to the Review screen', async () => {
    const dir = freshDir('scrubber-road-window');
    const root = join(dir, 'Clients', 'ACME');
    mkdirSync(root, { recursive: true });
    mkdirSync(join(dir, 'originals'));
    const corpus = await writeCorpus(join(dir, 'originals'));
    const probe = join(dir, 'probe.js');
    writeFileSync(probe, ROAD_PROBE);
    const record = join(dir, 'record.jsonl');
    run = await startWindow('scrubber', {
      dir,
      env: { TOLVAR_TEST_PAGE_SCRIPT: probe, TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: JSON.stringify([root, [corpus.paths[1]]]) },
    });
    await run.waitForFile(run.readyFile, 60_000);
    const area = await windowArea(run.display, 'Tolvar Scrubber');
    const header = { x: area.x + 60, y: area.y + 20, width: 260, height: 40 };

    await stage(record, 'welcome');
    // The Welcome screen: the heading's ink and the teal main button.
    await expect.poll(() => {
      const shot = run!.screenshot('welcome');
      keepShot(shot, 'window-welcome');
      return shareNear(shot, header, INK) > 0.05 && shareNear(shot, area, TEAL) > 0.005;
    }, { timeout: patience(30_000), interval: 300 }).toBe(true);
    xdotool(run.display, 'key', 'F9');

    const project = await stage(record, 'project');
    expect(project.files).toBe(1);
    // A loaded machine may paint the screen a moment after the probe reports it.
    await expect.poll(() => {
      const projectShot = run!.screenshot('project');
      keepShot(projectShot, 'window-project');
      return shareNear(projectShot, area, TEAL) > 0.005;
    }, { timeout: patience(30_000), interval: 300 }).toBe(true);
    xdotool(run.display, 'key', 'F9');

    const review = await stage(record, 'review');
    expect(review.rows as number).toBeGreaterThan(10);
    await expect.poll(() => {
      const shot = run!.screenshot('review');
      keepShot(shot, 'window-review');
      // The table's teal Approve buttons fill a visible share of the window.
      return shareNear(shot, area, TEAL) > 0.003;
    }, { timeout: patience(30_000), interval: 300 }).toBe(true);
    // Saved; the workbook's name is sealed in the vault, the project file names none.
    const meta = readFileSync(join(root, '.tolvar-sanitizer', 'project.json'), 'utf8');
    expect(JSON.parse(meta).sourceFiles).toEqual([]);
    expect(meta).not.toContain(corpus.specs[1]!.fileName.replace(/\.xlsx$/, ''));
  }, patience(240_000));

  it('walks the export road to the Summary', async () => {
    const dir = freshDir('scrubber-export-window');
    const root = join(dir, 'Clients', 'KAROO');
    mkdirSync(root, { recursive: true });
    mkdirSync(join(dir, 'originals'));
    const corpus = await writeCorpus(join(dir, 'originals'));
    const probe = join(dir, 'probe.js');
    writeFileSync(probe, EXPORT_PROBE);
    const record = join(dir, 'record.jsonl');
    run = await startWindow('scrubber', {
      dir,
      env: { TOLVAR_TEST_PAGE_SCRIPT: probe, TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: JSON.stringify([root, [corpus.paths[1]]]) },
    });
    await run.waitForFile(run.readyFile, 60_000);
    const area = await windowArea(run.display, 'Tolvar Scrubber');
    await stage(record, 'export', 180_000);
    // The active step and the ticked box in teal; a loaded machine may paint the
    // screen a moment after the probe reports it.
    await expect.poll(() => {
      const exportShot = run!.screenshot('export');
      keepShot(exportShot, 'window-export');
      return shareNear(exportShot, area, TEAL) > 0.0005;
    }, { timeout: patience(30_000), interval: 300 }).toBe(true);
    xdotool(run.display, 'key', 'F9');
    const summary = await stage(record, 'summary', 180_000);
    expect(summary.verified).toMatch(/^Independent canary verification passed\. 1 output\(s\) checked against \d+ approved original value\(s\)/);
    expect(readdirSync(join(root, 'sanitized-output', 'xlsx'))).toHaveLength(1);
    await expect.poll(() => {
      const shot = run!.screenshot('summary');
      keepShot(shot, 'window-summary');
      return shareNear(shot, area, TEAL) > 0.003;
    }, { timeout: patience(30_000), interval: 300 }).toBe(true);
  }, patience(300_000));

  it('keeps the "Unlocking vault…" overlay painted and the window answering while a 512 MiB vault opens', async () => {
    const dir = freshDir('scrubber-costly-vault');
    const root = join(dir, 'Clients', 'Costly');
    const privateDir = join(root, '.tolvar-sanitizer');
    mkdirSync(join(privateDir, 'runs'), { recursive: true });
    const meta = { projectId: 'p-costly', projectName: 'Costly vault', createdAt: '2026-12-15T00:00:00.000Z', updatedAt: '2026-12-15T00:00:00.000Z', appVersion: '0.2.1', sourceFiles: [] };
    writeFileSync(join(privateDir, 'project.json'), JSON.stringify(meta, null, 2));
    const vault = { vaultVersion: 1, projectId: 'p-costly', projectName: 'Costly vault', createdAt: meta.createdAt, updatedAt: meta.updatedAt, appVersion: '0.2.1', counters: {}, entries: [], runs: [], exports: [] };
    const sealed = await outputOf('python3', [INTEROP, 'seal', PASSPHRASE, String(512 * 1024), '3', '1', '16'], { input: JSON.stringify(vault) });
    writeFileSync(join(privateDir, 'vault.enc.json'), sealed);
    const probe = join(dir, 'probe.js');
    writeFileSync(probe, OPEN_PROBE);
    const record = join(dir, 'record.jsonl');
    run = await startWindow('scrubber', {
      dir,
      env: { TOLVAR_TEST_PAGE_SCRIPT: probe, TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: JSON.stringify([root]) },
    });
    await run.waitForFile(run.readyFile, 60_000);
    const area = await windowArea(run.display, 'Tolvar Scrubber');
    const centre = { x: area.x + area.width / 2 - 80, y: area.y + area.height / 2 - 20, width: 160, height: 40 };

    // While it opens: the overlay box (panel colour in the middle of the dimmed page)
    // is on the screen in every look, and a key press reaches the page. The open starts
    // once the sampler has taken its first look: on a starved machine its start can take
    // longer than the open. A look counts when taken between the page's first report of
    // the overlay and its last: the last ones may fall between the overlay leaving and
    // "opened" arriving.
    const looks = sampleScreen(run.display, centre, [0xfd, 0xfc, 0xf8], 6);
    await Promise.all([looks.started(), stage(record, 'unlock')]);
    xdotool(run.display, 'key', 'F9');
    await stage(record, 'opening');
    xdotool(run.display, 'key', 'F9');
    if (process.env.SCRUBBER_SHOTS) keepShot(run.screenshot('opening'), 'window-unlocking');
    const opened = await stage(record, 'opened', 120_000);
    const taken = await looks.stop();
    const beats = probeReports(record).filter((r) => r.stage === 'opening');
    expect(opened.name).toBe('Costly vault');
    expect(opened.took as number).toBeGreaterThan(1000);
    expect(beats.every((beat) => beat.overlay === 'Unlocking vault…')).toBe(true);
    // The page and the window answered throughout: no pause between two heartbeats as
    // long as half the open (an open that held the page would leave one gap as long as
    // itself), and none over a second unless the open itself was stretched by a machine
    // busy elsewhere.
    const gaps = beats.slice(1).map((beat, i) => (beat.at as number) - (beats[i]!.at as number));
    expect(Math.max(...gaps), JSON.stringify({ gaps, took: opened.took })).toBeLessThan(Math.max(1000, (opened.took as number) / 2));
    expect(opened.keys).toBe(1);
    const [firstBeat, lastBeat] = [beats[0]!.wall as number, beats.at(-1)!.wall as number];
    const painted = taken.filter((look) => look.at >= firstBeat && look.at < lastBeat).map((look) => look.share);
    expect(painted.length, JSON.stringify({ looks: taken.length, first: taken[0]?.at, firstBeat, lastBeat })).toBeGreaterThan(2);
    expect(painted.filter((share) => share <= 0.3), JSON.stringify(painted)).toEqual([]);
  }, patience(240_000));
});
