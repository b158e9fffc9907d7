// Takes fuelbook's guide screenshots from the real program: the test host with the fictional
// Tolvar Demo Orchard Farm saved in each sample state, Debian's Chromium at the capture
// settings, each screen's callout targets measured from the live page. Writes the WebP
// images and the manifest into the page's public guide folder. Run with
// `npm run capture:fuel-guide` after `./tolvar build`; rerun it whenever a screen the guide
// shows changes. `npm run capture:fuel-guide -- id ...` retakes only those screenshots and
// keeps the other entries of the manifest.
import { existsSync, mkdirSync, readFileSync, rmSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { CHROMIUM_ARGS } from '../../e2e/lib/chromium';
import { freshDir } from '../../e2e/lib/paths';
import { startTesthost } from '../../e2e/lib/testhost';
import { FUEL_GUIDE_CONTENT_VERSION } from '../../apps/fuelbook/web/src/features/guide/fuelGuideChapters';
import { GUIDE_SCREENSHOTS } from '../../apps/fuelbook/web/src/features/guide/fuelGuideScreenshots';
import { captureContextOptions, shootSlide, writeGuideManifest, type ManifestEntry } from '../guide-capture/kit';
import { saveDemoFarm } from './saveFarm';
import { playScene } from './scenes';

const OUT = resolve(import.meta.dirname, '../../apps/fuelbook/web/public/guide/diesel');

async function main() {
  const log = (line: string) => process.stdout.write(line + '\n');
  const only = new Set(process.argv.slice(2));
  const previous: ManifestEntry[] = only.size && existsSync(join(OUT, 'manifest.json')) ? JSON.parse(readFileSync(join(OUT, 'manifest.json'), 'utf8')).screenshots : [];
  const masters = freshDir('fuel-guide-masters');
  if (!only.size) rmSync(OUT, { recursive: true, force: true });
  mkdirSync(OUT, { recursive: true });
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: CHROMIUM_ARGS });
  const taken = new Map<string, ManifestEntry>();
  const failed: string[] = [];
  // The sample demo changes the workspace, so its screenshot is taken last, on its own host.
  const shots = GUIDE_SCREENSHOTS.filter((s) => !only.size || only.has(s.id)).sort((a, b) => Number(a.scenarioId === 'sample-demo') - Number(b.scenarioId === 'sample-demo'));
  try {
    for (const shot of shots) {
      const host = await startTesthost('fuelbook', { TZ: 'Africa/Johannesburg' });
      const context = await browser.newContext(captureContextOptions());
      const page = await context.newPage();
      try {
        await saveDemoFarm(host, shot.scenarioId);
        await playScene(page, host.url, shot);
        taken.set(shot.id, await shootSlide(page, shot, masters, OUT, log));
      } catch (e) {
        failed.push(shot.id);
        log(`${shot.id}: not captured: ${(e as Error).message.split('\n')[0]}`);
      } finally {
        await context.close();
        await host.stop();
      }
    }
  } finally {
    await browser.close();
    rmSync(masters, { recursive: true, force: true });
  }
  const entries = GUIDE_SCREENSHOTS.flatMap((s) => taken.get(s.id) ?? previous.filter((p) => p.id === s.id));
  const total = writeGuideManifest(OUT, FUEL_GUIDE_CONTENT_VERSION, entries);
  log(`manifest: ${entries.length} screenshots, ${total} bytes${failed.length ? `; not captured: ${failed.join(', ')}` : ''}`);
  if (failed.length) process.exitCode = 1;
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
