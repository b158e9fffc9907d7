// taxdesk left untouched on its first screen in Chromium against its test host: the
// "Taxdesk ready" mark moves while the page has just been shown, then the page goes
// quiet (no animation running, no animation frame asked for).
import { afterAll, beforeAll, it } from 'vitest';
import { launchChromium, type Browser } from '../lib/chromium';
import { countAnimationFrames, waitForQuiet } from '../lib/quiet';
import { startTesthost, type Testhost } from '../lib/testhost';

let host: Testhost;
let browser: Browser;
beforeAll(async () => {
  host = await startTesthost('taxdesk');
  browser = await launchChromium();
});
afterAll(async () => {
  await browser?.close();
  await host?.stop();
});

it('goes quiet after its ready mark has moved for a few seconds', async () => {
  const page = await browser.context.newPage();
  await countAnimationFrames(page);
  await page.goto(host.url);
  await page.getByRole('status', { name: 'Taxdesk ready' }).waitFor();
  await waitForQuiet(page);
  await page.close();
});
