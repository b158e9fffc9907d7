// What every program's guide capture shares: the capture settings, the measuring of the
// screen's guide targets, the WebP encoding of a master screenshot and the manifest that
// describes the shipped images. A program's capture supplies its scenes.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import type { Page } from 'playwright-core';

export const CAPTURE = { viewportWidth: 1920, viewportHeight: 1080, deviceScaleFactor: 2, masterWidth: 3840, masterHeight: 2160, locale: 'en-ZA', timezoneId: 'Africa/Johannesburg' };
export const ENCODING = { format: 'webp', quality: 92, effort: 6, preset: 'text', smartSubsample: true, maxWidth: 2560, maxHeight: 1440 };

export const sha256 = (bytes: Buffer) => createHash('sha256').update(bytes).digest('hex');
const six = (n: number) => Math.round(n * 1e6) / 1e6;

export interface MeasuredTarget {
  targetId: string;
  x: number;
  y: number;
  width: number;
  height: number;
}

/** Each target's rectangle, from the first visible element that carries it, as fractions of the viewport (six decimals). */
export async function measureTargets(page: Page, targetIds: string[]): Promise<MeasuredTarget[]> {
  const found = await page.evaluate(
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
  return found.map((t) => ({ ...t, x: six(t.x), y: six(t.y), width: six(t.width), height: six(t.height) }));
}

/** Encodes a master PNG to the shipped WebP size and returns the manifest entry for the pair. */
export function encodeScreenshot(id: string, master: string, outDir: string, targets: MeasuredTarget[]) {
  const app = join(outDir, `${id}.webp`);
  execFileSync('convert', [master, '-resize', `${ENCODING.maxWidth}x${ENCODING.maxHeight}!`, '-quality', String(ENCODING.quality), '-define', `webp:method=${ENCODING.effort}`, '-define', 'webp:preset=text', app]);
  const masterBytes = readFileSync(master);
  const appBytes = readFileSync(app);
  return {
    id,
    cleanMasterFilename: `${id}.png`,
    masterByteSize: masterBytes.length,
    masterSha256: sha256(masterBytes),
    width: CAPTURE.masterWidth,
    height: CAPTURE.masterHeight,
    appFilename: `${id}.webp`,
    appWidth: ENCODING.maxWidth,
    appHeight: ENCODING.maxHeight,
    appSha256: sha256(appBytes),
    byteSize: appBytes.length,
    contentScale: 1,
    targets,
  };
}

export type ManifestEntry = ReturnType<typeof encodeScreenshot>;

/**
 * Takes one slide's screenshot of the scene on `page`: measures its callout targets
 * (logging those not on the screen), saves the master PNG in `masters` and encodes the
 * shipped image into `outDir`. Returns the slide's manifest entry.
 */
export async function shootSlide(
  page: Page,
  shot: { id: string; targetIds: string[] },
  masters: string,
  outDir: string,
  log: (line: string) => void,
): Promise<ManifestEntry> {
  await page.waitForTimeout(300);
  const targets = await measureTargets(page, shot.targetIds);
  const missing = shot.targetIds.filter((id) => !targets.some((t) => t.targetId === id));
  if (missing.length) log(`${shot.id}: targets not on the screen: ${missing.join(', ')}`);
  const master = join(masters, `${shot.id}.png`);
  await page.screenshot({ path: master, animations: 'disabled' });
  const entry = encodeScreenshot(shot.id, master, outDir, targets);
  log(`${shot.id}: ${entry.byteSize} bytes, ${targets.length}/${shot.targetIds.length} targets`);
  return entry;
}

/** Writes `manifest.json` beside the images and returns the total size of the images. */
export function writeGuideManifest(outDir: string, contentVersion: string, entries: ManifestEntry[]): number {
  const manifest = {
    schemaVersion: 1,
    contentVersion,
    generatedAt: new Date().toISOString(),
    capture: CAPTURE,
    encoding: ENCODING,
    contentSha256: sha256(Buffer.from(entries.map((e) => e.appSha256).join('\n'))),
    sourceSha256: sha256(Buffer.from(entries.map((e) => e.masterSha256).join('\n'))),
    totalAssetBytes: entries.reduce((s, e) => s + e.byteSize, 0),
    screenshots: entries,
  };
  writeFileSync(join(outDir, 'manifest.json'), JSON.stringify(manifest, null, 2) + '\n');
  return manifest.totalAssetBytes;
}

/** The browser context every capture uses: the capture viewport and scale, light, no motion. */
export const captureContextOptions = () => ({
  viewport: { width: CAPTURE.viewportWidth, height: CAPTURE.viewportHeight },
  deviceScaleFactor: CAPTURE.deviceScaleFactor,
  locale: CAPTURE.locale,
  timezoneId: CAPTURE.timezoneId,
  colorScheme: 'light' as const,
  reducedMotion: 'reduce' as const,
});
