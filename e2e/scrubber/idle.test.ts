// scrubber left untouched on its first screen in Chromium against its test host: the
// header's scan cue sweeps once while the page has the keyboard, and the page then goes
// quiet (no animation running, no animation frame asked for).
import { afterAll, beforeAll, expect, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { countAnimationFrames, waitForQuiet } from '../lib/quiet';
import { startTesthost, type Testhost } from '../lib/testhost';

let host: Testhost;
let browser: Browser;
beforeAll(async () => {
  host = await startTesthost('scrubber');
  browser = await launchChromium();
});
afterAll(async () => {
  await browser?.close();
  await host?.stop();
});

it('sweeps its scan cue while shown and then goes quiet', async () => {
  const page = await browser.context.newPage();
  await countAnimationFrames(page);
  await page.goto(host.url);
  await page.bringToFront();
  await page.locator('.sc-cue__sweep.is-moving').waitFor({ state: 'attached' });
  // One pass of the line each time the cue is shown, not a loop for as long as it shows.
  const iterations = await page
    .locator('.sc-cue__sweep.is-moving')
    .evaluate((el) => el.getAnimations().map((a) => a.effect?.getComputedTiming().iterations));
  expect(iterations).toEqual([1]);
  await waitForQuiet(page);
  await page.close();
});
