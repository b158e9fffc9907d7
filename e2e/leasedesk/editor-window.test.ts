// leasedesk's lease editor in the real window under Xvfb. The window is driven by the
// keyboard in step with the same page in Chromium on a test host: Chromium shows how
// many Tab presses reach each field, the window gets the same keys. Screenshots of the
// filled form and of the result tabs are checked for drawn content, and the saved
// lease is read back from the window's own register file.
import { execFileSync } from 'node:child_process';
import { copyFileSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { editorLease, editorLeaseInput } from '../lib/leaseEditor';
import { startTesthost, type Testhost } from '../lib/testhost';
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

// Distinct colours in an area of a screenshot, counted on a 4-bit-per-channel grid.
function colourCount(png: string, box: WindowArea): number {
  const out = execFileSync('convert', [png, '-crop', `${box.width}x${box.height}+${box.x}+${box.y}`, '+repage', '-posterize', '16', '-unique-colors', '-format', '%w', 'info:']);
  return Number(String(out).trim());
}

function keep(png: string, what: string): string {
  const kept = join(tmpdir(), `leasedesk-editor-window-${what}.png`);
  copyFileSync(png, kept);
  return kept;
}

async function key(...names: string[]): Promise<void> {
  for (const name of names) {
    xdotool('key', name);
    await sleep(60);
  }
}

// Tab presses in Chromium until the element with `id` has focus; the window gets as many.
async function tabTo(id: string): Promise<void> {
  for (let n = 1; n <= 150; n++) {
    await page.keyboard.press('Tab');
    xdotool('key', 'Tab');
    await sleep(40);
    if ((await page.evaluate(() => document.activeElement?.id ?? '')) === id) return;
  }
  throw new Error(`Tab never reached #${id}`);
}

async function tabToButton(name: string): Promise<void> {
  for (let n = 1; n <= 150; n++) {
    await page.keyboard.press('Tab');
    xdotool('key', 'Tab');
    await sleep(40);
    if ((await page.evaluate(() => (document.activeElement?.tagName === 'BUTTON' ? document.activeElement.textContent?.trim() : ''))) === name) return;
  }
  throw new Error(`Tab never reached the button ${name}`);
}

// Clears the focused field and types `text` in both, then leaves nothing pending.
async function typeText(text: string): Promise<void> {
  await page.keyboard.press('Control+A');
  await page.keyboard.type(text);
  xdotool('key', 'ctrl+a');
  xdotool('type', '--delay', '30', text);
  await sleep(150);
}

async function press(name: string, xName = name): Promise<void> {
  await page.keyboard.press(name);
  xdotool('key', xName);
  await sleep(300);
}

// The window's web view hands keys and clicks to its page in two queues of their own,
// so a click sent while the page is still taking earlier keys (a loaded machine) can
// reach it first. A script in the window's page flips the colour of a small mark in
// its top left corner at each F9; once the mark has flipped, every key before that F9
// has been taken.
const KEYS_TAKEN_PROBE = `
const mark = document.createElement('div');
mark.style.cssText = 'position:fixed;left:0;top:0;width:8px;height:8px;z-index:2147483647;pointer-events:none;background:#ff00ff';
let flips = 0;
document.addEventListener('keydown', (event) => {
  if (event.key !== 'F9') return;
  event.preventDefault();
  event.stopPropagation();
  if (!mark.isConnected) document.body.appendChild(mark);
  mark.style.background = ++flips % 2 ? '#00ffff' : '#ff00ff';
}, true);
`;
let flips = 0;

async function keysTaken(): Promise<void> {
  xdotool('key', 'F9');
  const expected = ++flips % 2 ? [0, 255, 255] : [255, 0, 255];
  for (let waited = 0; waited < 30_000; waited += 200) {
    const shot = run.screenshot(`keys-${flips}`);
    if (meanColour(shot, { x: area.x + 2, y: area.y + 2, width: 4, height: 4 }).join() === expected.join()) return;
    await sleep(200);
  }
  throw new Error('the window did not take its keys within 30 s');
}

// A click on the middle of the element in both: a date field gives up focus when its
// typed date is taken, so the next field is reached by the pointer.
async function clickBoth(id: string): Promise<void> {
  const box = await page.locator(`#${id}`).boundingBox();
  if (!box) throw new Error(`#${id} is not drawn`);
  const x = Math.round(box.x + box.width / 2);
  const y = Math.round(box.y + box.height / 2);
  await page.mouse.click(x, y);
  await keysTaken();
  xdotool('mousemove', String(area.x + x), String(area.y + y), 'click', '1');
  await sleep(400);
}

// Back to the top of the page: focus to the document start in both.
async function focusStart(): Promise<void> {
  await page.evaluate(() => (document.activeElement as HTMLElement | null)?.blur());
  await keysTaken();
  xdotool('mousemove', String(area.x + 40), String(area.y + area.height - 20), 'click', '1');
  await sleep(400);
}

const firstReply = join(tmpdir(), `leasedesk-editor-first-${process.pid}-${Date.now()}`);
const probe = join(tmpdir(), `leasedesk-editor-probe-${process.pid}-${Date.now()}.js`);

beforeAll(async () => {
  writeFileSync(probe, KEYS_TAKEN_PROBE);
  [run, browser, host] = await Promise.all([
    startWindow('leasedesk', { env: { TOLVAR_FIRST_COMMAND_FILE: firstReply, TOLVAR_TEST_PAGE_SCRIPT: probe }, screen: { width: 1280, height: 800 } }),
    launchChromium({ full: true }),
    startTesthost('leasedesk', { TZ: 'UTC' }),
  ]);
  await run.waitForFile(run.readyFile, 60_000);
  await run.waitForFile(firstReply, 60_000);
  area = await windowArea(run.display, 'Tolvar Leasedesk');
  page = await browser.context.newPage();
  await page.setViewportSize({ width: area.width, height: area.height });
  await page.goto(host.url + '/');
  await page.getByTestId('entity-picker-page').waitFor();
}, patience(120_000));

afterAll(async () => {
  await Promise.all([run?.stop(), browser?.close(), host?.stop()]);
  for (const file of [firstReply, probe]) rmSync(file, { force: true });
});

describe('leasedesk lease editor in the window', () => {
  it('enters, calculates and saves a lease; the form and the result tabs are drawn', { timeout: patience(240_000) }, async () => {
    await sleep(1500);
    await focusStart();
    // Landing: the create button, then the default entity's row.
    await press('Tab');
    await press('Tab');
    await expect(page.evaluate(() => document.activeElement?.textContent ?? '')).resolves.toContain('Default Entity');
    await press('Enter', 'Return');
    await page.getByRole('heading', { name: 'Lease Register', level: 1 }).waitFor();
    await sleep(1000);

    await tabToButton('Add New Lease');
    await press('Enter', 'Return');
    await page.getByRole('heading', { name: 'How is the discount rate for this lease determined?' }).waitFor();
    await sleep(800);
    await tabToButton('Continue');
    await press('Enter', 'Return');
    await page.getByTestId('lease-form').waitFor();
    await sleep(800);

    await tabToButton('Contract end date');
    await press('Space', 'space');
    await tabTo('lease-number');
    await typeText(editorLease.leaseNumber);
    await tabTo('provider');
    await typeText(editorLease.provider);
    await tabTo('start-date');
    await typeText(editorLease.startDate);
    await press('Enter', 'Return');
    await clickBoth('contract-end-date');
    await typeText(editorLease.endDate);
    await press('Enter', 'Return');
    await clickBoth('ownership-transfer');
    await expect(page.locator('#ownership-transfer').isChecked()).resolves.toBe(false);
    await tabTo('borrowing-rate');
    await typeText(editorLease.ratePercent);
    await tabTo('payment-amount');
    await typeText(editorLease.payment);
    await tabTo('payment-schedule');
    // A closed list takes the first letter of an option.
    await press('f');
    await tabTo('annual-escalation');
    await typeText(editorLease.escalationPercent);
    await expect(page.locator('#payment-schedule').inputValue()).resolves.toBe('fixedAnnualEscalation');

    const form = run.screenshot(`form-${shots++}`);
    const left: WindowArea = { x: area.x, y: area.y + 60, width: Math.floor(area.width / 2), height: area.height - 60 };
    expect(centreSpread(form), `form screenshot ${keep(form, 'form')}`).toBeGreaterThan(0.03);
    expect(colourCount(form, left), `form screenshot ${keep(form, 'form')}`).toBeGreaterThan(8);

    await tabToButton('Compile');
    await press('Enter', 'Return');
    await page.getByText(`Calculations updated · ${editorLease.leaseNumber} · Current`).waitFor();
    const right: WindowArea = { x: area.x + Math.floor(area.width / 2), y: area.y + 60, width: Math.floor(area.width / 2), height: area.height - 60 };
    // The result panel changes from the placeholder it showed before the compile; a
    // busy machine may take a while to paint it, so screenshots are taken until it has.
    const placeholder = colourCount(form, right);
    let tabs = '';
    for (let waited = 0; waited < 20_000; waited += 500) {
      await sleep(500);
      tabs = run.screenshot(`tabs-${shots++}`);
      if (colourCount(tabs, right) > placeholder) break;
    }
    expect(colourCount(tabs, right), `result tabs screenshot ${keep(tabs, 'tabs')}`).toBeGreaterThan(8);
    expect(colourCount(tabs, right)).toBeGreaterThan(placeholder);

    await tabToButton('Save Lease');
    await press('Enter', 'Return');
    await page.getByTestId('lease-saved-notice').waitFor();
    let stored: any = null;
    const registerFile = join(run.dir, 'data', 'com.tolvar.leasedesk', 'lease_register.json');
    const until = Date.now() + patience(20_000);
    while (Date.now() < until) {
      try {
        stored = JSON.parse(readFileSync(registerFile, 'utf8'));
        if (stored.leases?.length) break;
      } catch {
        // not written yet
      }
      await sleep(250);
    }
    const expected = editorLeaseInput();
    expect(stored.leases).toHaveLength(1);
    expect(stored.leases[0].input.contract).toMatchObject({ leaseNumber: expected.contract.leaseNumber, startDate: '2025-01-01', contractEndDate: '2029-12-31' });
    expect(stored.leases[0].input.financial).toMatchObject({ paymentAmount: 10000, paymentSchedule: { kind: 'fixedAnnualEscalation', annualPercent: 6 } });
    expect(run.process.exitCode).toBeNull();
  });
});

// The mean colour of a small area of a screenshot, as "r,g,b" in 0-255.
function meanColour(png: string, box: WindowArea): number[] {
  const out = execFileSync('convert', [png, '-crop', `${box.width}x${box.height}+${box.x}+${box.y}`, '+repage', '-resize', '1x1!', '-format', '%[fx:round(255*r)],%[fx:round(255*g)],%[fx:round(255*b)]', 'info:']);
  return String(out).trim().split(',').map(Number);
}

describe('leasedesk amounts and date calendar in the window', () => {
  it('reads "12 850,00" and "11,5" as typed, draws the calendar, and saves the liability they give', { timeout: patience(240_000) }, async () => {
    await tabToButton('Back to register');
    await press('Enter', 'Return');
    await page.getByRole('heading', { name: 'Lease Register', level: 1 }).waitFor();
    await sleep(1000);
    await tabToButton('Add New Lease');
    await press('Enter', 'Return');
    await page.getByRole('heading', { name: 'How is the discount rate for this lease determined?' }).waitFor();
    await sleep(800);
    await tabToButton('Continue');
    await press('Enter', 'Return');
    await page.getByTestId('lease-form').waitFor();
    await sleep(800);

    await tabTo('lease-number');
    await typeText('VH-2024-036');
    await tabTo('provider');
    await typeText('Karoo Motor Finance (Pty) Ltd');
    await tabTo('start-date');
    // Reached by Tab, the date field leaves its calendar closed.
    await expect(page.locator('#start-date').getAttribute('aria-expanded')).resolves.toBe('false');
    await typeText('2024-03-01');
    await press('Enter', 'Return');
    await clickBoth('lease-term-months');
    await typeText('36');
    await clickBoth('ownership-transfer');
    await tabTo('borrowing-rate');
    await typeText('11,5');
    await tabTo('payment-amount');
    await typeText('12 850,00');
    await press('Tab');
    await expect(page.locator('#payment-amount').inputValue()).resolves.toBe('12\u00a0850,00');
    await expect(page.locator('#borrowing-rate').inputValue()).resolves.toBe('11,5');

    // Back to the start date by Shift+Tab (which scrolls it into view in both), and the
    // calendar opened with ArrowDown where Chromium draws it: white, with a grid of days.
    for (let n = 1; n <= 60 && (await page.evaluate(() => document.activeElement?.id ?? '')) !== 'start-date'; n++) {
      await page.keyboard.press('Shift+Tab');
      xdotool('key', 'shift+Tab');
      await sleep(40);
    }
    await expect(page.locator('#start-date').getAttribute('aria-expanded')).resolves.toBe('false');
    await press('ArrowDown', 'Down');
    const popup = page.getByRole('dialog', { name: 'Choose date' });
    await popup.waitFor();
    const box = (await popup.boundingBox())!;
    const calendar: WindowArea = { x: area.x + Math.round(box.x), y: area.y + Math.round(box.y), width: Math.round(box.width), height: Math.round(box.height) };
    const calendarTop: WindowArea = { x: calendar.x + Math.round(calendar.width / 2) - 3, y: calendar.y + 3, width: 6, height: 6 };
    expect(Math.round(box.width)).toBe(304);
    // The window may paint the calendar well after Chromium has on a busy machine, so
    // screenshots are taken until its top is drawn (or the wait runs out).
    let shot = '';
    for (let waited = 0; waited < patience(20_000); waited += 250) {
      await sleep(250);
      shot = run.screenshot(`date-popup-${shots++}`);
      if (meanColour(shot, calendarTop).join() === '255,255,255') break;
    }
    const kept = keep(shot, 'date-popup');
    expect(meanColour(shot, calendarTop), `calendar screenshot ${kept}`).toEqual([255, 255, 255]);
    expect(centreSpread(shot), `calendar screenshot ${kept}`).toBeGreaterThan(0.03);
    expect(colourCount(shot, calendar), `calendar screenshot ${kept}`).toBeGreaterThan(4);
    await press('Escape');
    await popup.waitFor({ state: 'detached' });

    await tabToButton('Compile');
    await press('Enter', 'Return');
    await page.getByText('Calculations updated · VH-2024-036 · Current').waitFor();
    await sleep(2500);
    keep(run.screenshot(`vehicle-${shots++}`), 'vehicle-result');
    await tabToButton('Save Lease');
    await press('Enter', 'Return');
    await page.getByTestId('lease-saved-notice').waitFor();

    const registerFile = join(run.dir, 'data', 'com.tolvar.leasedesk', 'lease_register.json');
    let vehicle: any = null;
    const until = Date.now() + patience(20_000);
    while (Date.now() < until && !vehicle) {
      try {
        vehicle = JSON.parse(readFileSync(registerFile, 'utf8')).leases.find((l: any) => l.input.contract.leaseNumber === 'VH-2024-036') ?? null;
      } catch {
        // not written yet
      }
      if (!vehicle) await sleep(250);
    }
    expect(vehicle?.input.financial).toMatchObject({ paymentAmount: 12850, borrowingRatePercent: 11.5 });
    expect(vehicle.input.contract).toMatchObject({ startDate: '2024-03-01', contractEndDate: '2027-02-28' });
    expect(Number(vehicle.result.initialLeaseLiability)).toBe(389677.27);
  });
});
