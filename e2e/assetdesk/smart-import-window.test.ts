// The Smart Import page in assetdesk's real window under Xvfb, worked by key presses
// through the X server: from the picker to Import to Smart Import, the workbook chosen
// through the window's file dialog seam (TOLVAR_TEST_DIALOGS), the wizard answered with
// Enter, Tab and typed text, and the shared column mapping on screen. The watcher in
// the page (probe/windowWatch.js) only reports the focused control and the page's text.
import { copyFileSync, existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { freshDir } from '../lib/paths';
import { startWindow, windowArea, xdotool as xdotoolOn, type WindowArea, type WindowRun } from '../lib/window';
import { computer, writeRegister } from './fixtures';

let run: WindowRun | undefined;
let dir: string;
let record: string;
let area: WindowArea;

const FIXTURE = resolve(__dirname, '../../apps/assetdesk/web/src/smartImport/fixtures/messy-multi-class.xlsx');
const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));
const xdotool = (...args: string[]) => xdotoolOn(run!.display, ...args);

interface Look {
  focus: string;
  value: string | null;
  text: string;
}

const looks = (): Look[] =>
  existsSync(record)
    ? readFileSync(record, 'utf8').trim().split('\n').filter(Boolean).map((line) => JSON.parse(line))
        .filter((e) => e.kind === 'message').map((e) => JSON.parse(e.message) as Look)
    : [];

// F9 makes the watcher report; pressed again every 5 s on a loaded machine.
async function look(): Promise<Look> {
  const seen = looks().length;
  let presses = 0;
  for (let i = 0; i < 600; i++) {
    if (i % 100 === 0) {
      xdotool('key', 'F9');
      presses += 1;
    }
    if (looks().length > seen) {
      if (presses > 1) await sleep(1000);
      const all = looks();
      return all[all.length - 1]!;
    }
    await sleep(50);
  }
  throw new Error('the page did not answer F9');
}

async function key(...names: string[]): Promise<void> {
  for (const name of names) {
    xdotool('key', name);
    await sleep(120);
  }
}

async function tabWhere(test: (look: Look) => boolean, what: string): Promise<Look> {
  for (let n = 0; n < 80; n++) {
    const now = await look();
    if (test(now)) return now;
    await key('Tab');
  }
  throw new Error(`Tab never reached ${what}; focus is on ${(await look()).focus}`);
}
const tabTo = (name: string) => tabWhere((l) => l.focus === name, name);

async function textShown(text: string, ms = 60_000): Promise<Look> {
  const until = Date.now() + ms;
  for (;;) {
    const now = await look();
    if (now.text.includes(text)) return now;
    if (Date.now() > until) {
      const other = readFileSync(record, 'utf8').split('\n').filter((line) => line && !line.includes('"kind":"message"'));
      throw new Error(`the page never showed ${text}; it shows: ${now.text.slice(0, 4000)}; the window recorded: ${other.join(' ')}`);
    }
    await sleep(300);
  }
}

beforeAll(async () => {
  dir = freshDir('assetdesk-smart-window');
  const data = join(dir, 'data', 'com.tolvar.assetdesk');
  mkdirSync(data, { recursive: true });
  writeFileSync(
    join(data, 'app_config.json'),
    JSON.stringify({ theme: 'light', totalRegistersCreated: 1, eulaAccepted: true, eulaVersionAccepted: '1.0', defaultCurrency: 'ZAR', storageDirectory: null }),
  );
  writeRegister(data, 'acme', 'Acme', [computer('COMP0001')]);
  const upload = join(dir, 'messy.xlsx');
  copyFileSync(FIXTURE, upload);
  record = join(dir, 'record.jsonl');
  run = await startWindow('assetdesk', {
    dir,
    screen: { width: 1280, height: 800 },
    env: { TOLVAR_TEST_PAGE_SCRIPT: resolve(__dirname, 'probe/windowWatch.js'), TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: JSON.stringify([upload]) },
  });
  await run.waitForFile(run.readyFile, 60_000);
  area = await windowArea(run.display, 'Tolvar Assetdesk');
}, 120_000);

afterAll(async () => {
  await run?.stop();
});

describe('smart import in the real window', () => {
  it('reaches the shared column mapping by the keyboard, the workbook chosen through the file dialog seam', async () => {
    await sleep(1500);
    xdotool('mousemove', String(area.x + 40), String(area.y + area.height - 20), 'click', '1');
    await sleep(400);
    await textShown('Acme');
    await tabWhere((l) => l.focus.startsWith('Acme'), 'the Acme register');
    await key('Return');
    await textShown('Last backup:');
    await tabTo('Import');
    await key('Return');
    await tabTo('Open Smart Import Assistant');
    await key('Return');
    await textShown('Smart Import is a year-end take-on assistant.');
    await tabTo('Select .xlsx workbook');
    await key('Return');
    await textShown('Every asset register is different.');
    expect((await look()).focus).toBe('Continue');
    await key('Return');
    await textShown('Likely asset sheets: Computers, Vehicles');
    await key('Return');
    await textShown('Which sheets contain assets?');
    await key('Return');
    await textShown('Do the selected sheets use the same column layout?');
    await key('Return');
    await textShown('Confirm the take-on date');
    expect((await look()).focus).toBe('Take-on date');
    xdotool('key', 'ctrl+a');
    xdotool('type', '--delay', '40', '2026-02-28');
    await key('Return');
    await tabTo('Confirm take-on date');
    await key('Return');
    await textShown('Confirmed: 2026-02-28');
    await tabTo('Continue to mapping review');
    await key('Return');
    const mapping = await textShown('Shared mapping · based on Computers');
    expect(mapping.text).toContain('This mapping will be applied to all 2 selected sheets. Header row: 4.');
    const shot = run!.screenshot('smart-import-window-mapping');
    if (process.env.ASSETDESK_SHOTS) copyFileSync(shot, join(process.env.ASSETDESK_SHOTS, 'smart-import-window-mapping.png'));
  }, 300_000);
});
