// scrubber left untouched on its first screen in Chromium against its test host: the
// header's scan cue sweeps while the page has the keyboard, and the page goes quiet once
// the cue is hidden (no animation running, no animation frame asked for).
import { afterAll, beforeAll, it } from 'vitest';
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
  await waitForQuiet(page);
  await page.close();
});
