// taxdesk's Guide Centre in its real window under Xvfb, worked by a script inside the page:
// the guide's chunk, its manifest and a slide's screenshot load over the app scheme, and the
// screenshot drawn on the stage has content (not one flat colour).
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { freshDir } from '../lib/paths';
import { centreSpread, startWindow, type WindowRun } from '../lib/window';
import { guideStageProbe } from '../lib/guideStageProbe';
import { patience } from '../lib/patience';

const PROBE = `
(async () => {
  const report = {};
  const wait = async (test, what) => {
    for (let i = 0; i < 600; i++) {
      const found = test();
      if (found) return found;
      await new Promise((r) => setTimeout(r, 50));
    }
    throw new Error('waited in vain for ' + what);
  };
  ${guideStageProbe}
  const button = (text) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim().includes(text) && !b.disabled);
  const click = async (text) => (await wait(() => button(text), text)).click();
  const field = (label) => [...document.querySelectorAll('label')].find((l) => l.querySelector('span')?.textContent === label)?.querySelector('input');
  const type = (input, value) => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, value);
    input.dispatchEvent(new Event('input', { bubbles: true }));
  };
  try {
    (await wait(() => document.querySelector('input[type=checkbox]'), 'disclaimer')).click();
    await click('Continue');
    await click('Create new entity');
    type(await wait(() => field('Company name'), 'company'), 'Window Guide Farms');
    type(field('Responsible person'), 'P. Naidoo');
    await click('Open workbook');
    (await wait(() => document.querySelector('[data-guide-target="tax-guide-entry-topbar"]'), 'the Guide button')).click();
    await click('Complete Walkthrough');
    await click('Next');
    await wait(() => document.body.textContent.includes('Slide 2 of 35'), 'slide 2');
    await reportGuideStage(report, wait, './guide/tax/manifest.json');
  } catch (error) {
    report.error = String(error);
  }
  alert(JSON.stringify(report));
})();
`;

let run: WindowRun | undefined;
let record: string;

beforeAll(async () => {
  const dir = freshDir('taxdesk-guide-window');
  const probe = join(dir, 'probe.js');
  writeFileSync(probe, PROBE);
  record = join(dir, 'record.jsonl');
  run = await startWindow('taxdesk', {
    dir,
    screen: { width: 1440, height: 900 },
    env: { TOLVAR_TEST_PAGE_SCRIPT: probe, TOLVAR_TEST_RECORD: record, TOLVAR_TEST_DIALOGS: '[]' },
  });
  await run.waitForFile(run.readyFile, 60_000);
}, patience(120_000));

afterAll(async () => {
  await run?.stop();
});

describe('taxdesk guide in its window', () => {
  it('loads the manifest and a slide’s screenshot over the app scheme', async () => {
    const messages = () =>
      existsSync(record)
        ? readFileSync(record, 'utf8')
            .split('\n')
            .filter((line) => line !== '')
            .map((line) => JSON.parse(line) as Record<string, unknown>)
            .filter((e) => e.kind === 'message')
        : [];
    await expect.poll(() => messages().length, { timeout: patience(90_000) }).toBe(1);
    const report = JSON.parse(String(messages()[0]!.message)) as Record<string, unknown>;
    expect(report.error).toBeUndefined();
    expect(report.location).not.toMatch(/^https?:$/);
    expect(report.screenshots).toBe(33);
    expect(report.image).toEqual([2560, 1440, './guide/tax/startup-saved.webp']);
    // A flat image (a blank or failed decode) has a spread near 0.
    expect(report.spread as number).toBeGreaterThan(10);
    // The window itself shows the slide once it has painted, which a loaded machine delays.
    await expect.poll(() => centreSpread(run!.screenshot('taxdesk-guide-window')), { timeout: patience(30_000), interval: 1_000 }).toBeGreaterThan(0.05);
  });
});
