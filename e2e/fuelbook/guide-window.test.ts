// fuelbook's Guide Centre once in its real window under Xvfb, over the demo farm saved in
// the window's data folder, worked by a script inside the page: the guide's chunk, its
// manifest and the first slide's screenshot load over the app scheme and the screenshot has
// content (not one flat colour); the slide's page parks the guide, "Back to guide" returns
// to the same slide and closing restores the Dashboard.
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, describe, expect, it } from 'vitest';
import { saveDemoFarm } from '../../tools/fuel-guide/saveFarm';
import { freshDir } from '../lib/paths';
import { guideStageProbe } from '../lib/guideStageProbe';
import { patience } from '../lib/patience';
import { startTesthost } from '../lib/testhost';
import { centreSpread, startWindow, type WindowRun } from '../lib/window';

const PROBE = `
(async () => {
  const report = {};
  const wait = async (test, what) => {
    for (let i = 0; i < 1200; i++) {
      const found = test();
      if (found) return found;
      await new Promise((r) => setTimeout(r, 50));
    }
    throw new Error('waited in vain for ' + what);
  };
  ${guideStageProbe}
  const button = (text) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim().includes(text) && !b.disabled && b.offsetParent !== null);
  const click = async (text) => (await wait(() => button(text), text)).click();
  const title = () => document.querySelector('h1')?.textContent ?? '';
  const shown = (text) => document.body.innerText.includes(text);
  try {
    (await wait(() => title() === 'Dashboard' && document.querySelector('[data-guide-target="header-guide"]'), 'the Dashboard')).click();
    await click('Complete Walkthrough');
    await wait(() => shown('Slide 1 of 60'), 'slide 1');
    await reportGuideStage(report, wait, './guide/diesel/manifest.json');
    await click('Open this page in the app');
    await wait(() => title() === 'How the diesel refund claim works', 'the welcome page');
    report.parked = shown('Guide paused while you inspect this working page.');
    await click('Back to guide');
    await wait(() => shown('Slide 1 of 60'), 'slide 1 again');
    report.returned = document.querySelector('[data-guide-target="guide-return"]') === null;
    await click('Close guide');
    report.closedTo = await wait(() => (title() === 'Dashboard' ? title() : ''), 'the Dashboard again');
  } catch (error) {
    report.error = String(error);
  }
  alert(JSON.stringify(report));
})();
`;

let run: WindowRun | undefined;
afterAll(async () => {
  await run?.stop();
});

describe("fuelbook's guide in its window", () => {
  it('loads the manifest and a screenshot over the app scheme, parks on the page and comes back', async () => {
    const dir = freshDir('fuelbook-guide-window');
    const data = join(dir, 'data', 'com.tolvar.fuelbook');
    mkdirSync(data, { recursive: true });
    const host = await startTesthost('fuelbook', {}, { dataDir: data });
    await saveDemoFarm(host, 'shortage');
    await host.stop();
    const probe = join(dir, 'probe.js');
    writeFileSync(probe, PROBE);
    const record = join(dir, 'record.jsonl');
    run = await startWindow('fuelbook', {
      dir, screen: { width: 1440, height: 900 },
      env: { TOLVAR_TEST_PAGE_SCRIPT: probe, TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: '[]' },
    });
    const messages = () =>
      existsSync(record)
        ? readFileSync(record, 'utf8').split('\n').filter((line) => line !== '').map((line) => JSON.parse(line) as Record<string, unknown>).filter((e) => e.kind === 'message')
        : [];
    await expect.poll(() => messages().length, { timeout: patience(120_000) }).toBe(1);
    const report = JSON.parse(String(messages()[0]!.message)) as Record<string, unknown>;
    expect(report.error).toBeUndefined();
    expect(report.location).not.toMatch(/^https?:$/);
    expect(report.screenshots).toBe(44);
    expect(report.image).toEqual([2560, 1440, './guide/diesel/welcome-start.webp']);
    // A flat image (a blank or failed decode) has a spread near 0.
    expect(report.spread as number).toBeGreaterThan(10);
    expect([report.parked, report.returned, report.closedTo]).toEqual([true, true, 'Dashboard']);
    await expect.poll(() => centreSpread(run!.screenshot('fuelbook-guide-window')), { timeout: patience(30_000), interval: 1_000 }).toBeGreaterThan(0.05);
  }, patience(240_000));
});
