// toolhub left untouched in Chromium against its test host: the margin decoration moves
// while the page has just been shown, then the page goes quiet (no animation running,
// no animation frame asked for), so an open launcher costs nothing.
import { expect, it } from 'vitest';
import { countAnimationFrames, waitForQuiet } from '../lib/quiet';
import { browserSession } from '../lib/session';

const session = browserSession('toolhub');

it('moves its decoration once shown, then holds it still and goes quiet', async () => {
  const page = await session.browser.context.newPage();
  await page.setViewportSize({ width: 1280, height: 800 });
  await countAnimationFrames(page);
  await page.goto(session.host.url + '/');
  await page.bringToFront();
  await page.locator('.th-decoration.is-moving').waitFor({ state: 'attached' });
  expect(await page.evaluate(() => document.getAnimations().filter((a) => a.playState === 'running').length)).toBeGreaterThan(0);
  await waitForQuiet(page);
  expect(await page.locator('.th-decoration.is-moving').count()).toBe(0);
  // The shapes are held where they are, not taken away.
  expect(await page.evaluate(() => document.getAnimations().filter((a) => a.playState === 'paused').length)).toBeGreaterThanOrEqual(6);
  await page.close();
});
