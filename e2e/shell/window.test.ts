// The shell fixture in its real window under Xvfb: the embedded page loads, runs
// its checks of the bridge, the content security policy, module workers and
// WebAssembly, reports them through a command, and is drawn on screen.
import { execFileSync } from 'node:child_process';
import { existsSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { freshDir, programPath } from '../lib/paths';
import { patience } from '../lib/patience';
import { probeReports, startWindow, xdotool, type WindowRun, waitForDrawnPage, windowArea, windowIdentity } from '../lib/window';

type Check = { name: string; ok: boolean; detail: string };

let run: WindowRun | undefined;
const cleanup: string[] = [];
afterEach(async () => {
  await run?.stop();
  run = undefined;
  for (const dir of cleanup.splice(0)) rmSync(dir, { recursive: true, force: true });
});

describe('shell window', () => {
  it('loads the embedded page, answers its commands and draws it', async () => {
    const dir = freshDir('shell-window-files');
    cleanup.push(dir);
    const record = join(dir, 'record.jsonl');
    run = await startWindow('shell-fixture', {
      env: {
        TOLVAR_TEST_DIALOGS: JSON.stringify([join(dir, 'saved.txt'), null, join(dir, 'download.txt'), true]),
        TOLVAR_TEST_RECORD: record,
      },
    });
    await run.waitForFile(run.readyFile);
    // The window configuration: title, role "main", 900 x 640 centred on the
    // 1280 x 800 screen, no smaller than 600 x 400.
    expect(windowIdentity(run, 'Tolvar Shell Fixture')).toEqual({
      width: 900,
      height: 640,
      left: 190,
      top: 80,
      minWidth: 600,
      minHeight: 400,
      role: 'main',
    });
    const report = join(run.dir, 'data', 'com.tolvar.shell-fixture', 'report.json');
    await run.waitForFile(report);
    const checks: Check[] = JSON.parse(readFileSync(report, 'utf8'));
    expect(checks.filter((c) => !c.ok)).toEqual([]);
    expect(checks.map((c) => c.name)).toEqual(
      expect.arrayContaining([
        'sync reply',
        'async reply',
        'sentence error',
        'object error',
        'outside the permission set',
        'hashed inline script ran',
        'unhashed inline script blocked',
        'cross-origin fetch blocked',
        'module worker',
        'WebAssembly',
        'window stays live while a worker waits',
        'save dialog answer, then cancel',
        'poisoned state lock',
        'Blob download',
        'navigation outside app:// refused',
      ]),
    );
    expect(readFileSync(join(dir, 'saved.txt'), 'utf8')).toBe('saved by the fixture');
    await run.waitForFile(join(dir, 'download.txt'));
    await expect.poll(() => readFileSync(join(dir, 'download.txt'), 'utf8')).toBe('downloaded by the fixture');
    const asked: Array<Record<string, unknown>> = readFileSync(record, 'utf8').trim().split('\n').map((line) => JSON.parse(line));
    expect(asked).toEqual(
      expect.arrayContaining([
        expect.objectContaining({ kind: 'save_dialog', defaultPath: 'note.txt', answer: join(dir, 'saved.txt') }),
        expect.objectContaining({ kind: 'save_dialog', answer: null }),
        expect.objectContaining({ kind: 'open_url', url: 'https://example.org/' }),
        expect.objectContaining({ kind: 'message', message: 'Hello from the fixture' }),
        expect.objectContaining({ kind: 'confirm', message: 'Proceed?', answer: true }),
        expect.objectContaining({ kind: 'print' }),
      ]),
    );
    // A refused navigation is not handed to the opener either.
    expect(asked.filter((e) => e.kind === 'open_url')).toEqual([{ kind: 'open_url', url: 'https://example.org/' }]);
    // The page is painted: the centre of the screen is not one flat colour.
    await waitForDrawnPage(run, 0.05, 20);
  });

  it('closes at once, asking nothing, when the window manager closes a page without an unload handler', async () => {
    const dir = freshDir('shell-window-close');
    cleanup.push(dir);
    const record = join(dir, 'record.jsonl');
    run = await startWindow('shell-fixture', { env: { TOLVAR_TEST_DIALOGS: '[true]', TOLVAR_TEST_RECORD: record } });
    await run.waitForFile(join(run.dir, 'data', 'com.tolvar.shell-fixture', 'report.json'));
    const id = xdotool(run.display, 'search', '--name', '^Tolvar Shell Fixture$').trim().split('\n')[0]!;
    execFileSync(programPath('close-window'), [id], { env: { ...process.env, DISPLAY: run.display } });
    const exited = new Promise((resolve) => (run!.process.exitCode !== null ? resolve(null) : run!.process.once('exit', resolve)));
    await Promise.race([exited, new Promise((r) => setTimeout(r, 20_000))]);
    expect(run.process.exitCode).toBe(0);
    const questions = existsSync(record) ? readFileSync(record, 'utf8').split('\n').filter((line) => line.includes('Leave this page?')) : [];
    expect(questions).toEqual([]);
  });

  // A page with unsaved work that is busy when the window manager closes it (a user's
  // click sets it working): it is still asked once it answers; a page that never
  // answers again closes on a later close.
  const busyPage = (busyMs: number) => `
    window.addEventListener('beforeunload', (event) => { event.preventDefault(); event.returnValue = ''; });
    document.addEventListener('click', (event) => {
      if (!event.isTrusted) return;
      const until = Date.now() + ${busyMs};
      while (Date.now() < until) {}
    });
  `;
  async function busyWindow(name: string, busyMs: number, answers: boolean[]): Promise<{ id: string; record: string }> {
    const dir = freshDir(name);
    cleanup.push(dir);
    const record = join(dir, 'record.jsonl');
    const script = join(dir, 'busy.js');
    writeFileSync(script, busyPage(busyMs));
    run = await startWindow('shell-fixture', {
      env: { TOLVAR_TEST_PAGE_SCRIPT: script, TOLVAR_TEST_DIALOGS: JSON.stringify(answers), TOLVAR_TEST_RECORD: record },
    });
    await run.waitForFile(join(run.dir, 'data', 'com.tolvar.shell-fixture', 'report.json'));
    const id = xdotool(run.display, 'search', '--name', '^Tolvar Shell Fixture$').trim().split('\n')[0]!;
    // A user's click: WebKit asks a page's unload question only once the user has used it.
    const area = await windowArea(run.display, 'Tolvar Shell Fixture');
    xdotool(run.display, 'mousemove', String(area.x + area.width - 30), String(area.y + area.height - 30), 'click', '1');
    return { id, record };
  }
  const leaveQuestions = (record: string) =>
    existsSync(record) ? readFileSync(record, 'utf8').split('\n').filter((line) => line.includes('Leave this page?')) : [];
  const closeWindow = (id: string) => execFileSync(programPath('close-window'), [id], { env: { ...process.env, DISPLAY: run!.display } });

  it('still asks a page that is busy when the window is closed', async () => {
    const { id, record } = await busyWindow('shell-window-slow', 8_000, [false]);
    closeWindow(id);
    await expect.poll(() => leaveQuestions(record).length, { timeout: patience(30_000) }).toBe(1);
    // Stayed, as answered; a second close asks again.
    expect(run!.process.exitCode).toBeNull();
    closeWindow(id);
    await expect.poll(() => leaveQuestions(record).length, { timeout: patience(30_000) }).toBe(2);
    expect(run!.process.exitCode).toBeNull();
  }, patience(90_000));

  it('closes a page that has hung when closed again', async () => {
    const { id } = await busyWindow('shell-window-hung', 10 * 60_000, []);
    closeWindow(id);
    const until = Date.now() + patience(40_000);
    while (run!.process.exitCode === null && Date.now() < until) {
      await new Promise((r) => setTimeout(r, 1_000));
      if (run!.process.exitCode === null) closeWindow(id);
    }
    expect(run!.process.exitCode).toBe(0);
  }, patience(90_000));

  it("records a page script's probe reports, text only, for the benchmarks' walks", async () => {
    const dir = freshDir('shell-window-probe');
    cleanup.push(dir);
    const record = join(dir, 'record.jsonl');
    const script = join(dir, 'probe.js');
    writeFileSync(script, `
      const probe = window.webkit.messageHandlers.tolvarProbe;
      probe.postMessage(42);
      probe.postMessage(JSON.stringify({ stage: 'screen', name: 'Mokoena é', rows: 3 }));
    `);
    run = await startWindow('shell-fixture', { env: { TOLVAR_TEST_PAGE_SCRIPT: script, TOLVAR_TEST_DIALOGS: '[]', TOLVAR_TEST_RECORD: record } });
    await run.waitForFile(record);
    await expect.poll(() => probeReports(record), { timeout: patience(30_000) }).toEqual([{ stage: 'screen', name: 'Mokoena é', rows: 3 }]);
  });

  it('keeps local storage across restarts in the app data folder', async () => {
    const first = await startWindow('shell-fixture', { env: { TOLVAR_TEST_DIALOGS: '[]', TOLVAR_TEST_RECORD: '/dev/null' } });
    const report = join(first.dir, 'data', 'com.tolvar.shell-fixture', 'report.json');
    const storage = () => {
      const checks: Check[] = JSON.parse(readFileSync(report, 'utf8'));
      return JSON.parse(checks.find((c) => c.name === 'local storage')!.detail);
    };
    await first.waitForFile(report);
    expect(storage()).toEqual({ before: null });
    await new Promise((r) => setTimeout(r, 1000)); // WebKit writes local storage shortly after a change
    await first.stop({ keep: true });
    // SIGTERM closes the window as the user would, and closing it ends the process.
    expect(first.process.exitCode).toBe(0);
    rmSync(report);
    run = await startWindow('shell-fixture', { dir: first.dir, env: { TOLVAR_TEST_DIALOGS: '[]', TOLVAR_TEST_RECORD: '/dev/null' } });
    await run.waitForFile(report);
    expect(storage()).toEqual({ before: 'kept' });
  });
});
