// taxdesk left untouched on its first screen in Chromium against its test host: the
// "Taxdesk ready" mark moves while the page has just been shown, then the page goes
// quiet (no animation running, no animation frame asked for).
import { it } from 'vitest';
import { countAnimationFrames, waitForQuiet } from '../lib/quiet';
import { browserSession } from '../lib/session';

const session = browserSession('taxdesk');

it('goes quiet after its ready mark has moved for a few seconds', async () => {
  const page = await session.browser.context.newPage();
  await countAnimationFrames(page);
  await page.goto(session.host.url);
  await page.getByRole('status', { name: 'Taxdesk ready' }).waitFor();
  await waitForQuiet(page);
  await page.close();
});
