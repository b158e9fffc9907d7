// Takes the tax guide's screenshots from the real program: the test host with the fictional
// sample workbook, Debian's Chromium at the capture settings, each scene's target rectangles
// measured from the live page. Writes the WebP images and the manifest into the page's
// public guide folder. Run with `npm run capture:tax-guide` after `./tolvar build`; rerun it
// whenever a screen the guide shows changes.
import { mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { chromium } from 'playwright-core';
import { CHROMIUM_ARGS } from '../../e2e/lib/chromium';
import { freshDir } from '../../e2e/lib/paths';
import { startTesthost } from '../../e2e/lib/testhost';
import { DEFAULT_TAX_GUIDE_CONTENT } from '../../apps/taxdesk/web/src/guide/taxGuideContent';
import { captureContextOptions, shootSlide, writeGuideManifest, type ManifestEntry } from '../guide-capture/kit';
import { createGuideSampleWorkbook, SAMPLE_ENTITY } from './sampleWorkbook';
import { playScene, scenes } from './scenes';

const OUT = resolve(import.meta.dirname, '../../apps/taxdesk/web/public/guide/tax');
const TAX_GUIDE_CONTENT_VERSION = 'tax-guide-1';

/** Each screenshot with the callout targets of every slide that shows it. */
function taxGuideShots(): { id: string; targetIds: string[] }[] {
  return DEFAULT_TAX_GUIDE_CONTENT.screenshots.map((shot) => ({
    id: shot.id,
    targetIds: [...new Set(DEFAULT_TAX_GUIDE_CONTENT.slides.filter((s) => s.screenshotId === shot.id).flatMap((s) => s.callouts.map((c) => c.targetId)))],
  }));
}

async function main() {
  const log = (line: string) => process.stdout.write(line + '\n');
  const masters = freshDir('tax-guide-masters');
  rmSync(OUT, { recursive: true, force: true });
  mkdirSync(OUT, { recursive: true });
  const host = await startTesthost('taxdesk', { TZ: 'Africa/Johannesburg' });
  const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args: CHROMIUM_ARGS });
  const entries: ManifestEntry[] = [];
  const failed: string[] = [];
  try {
    const created = await host.invoke('create_tax_workbook', { request: { entityName: SAMPLE_ENTITY, workbook: createGuideSampleWorkbook() } });
    if (!created.ok) throw new Error(`the sample workbook was not saved: ${String(created.error)}`);
    // One unreadable file while the startup list is captured, so that it shows its notice.
    const damaged = join(host.dataDir, 'Workbooks', 'damaged-sample.taxworkbook.json');
    writeFileSync(damaged, '{ not a workbook');
    const context = await browser.newContext(captureContextOptions());
    for (const shot of taxGuideShots()) {
      const page = await context.newPage();
      page.on('dialog', (d) => void d.accept());
      try {
        const scene = scenes[shot.id];
        if (!scene) throw new Error('no scene');
        await playScene(page, host.url, scene);
        entries.push(await shootSlide(page, shot, masters, OUT, log));
      } catch (e) {
        failed.push(shot.id);
        log(`${shot.id}: not captured: ${(e as Error).message.split('\n')[0]}`);
      } finally {
        await page.close();
        if (shot.id === 'startup-saved') rmSync(damaged, { force: true });
      }
    }
  } finally {
    await browser.close();
    await host.stop();
    rmSync(masters, { recursive: true, force: true });
  }
  const total = writeGuideManifest(OUT, TAX_GUIDE_CONTENT_VERSION, entries);
  log(`manifest: ${entries.length} screenshots, ${total} bytes${failed.length ? `; not captured: ${failed.join(', ')}` : ''}`);
  if (failed.length) process.exitCode = 1;
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
