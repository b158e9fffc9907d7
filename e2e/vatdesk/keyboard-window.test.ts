// vatdesk in its real window under Xvfb, by keyboard alone: from the start page through
// the setup form to the new client's overview. The window is driven in step with the
// same page in Chromium on a test host: Chromium tells how many Tab presses reach each
// control, the window gets the same keys. The keys reach the window's page once the page
// has answered its first command and a click on the page's empty lower edge has given
// the web view the keyboard. Screenshots of each page are checked for their content, and
// the client is read back from the window's own state file.
import { execFileSync } from 'node:child_process';
import { copyFileSync, existsSync, readFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { startTesthost, type Testhost } from '../lib/testhost';
import { openVatdesk } from '../lib/vatdesk';
import { centreSpread, startWindow, windowArea, xdotool as xdotoolOn, type WindowArea, type WindowRun } from '../lib/window';
import { patience } from '../lib/patience';

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

let run: WindowRun;
let area: WindowArea;
let browser: Browser;
let host: Testhost;
let page: Page;
let shots = 0;

const xdotool = (...args: string[]) => xdotoolOn(run.display, ...args);

// Share of an area's pixels within `tolerance` of `rgb` in every channel.
function shareNear(png: string, box: WindowArea, rgb: [number, number, number], tolerance = 6): number {
  const raw = execFileSync('convert', [png, '-crop', `${box.width}x${box.height}+${box.x}+${box.y}`, '+repage', '-depth', '8', 'rgb:-'], {
    maxBuffer: 64 * 1024 * 1024,
  });
  let near = 0;
  for (let i = 0; i + 2 < raw.length; i += 3) {
    if (Math.abs(raw[i]! - rgb[0]) <= tolerance && Math.abs(raw[i + 1]! - rgb[1]) <= tolerance && Math.abs(raw[i + 2]! - rgb[2]) <= tolerance) near++;
  }
  return near / (raw.length / 3);
}

const INK: [number, number, number] = [0x0f, 0x1b, 0x2d]; // headings and the primary button
const PAPER: [number, number, number] = [0xf4, 0xf3, 0xec]; // the page behind the cards

// Screenshots until `test` holds for one; keeps the last in the temporary folder when it never does.
async function waitForScreen(what: string, test: (png: string) => boolean, ms = 30_000): Promise<string> {
  const until = Date.now() + ms;
  for (;;) {
    const png = run.screenshot(`shot-${shots++}`);
    if (test(png)) return keep(png, what);
    if (Date.now() > until) throw new Error(`the window did not show ${what} within ${ms} ms (last screenshot: ${keep(png, what)})`);
    await sleep(250);
  }
}

function keep(png: string, what: string): string {
  const kept = join(tmpdir(), `vatdesk-keyboard-window-${what.replace(/\W+/g, '-')}.png`);
  copyFileSync(png, kept);
  return kept;
}

// What a screen reader would call the focused control in Chromium.
const focusedName = () =>
  page.evaluate(() => {
    const el = document.activeElement as HTMLElement | null;
    return el?.getAttribute('aria-label') || el?.textContent?.trim() || (el as HTMLInputElement | null)?.placeholder || '';
  });

// Tab presses in Chromium until the focused control has this name; the window gets as many.
async function tabTo(name: string | RegExp): Promise<void> {
  for (let n = 1; n <= 60; n++) {
    await page.keyboard.press('Tab');
    xdotool('key', 'Tab');
    await sleep(60);
    const label = await focusedName();
    if (typeof name === 'string' ? label === name : name.test(label)) return;
  }
  throw new Error(`Tab never reached ${name}`);
}

async function press(key: string, xKey = key): Promise<void> {
  await page.keyboard.press(key);
  xdotool('key', xKey);
  await sleep(300);
}

async function typeText(text: string): Promise<void> {
  await page.keyboard.type(text);
  xdotool('type', '--delay', '40', text);
  await sleep(200);
}

// The keyboard to the page's start in both: Chromium drops its focus, the window gets a
// click on the empty lower edge of its page, which also gives the web view the keyboard.
async function focusStart(): Promise<void> {
  await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
  xdotool('mousemove', String(area.x + 40), String(area.y + area.height - 20), 'click', '1');
  await sleep(600);
}

const stateFile = () => join(run.dir, 'data', 'com.tolvar.vatdesk', 'vatdesk-workbook.json');

beforeAll(async () => {
  const firstReply = join(tmpdir(), `vatdesk-keyboard-first-${process.pid}-${Date.now()}`);
  [run, browser, host] = await Promise.all([
    startWindow('vatdesk', { env: { TOLVAR_FIRST_COMMAND_FILE: firstReply }, screen: { width: 1280, height: 900 } }),
    launchChromium({ full: true }),
    startTesthost('vatdesk'),
  ]);
  await run.waitForFile(run.readyFile, 60_000);
  // The first reply is the start-up load's: the page has drawn what it loaded.
  await run.waitForFile(firstReply, 60_000);
  area = await windowArea(run.display, 'Tolvar Vatdesk');
  ({ page } = await openVatdesk(browser, host));
  await page.setViewportSize({ width: area.width, height: area.height });
}, patience(120_000));

afterAll(async () => {
  await Promise.all([run?.stop(), browser?.close(), host?.stop()]);
});

describe('vatdesk in its window, by keyboard', () => {
  it('sets up a client from the start page and lands on its overview, saved in the window\'s own file', { timeout: patience(240_000) }, async () => {
    const header: WindowArea = { x: area.x, y: area.y, width: area.width, height: 140 };
    const body: WindowArea = { x: area.x, y: area.y + 160, width: area.width, height: area.height - 160 };
    await waitForScreen('the start page', (png) => centreSpread(png) > 0.02 && shareNear(png, body, PAPER) > 0.3);
    await sleep(1000);

    await focusStart();
    await tabTo('Start new client');
    await press('Enter', 'Return');
    await page.getByRole('heading', { name: 'Set up a VAT client' }).waitFor();
    await sleep(800);
    const setup = await waitForScreen('the setup form', (png) => centreSpread(png) > 0.02);

    await tabTo('e.g. Demo Farming (Pty) Ltd');
    await typeText('Window Traders CC');
    await press('Tab');
    await typeText('4123456789');
    await tabTo('June year-end');
    await press('Enter', 'Return');
    await tabTo('Previous financial year');
    await press('Tab');
    await press('Control+A', 'ctrl+a');
    await typeText('2026');
    await press('Tab');
    await page.getByText('Selected: June 2026').waitFor();
    await tabTo(/^Every two months/);
    await press('Enter', 'Return');
    await page.getByText('Vatdesk will create the 6 bi-monthly VAT periods from July 2025 to June 2026.').waitFor();
    const filled = await waitForScreen('the filled setup form', (png) => centreSpread(png) > 0.02);
    await tabTo('Create client & periods');
    await press('Enter', 'Return');
    await page.getByRole('heading', { name: 'Window Traders CC', level: 2 }).waitFor();

    // The window's autosave writes the new client 800 ms later.
    const until = Date.now() + patience(20_000);
    while (!existsSync(stateFile()) && Date.now() < until) await sleep(200);
    const saved = JSON.parse(readFileSync(stateFile(), 'utf8'));
    expect(saved.clients).toHaveLength(1);
    expect(saved.clients[0]).toMatchObject({ clientName: 'Window Traders CC', vatNumber: '4123456789', financialYear: 2026, financialYearEndMonth: 6, periodType: 'bi-monthly' });
    expect(saved.clients[0].periods.map((p: { periodCode: string }) => p.periodCode)).toEqual(['202508', '202510', '202512', '202602', '202604', '202606']);
    expect(saved.activeClientId).toBe(saved.clients[0].id);

    // The overview's header holds the ink buttons Switch client, Save and Export Excel; the start page's had none.
    const overview = await waitForScreen('the overview', (png) => shareNear(png, { ...header, x: area.x + area.width / 2, width: area.width / 2 }, INK) > 0.02);
    expect(shareNear(setup, { ...header, x: area.x + area.width / 2, width: area.width / 2 }, INK)).toBeLessThan(0.005);
    expect(centreSpread(overview)).toBeGreaterThan(0.02);
    expect(centreSpread(filled)).toBeGreaterThan(0.02);
    expect(run.process.exitCode).toBeNull();
  });
});
