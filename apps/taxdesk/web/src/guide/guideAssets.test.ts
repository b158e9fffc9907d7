// The shipped guide images against the registry: every screenshot the slides use has a
// manifest entry whose file is a WebP image of 2560 × 1440, and every callout's target is
// measured in its screenshot.
import { readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { webpSize } from '../../../../../tools/guide-capture/webpSize.ts';
import { DEFAULT_TAX_GUIDE_CONTENT as content } from './taxGuideContent.ts';
import { isUsableTarget, isValidTaxGuideManifest } from './taxGuideManifest.ts';

const folder = resolve(import.meta.dirname, '../../public/guide/tax');
const raw: unknown = JSON.parse(readFileSync(join(folder, 'manifest.json'), 'utf8'));
const manifest = isValidTaxGuideManifest(raw) ? raw : { screenshots: [] };

// Callout targets that no screenshot can show. The review's rows are rebuilt from the
// schedule each time it opens and always carry an item text, so no row is ever
// "Incomplete" on the screen.
const NOT_YET_ON_SCREEN = new Set<string>(['prior-year-investigate:tax-prior-year-incomplete']);

describe('tax guide screenshots', () => {
  it('has a manifest the guide accepts, with an entry for every screenshot of the slides and no stray file', () => {
    expect(isValidTaxGuideManifest(raw)).toBe(true);
    expect(manifest.screenshots.map((s) => s.id).sort()).toEqual(content.screenshots.map((s) => s.id).sort());
    const listed = new Set(['manifest.json', ...manifest.screenshots.map((s) => s.appFilename)]);
    expect(readdirSync(folder).filter((f) => !listed.has(f))).toEqual([]);
  });

  it('ships every image as a WebP file of 2560 × 1440 with usable targets', () => {
    for (const entry of manifest.screenshots) {
      const size = webpSize(readFileSync(join(folder, entry.appFilename)));
      expect(size, entry.id).toEqual({ width: 2560, height: 1440 });
      expect([entry.appWidth, entry.appHeight], entry.id).toEqual([2560, 1440]);
      expect(entry.targets.filter((t) => !isUsableTarget(t)), entry.id).toEqual([]);
    }
  });

  it('measures every callout target in its screenshot', () => {
    const missing = content.slides.flatMap((slide) => {
      const entry = manifest.screenshots.find((s) => s.id === slide.screenshotId);
      const measured = new Set(entry?.targets.map((t) => t.targetId));
      return slide.callouts.filter((c) => !measured.has(c.targetId)).map((c) => `${slide.screenshotId}:${c.targetId}`);
    });
    expect(new Set(missing)).toEqual(NOT_YET_ON_SCREEN);
  });
});
