// Takes the lease guide's screenshots from the real program: the test host with the sample
// companies and leases, Debian's Chromium at the capture settings, each scene's target
// rectangles measured from the live page. Writes the WebP images and the manifest into
// the page's public guide folder. Run with `npm run capture:lease-guide` after `./tolvar build`.
import { mkdirSync, rmSync } from 'node:fs';
import { resolve } from 'node:path';
import { chromium, type Page } from 'playwright-core';
import { CHROMIUM_ARGS } from '../../e2e/lib/chromium';
import { freshDir } from '../../e2e/lib/paths';
import { startTesthost } from '../../e2e/lib/testhost';
import { guideContentVersion, guideScreenshots } from '../../apps/leasedesk/web/src/features/guide/leaseGuideContent';
import { captureContextOptions, shootSlide, writeGuideManifest, type ManifestEntry } from '../guide-capture/kit';
import { saveFixtures } from './fixtures';
import { scenes } from './scenes';

const OUT = resolve(import.meta.dirname, '../../apps/leasedesk/web/public/guide/lease');

// The marker that tells readers the picture shows sample data; it belongs to the capture only.
async function markSample(page: Page): Promise<void> {
  await page.evaluate(() => {
    document.getElementById('guide-sample-marker')?.remove();
    const marker = document.createElement('div');
    marker.id = 'guide-sample-marker';
    marker.dataset.guideTarget = 'sample-demo-indicator';
    marker.textContent = 'Sample guide data';
    marker.setAttribute('style', 'position:fixed;top:8px;left:50%;transform:translateX(-50%);z-index:9999;padding:2px 10px;border-radius:999px;background:#b45309;color:#fff;font:600 12px sans-serif');
    document.body.appendChild(marker);
  });
}

async function main() {
  const log = (line: string) => process.stdout.write(line + '\n');
  const masters = freshDir('lease-guide-masters');
  // Images of scenes that no longer exist must not linger in the page.
  rmSync(OUT, { recursive: true, force: true });
  mkdirSync(OUT, { recursive: true });
  const host = await startTesthost('leasedesk', { TZ: 'Africa/Johannesburg' });
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: CHROMIUM_ARGS });
  const entries: ManifestEntry[] = [];
  const failed: string[] = [];
  try {
    await saveFixtures(host, log);
    const context = await browser.newContext(captureContextOptions());
    for (const shot of guideScreenshots) {
      const page = await context.newPage();
      try {
        await page.goto(host.url + '/');
        await scenes[shot.id]!(page);
        await markSample(page);
        entries.push(await shootSlide(page, shot, masters, OUT, log));
      } catch (e) {
        failed.push(shot.id);
        log(`${shot.id}: not captured: ${(e as Error).message.split('\n')[0]}`);
      } finally {
        await page.close();
      }
    }
  } finally {
    await browser.close();
    await host.stop();
    rmSync(masters, { recursive: true, force: true });
  }
  const total = writeGuideManifest(OUT, guideContentVersion, entries);
  log(`manifest: ${entries.length} screenshots, ${total} bytes${failed.length ? `; not captured: ${failed.join(', ')}` : ''}`);
  if (failed.length) process.exitCode = 1;
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
