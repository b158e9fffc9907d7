// A new user's onboarding in fuelbook's real window under Xvfb, by key presses through
// the X server: an empty data folder, a VAT number typed with dashes and spaces, the
// registration answered, tank TA1 with a 1 200 L dip, a tractor, and "Open my logbook".
// The wizard's and the dashboard's screenshots are taken while the watcher in the page
// (e2e/lib/windowWatch.js, reporting on F9) shows their headings, and each is checked to
// be a drawn page. The company document on disk holds what was typed.
import { spawnSync } from 'node:child_process';
import { copyFileSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { freshDir } from '../lib/paths';
import { patience } from '../lib/patience';
import { centreSpread, startWindow, windowArea, type WindowArea, type WindowRun } from '../lib/window';
import { focusPage, windowKeys, type WindowKeys } from '../lib/windowKeys';

let run: WindowRun | undefined;
let area: WindowArea;
let keys: WindowKeys;
let data: string;

beforeAll(async () => {
  const dir = freshDir('fuelbook-window-onboarding');
  data = join(dir, 'data', 'com.tolvar.fuelbook');
  const record = join(dir, 'record.jsonl');
  run = await startWindow('fuelbook', {
    dir,
    screen: { width: 1280, height: 800 },
    env: { TOLVAR_TEST_PAGE_SCRIPT: resolve(__dirname, '../lib/windowWatch.js'), TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: '[]' },
  });
  await run.waitForFile(run.readyFile, 60_000);
  area = await windowArea(run.display, 'Tolvar Fuelbook');
  keys = windowKeys(run, record);
}, patience(120_000));

afterAll(async () => {
  await run?.stop();
});

// How many pixels two screenshots differ in (ImageMagick's count).
function pixelsApart(a: string, b: string): number {
  const result = spawnSync('compare', ['-metric', 'AE', a, b, 'null:'], { encoding: 'utf8' });
  return Number(result.stderr.trim());
}

// A screenshot of the window while the page shows `heading`, once the window has painted
// past `before` (the screen before the step) and holds still; kept in TOLVAR_SCREENSHOTS
// when it names a folder.
async function screenshotWithHeading(name: string, heading: string, before?: string): Promise<void> {
  const look = await keys.lookUntil((now) => now.text.includes(heading), heading);
  expect(look.text).toContain(heading);
  let shot = run!.screenshot(`${name}-0`);
  const until = Date.now() + patience(20_000);
  for (let i = 1; ; i += 1) {
    await new Promise((r) => setTimeout(r, 250));
    const next = run!.screenshot(`${name}-${i}`);
    const settled = pixelsApart(shot, next) === 0 && (!before || pixelsApart(before, next) > 10_000);
    shot = next;
    if (settled) break;
    if (Date.now() > until) throw new Error(`the window never settled on ${heading}: ${shot}`);
  }
  expect(centreSpread(shot)).toBeGreaterThan(0.02);
  const folder = process.env.TOLVAR_SCREENSHOTS;
  if (folder) copyFileSync(shot, join(folder, `fuelbook-window-${name}.png`));
}

describe('onboarding in the fuelbook window', () => {
  it('sets up a company by the keyboard and opens the logbook', async () => {
    const { look, key, typeText, tabTo, textShown } = keys;
    await focusPage(keys, area);
    await textShown('Hello. We would love to know more about you.');
    await tabTo('What should we call you?');
    await typeText('Thandi Mokoena');
    await key('Tab');
    await typeText('Mokoena Boerdery (Pty) Ltd');
    await key('Tab');
    await typeText('41-2345 67 89-0');
    expect((await look()).value).toBe('4123456789');
    await tabTo('Yes, registered');
    await key('space');
    await screenshotWithHeading('wizard', 'Hello. We would love to know more about you.');
    await tabTo('Next');
    await key('Return');

    await textShown('Where is the diesel stored?');
    await tabTo('Tank name');
    await typeText('Main farm tank');
    await tabTo('Capacity (L)');
    await typeText('5 000');
    await key('Tab');
    await typeText('1 200,0');
    await key('Return');
    await textShown('TA1: Main farm tank');
    await tabTo('Next');
    await key('Return');

    await textShown('What uses the diesel?');
    await tabTo('Name');
    await typeText('John Deere 6110');
    await tabTo('Add machine');
    await key('Return');
    await textShown('TR01: John Deere 6110 (Tractor)');
    await tabTo('Next');
    await key('Return');

    await textShown('You are set, Thandi.');
    await tabTo('Open my logbook');
    const wizardEnd = run!.screenshot('wizard-end');
    await key('Return');
    await screenshotWithHeading('dashboard', 'Select a claim period first', wizardEnd);
    expect((await look()).text).toContain('Dashboard');

    const workspace = JSON.parse(readFileSync(join(data, 'workspace.json'), 'utf8'));
    const documentFile = join(data, 'entities', workspace.activeEntityId, 'document.json');
    await expect.poll(() => JSON.parse(readFileSync(documentFile, 'utf8')).onboardingComplete, { timeout: patience(20_000) }).toBe(true);
    const doc = JSON.parse(readFileSync(documentFile, 'utf8'));
    expect(doc.business).toMatchObject({ name: 'Mokoena Boerdery (Pty) Ltd', vatNumber: '4123456789', dieselRefundRegistered: true });
    expect(doc.tanks.map((t: { code: string }) => t.code)).toEqual(['TA1']);
    expect(doc.movements).toEqual([expect.objectContaining({ type: 'opening', litresMl: 1_200_000, memo: 'Opening dip for TA1' })]);
    expect(doc.assets.map((a: { code: string }) => a.code)).toEqual(['TR01']);
  });
});
