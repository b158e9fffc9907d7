// toolhub's real window under Xvfb, run from a copy laid beside stand-in programs and
// without any network (its own empty network namespace). The page is driven like a
// person would: xdotool clicks the header and presses Tab and Return. Checked: each
// of the five tiles behaves as the programs present say (an available one really
// starts its program, a missing one shows the amber alert and starts nothing), the
// VAT tile's chooser starts vatdesk, the started programs outlive the window and
// leave no zombie, and the header is set in the embedded Source Sans 3.
import { execFileSync } from 'node:child_process';
import { copyFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { startTesthost, type Testhost } from '../lib/testhost';
import { childrenOf, isRunning, processState } from '../lib/processes';
import { inkRunAfterMark, layInstall, systemHasFont, type Install } from '../lib/toolhub';
import { centreSpread, startWindow, windowArea, xdotool, type WindowArea, type WindowRun } from '../lib/window';
import { patience } from '../lib/patience';

const SCREEN = { width: 1280, height: 800 };
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

function near(raw: Buffer, i: number, rgb: [number, number, number]): boolean {
  return Math.abs(raw[i]! - rgb[0]) < 24 && Math.abs(raw[i + 1]! - rgb[1]) < 24 && Math.abs(raw[i + 2]! - rgb[2]) < 24;
}

function cropRgb(png: string, area: WindowArea): Buffer {
  return execFileSync('convert', [png, '-crop', `${area.width}x${area.height}+${area.x}+${area.y}`, '+repage', '-depth', '8', 'rgb:-'], {
    maxBuffer: 64 * 1024 * 1024,
  });
}

// Pixels of the window close to `rgb` (per channel within 24).
function pixelsNear(png: string, area: WindowArea, rgb: [number, number, number]): number {
  const raw = cropRgb(png, area);
  let count = 0;
  for (let i = 0; i + 2 < raw.length; i += 3) if (near(raw, i, rgb)) count++;
  return count;
}

// The longest vertical run of pixels close to `rgb` in any column of the window: the
// alert's rule is a line down its whole left edge, while the readiness line's amber
// dot (shown whenever a program is missing) is only a few pixels tall.
function longestColumnRun(png: string, area: WindowArea, rgb: [number, number, number]): number {
  const raw = cropRgb(png, area);
  const rows = Math.floor(raw.length / (3 * area.width));
  let longest = 0;
  for (let x = 0; x < area.width; x++) {
    let run = 0;
    for (let y = 0; y < rows; y++) {
      if (near(raw, 3 * (y * area.width + x), rgb)) longest = Math.max(longest, ++run);
      else run = 0;
    }
  }
  return longest;
}

const AMBER: [number, number, number] = [0xb4, 0x53, 0x09]; // the alert's rule
const DEEP_GREEN: [number, number, number] = [0x0c, 0x72, 0x57]; // the busy line's rule and "Opening…"
const PAPER: [number, number, number] = [0xf4, 0xf3, 0xec]; // the page; dimmed under the chooser

let install: Install;
let run: WindowRun | undefined;
let geometry: WindowArea;
let shots = 0;

// Takes screenshots until `test` holds for one of them (the machine may be busy).
async function waitForScreen(what: string, test: (png: string) => boolean, ms = 20_000): Promise<void> {
  const until = Date.now() + ms;
  for (;;) {
    const png = run!.screenshot(`shot-${shots++}`);
    if (test(png)) return;
    if (Date.now() > until) {
      const kept = `${tmpdir()}/toolhub-window-${what.replace(/\W+/g, '-')}.png`;
      copyFileSync(png, kept);
      throw new Error(`the window did not show ${what} within ${ms} ms (last screenshot: ${kept})`);
    }
    await sleep(200);
  }
}

const alertRule = (png: string) => longestColumnRun(png, geometry, AMBER);
const busy = (png: string) => pixelsNear(png, geometry, DEEP_GREEN) > 40;
// The left margin beside the column, away from the decoration's shapes: paper
// normally, dimmed by the chooser's backdrop.
const dimmed = (png: string) =>
  pixelsNear(png, { x: geometry.x + 10, y: geometry.y + 300, width: 50, height: 40 }, PAPER) < 100;

beforeAll(async () => {
  // Present: assetdesk, taxdesk and vatdesk. Missing: leasedesk, scrubber (a folder
  // of that name) and fuelbook.
  install = layInstall('toolhub', ['assetdesk', 'taxdesk', 'vatdesk'], { scrubber: 'folder' });
  const firstReply = `${install.root}/first-command`;
  run = await startWindow('toolhub', {
    env: { ...install.env, TOLVAR_FIRST_COMMAND_FILE: firstReply },
    screen: SCREEN,
    executable: install.executable,
    wrap: ['unshare', '--net'],
  });
  await run.waitForFile(run.readyFile, 60_000);
  // The first reply is the availability check's: the tiles show their states.
  await run.waitForFile(firstReply, 60_000);
  geometry = await windowArea(run.display, 'Tolvar Tools');
}, patience(120_000));

afterAll(async () => {
  await run?.stop();
  install?.remove();
});

// Puts the keyboard focus before the first tile (a click on the header's empty
// middle), then moves it with Tab to the `index`-th focusable element and presses Return.
async function activate(index: number): Promise<void> {
  const display = run!.display;
  xdotool(display, 'mousemove', String(geometry.x + Math.round(geometry.width * 0.6)), String(geometry.y + 30), 'click', '1');
  // Give a loaded machine time to move the focus start to the click before tabbing.
  await sleep(600);
  for (let i = 0; i < index; i++) {
    xdotool(display, 'key', 'Tab');
    await sleep(60);
  }
  await sleep(150);
  xdotool(display, 'key', 'Return');
}

// Activates the `index`-th tile and waits for the amber alert. A missing program
// starts nothing, so on a loaded machine where the keys were lost (the screen shows
// no alert and no focus moved) the person's second try is safe: it is made once.
async function activateForAlert(index: number): Promise<void> {
  await activate(index);
  try {
    await waitForScreen('the alert', (png) => alertRule(png) >= 30, 12_000);
  } catch {
    await activate(index);
    await waitForScreen('the alert', (png) => alertRule(png) >= 30);
  }
}

// A start holds the page busy (green busy line) for 2.8 s; the next tile can be
// used once it is gone.
const waitUntilIdle = () => waitForScreen('the end of the busy line', (png) => !busy(png));

describe('toolhub window', () => {
  it('opens at 1120 × 720 and is drawn', async () => {
    expect(geometry.width).toBe(1120);
    expect(geometry.height).toBe(720);
    expect(run!.process.exitCode).toBeNull();
    // Drawn: the centre of the screen is not one flat colour.
    await waitForScreen('a drawn page', (png) => centreSpread(png) > 0.05);
  });

  it('sets the header in the embedded Source Sans 3, as Chromium does from the same files', { timeout: patience(120_000) }, async () => {
    expect(systemHasFont('Source Sans 3')).toBe(false);
    // The same page in Chromium at the same size, with and without its fonts.
    let host: Testhost | undefined;
    let browser: Browser | undefined;
    try {
      [host, browser] = await Promise.all([startTesthost('toolhub'), launchChromium()]);
      const measure = async (blockFonts: boolean) => {
        const page = await browser!.context.newPage();
        await page.setViewportSize({ width: geometry.width, height: geometry.height });
        if (blockFonts) await page.route('**/fonts/**', (route) => route.abort());
        await page.goto(host!.url + '/');
        await page.waitForSelector('.th-card');
        await page.evaluate(() => document.fonts.ready);
        const shot = `${install.root}/chromium-${blockFonts ? 'fallback' : 'embedded'}.png`;
        await page.screenshot({ path: shot });
        await page.close();
        return inkRunAfterMark(shot, { x: 150, y: 14, width: 550, height: 36 });
      };
      const embedded = await measure(false);
      const fallback = await measure(true);
      expect(Math.abs(fallback - embedded)).toBeGreaterThan(8);
      // The window's own drawing, with no network: "Tolvar Tools" as wide as with the
      // embedded face (left of the header band: the margin decoration and the mark).
      const band = { x: geometry.x + 150, y: geometry.y + 14, width: 550, height: 36 };
      let inWindow = 0;
      await waitForScreen('the header in Source Sans 3', (png) => {
        inWindow = inkRunAfterMark(png, band);
        return Math.abs(inWindow - embedded) <= 4;
      }, 15_000).catch(() => {});
      expect(Math.abs(inWindow - embedded), JSON.stringify({ inWindow, embedded, fallback })).toBeLessThanOrEqual(4);
    } finally {
      await Promise.all([host?.stop(), browser?.close()]);
    }
  });

  it('shows each tile as the programs beside it say, and starts the available ones', { timeout: patience(180_000) }, async () => {
    // 1 Assetdesk: present, starts.
    expect(alertRule(run!.screenshot('start'))).toBeLessThan(12);
    await activate(1);
    let records = await install.waitForRecords(1, 20_000);
    expect(records.map((r) => r.name)).toEqual(['assetdesk']);
    await waitUntilIdle();

    // 2 Leasedesk: missing: the amber alert, nothing started.
    await activateForAlert(2);
    expect(install.records()).toHaveLength(1);

    // 3 Taxdesk: present, starts, and the alert goes.
    await activate(3);
    records = await install.waitForRecords(2, 20_000);
    expect(records.map((r) => r.name).sort()).toEqual(['assetdesk', 'taxdesk']);
    await waitUntilIdle();
    expect(alertRule(run!.screenshot('no-alert'))).toBeLessThan(12);

    // 4 Scrubber: a folder is not a program: the alert again, nothing started.
    await activateForAlert(4);
    expect(install.records()).toHaveLength(2);

    // 5 Vatdesk: opens the chooser over a dimmed page; its first option (Normal VAT)
    // has the focus.
    await activate(5);
    await waitForScreen('the chooser', dimmed);
    xdotool(run!.display, 'key', 'Return');
    records = await install.waitForRecords(3, 20_000);
    expect(records.map((r) => r.name).sort()).toEqual(['assetdesk', 'taxdesk', 'vatdesk']);

    for (const record of records) {
      expect(record).toMatchObject({
        ran: true,
        cwd: install.folder,
        stdin: '/dev/null',
        stdout: '/dev/null',
        stderr: '/dev/null',
        argc: 0,
      });
      expect(record.ppid).not.toBe(run!.process.pid);
    }
    const children = childrenOf(run!.process.pid!);
    expect(children.filter((c) => c.state === 'Z')).toEqual([]);
    for (const record of records) expect(children.map((c) => c.pid)).not.toContain(record.pid);
  });

  it('leaves the started programs running when it closes, and no zombie behind', async () => {
    const records = install.records();
    expect(records.length).toBeGreaterThanOrEqual(3);
    await run!.stop();
    run = undefined;
    await sleep(300);
    for (const record of records) expect(isRunning(record.pid)).toBe(true);
    for (const record of records) process.kill(record.pid, 'SIGTERM');
    for (const record of records) {
      await expect.poll(() => processState(record.pid), { timeout: patience(5000) }).toBeNull();
    }
  });
});
