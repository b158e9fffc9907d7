// Takes the lease guide's screenshots from the real program: the test host with the sample
// companies and leases, Debian's Chromium at the capture settings, each scene's target
// rectangles measured from the live page. Writes the WebP images and the manifest into
// the page's public guide folder. Run with `npm run capture:lease-guide` after `./tolvar build`.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { chromium, type Page } from 'playwright-core';
import { CHROMIUM_ARGS } from '../../e2e/lib/chromium';
import { freshDir } from '../../e2e/lib/paths';
import { startTesthost } from '../../e2e/lib/testhost';
import { guideContentVersion, guideScreenshots } from '../../apps/leasedesk/web/src/features/guide/leaseGuideContent';
import { saveFixtures } from './fixtures';
import { scenes } from './scenes';

const OUT = resolve(import.meta.dirname, '../../apps/leasedesk/web/public/guide/lease');
const CAPTURE = { viewportWidth: 1920, viewportHeight: 1080, deviceScaleFactor: 2, masterWidth: 3840, masterHeight: 2160, locale: 'en-ZA', timezoneId: 'Africa/Johannesburg' };
const ENCODING = { format: 'webp', quality: 92, effort: 6, preset: 'text', smartSubsample: true, maxWidth: 2560, maxHeight: 1440 };

const sha256 = (bytes: Buffer) => createHash('sha256').update(bytes).digest('hex');
const six = (n: number) => Math.round(n * 1e6) / 1e6;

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

// Each target's rectangle, from the first visible element that carries it, as fractions of the viewport.
async function measure(page: Page, targetIds: string[]) {
  return page.evaluate(
    ({ ids, w, h }) =>
      ids.flatMap((id) => {
        const el = Array.from(document.querySelectorAll(`[data-guide-target="${id}"]`)).find((e) => {
          const r = e.getBoundingClientRect();
          return r.width > 0 && r.height > 0;
        });
        if (!el) return [];
        const r = el.getBoundingClientRect();
        const x = Math.max(0, r.left), y = Math.max(0, r.top);
        const right = Math.min(w, r.right), bottom = Math.min(h, r.bottom);
        if (right <= x || bottom <= y) return [];
        return [{ targetId: id, x: x / w, y: y / h, width: (right - x) / w, height: (bottom - y) / h }];
      }),
    { ids: targetIds, w: CAPTURE.viewportWidth, h: CAPTURE.viewportHeight },
  );
}

async function main() {
  const log = (line: string) => process.stdout.write(line + '\n');
  const masters = freshDir('lease-guide-masters');
  // Images of scenes that no longer exist must not linger in the page.
  rmSync(OUT, { recursive: true, force: true });
  mkdirSync(OUT, { recursive: true });
  const host = await startTesthost('leasedesk', { TZ: 'Africa/Johannesburg' });
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: CHROMIUM_ARGS });
  const entries: unknown[] = [];
  const failed: string[] = [];
  try {
    await saveFixtures(host, log);
    const context = await browser.newContext({
      viewport: { width: CAPTURE.viewportWidth, height: CAPTURE.viewportHeight },
      deviceScaleFactor: CAPTURE.deviceScaleFactor,
      locale: CAPTURE.locale,
      timezoneId: CAPTURE.timezoneId,
      colorScheme: 'light',
      reducedMotion: 'reduce',
    });
    for (const shot of guideScreenshots) {
      const page = await context.newPage();
      try {
        await page.goto(host.url + '/');
        await scenes[shot.id]!(page);
        await markSample(page);
        await page.waitForTimeout(300);
        const targets = (await measure(page, shot.targetIds)).map((t) => ({ ...t, x: six(t.x), y: six(t.y), width: six(t.width), height: six(t.height) }));
        const missing = shot.targetIds.filter((id) => !targets.some((t) => t.targetId === id));
        if (missing.length) log(`${shot.id}: targets not on the screen: ${missing.join(', ')}`);
        const master = join(masters, `${shot.id}.png`);
        await page.screenshot({ path: master, animations: 'disabled' });
        const app = join(OUT, `${shot.id}.webp`);
        execFileSync('convert', [master, '-resize', `${ENCODING.maxWidth}x${ENCODING.maxHeight}!`, '-quality', String(ENCODING.quality), '-define', `webp:method=${ENCODING.effort}`, '-define', 'webp:preset=text', app]);
        const masterBytes = readFileSync(master);
        const appBytes = readFileSync(app);
        entries.push({
          id: shot.id,
          cleanMasterFilename: `${shot.id}.png`,
          masterByteSize: masterBytes.length,
          masterSha256: sha256(masterBytes),
          width: CAPTURE.masterWidth,
          height: CAPTURE.masterHeight,
          appFilename: `${shot.id}.webp`,
          appWidth: ENCODING.maxWidth,
          appHeight: ENCODING.maxHeight,
          appSha256: sha256(appBytes),
          byteSize: appBytes.length,
          contentScale: 1,
          targets,
        });
        log(`${shot.id}: ${appBytes.length} bytes, ${targets.length}/${shot.targetIds.length} targets`);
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
  const shipped = entries as Array<{ appSha256: string; masterSha256: string; byteSize: number }>;
  const manifest = {
    schemaVersion: 1,
    contentVersion: guideContentVersion,
    generatedAt: new Date().toISOString(),
    capture: CAPTURE,
    encoding: ENCODING,
    contentSha256: sha256(Buffer.from(shipped.map((e) => e.appSha256).join('\n'))),
    sourceSha256: sha256(Buffer.from(shipped.map((e) => e.masterSha256).join('\n'))),
    totalAssetBytes: shipped.reduce((s, e) => s + e.byteSize, 0),
    screenshots: entries,
  };
  writeFileSync(join(OUT, 'manifest.json'), JSON.stringify(manifest, null, 2) + '\n');
  log(`manifest: ${entries.length} screenshots, ${manifest.totalAssetBytes} bytes${failed.length ? `; not captured: ${failed.join(', ')}` : ''}`);
  if (failed.length) process.exitCode = 1;
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
