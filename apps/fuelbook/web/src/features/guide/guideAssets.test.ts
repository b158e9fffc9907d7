// The shipped guide images against the content and their manifest: one entry per
// screenshot, each file a 2560 × 1440 WebP image of exactly the size and SHA-256 the
// manifest records, no stray file, and every callout's target measured on its screenshot.
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { checkGuideManifest, type GuideManifest } from '@tolvar/web/guide/guideManifest.ts';
import { webpSize } from '../../../../../../tools/guide-capture/webpSize.ts';
import { fuelGuideContent as content } from './fuelGuideContent.ts';

const folder = resolve(import.meta.dirname, '../../../public/guide/diesel');
const raw: unknown = JSON.parse(readFileSync(join(folder, 'manifest.json'), 'utf8'));
const check = checkGuideManifest(raw, content.contentVersion);
const manifest: GuideManifest = check.ok ? check.manifest : ({ screenshots: [] } as unknown as GuideManifest);

// Callout targets that the screen does not carry in the sample state its screenshot shows.
const NOT_ON_SCREEN = new Set<string>([]);

describe("fuelbook's shipped guide images", () => {
  it('has a manifest the guide accepts, with one entry per screenshot and no stray file', () => {
    expect(check).toMatchObject({ ok: true });
    expect(manifest.screenshots.map((s) => s.id)).toEqual(content.screenshots.map((s) => s.id));
    const listed = new Set(['manifest.json', ...manifest.screenshots.map((s) => s.appFilename)]);
    expect(readdirSync(folder).filter((f) => !listed.has(f))).toEqual([]);
    expect(manifest.totalAssetBytes).toBe(manifest.screenshots.reduce((sum, s) => sum + s.byteSize, 0));
  });

  it('ships each image as the 2560 × 1440 WebP file its entry describes, byte for byte', () => {
    for (const entry of manifest.screenshots) {
      const bytes = readFileSync(join(folder, entry.appFilename));
      expect([entry.appFilename, webpSize(bytes)]).toEqual([`${entry.id}.webp`, { width: 2560, height: 1440 }]);
      expect([entry.appWidth, entry.appHeight, entry.width, entry.height], entry.id).toEqual([2560, 1440, 3840, 2160]);
      expect(bytes.length, entry.id).toBe(entry.byteSize);
      expect(createHash('sha256').update(bytes).digest('hex'), entry.id).toBe(entry.appSha256);
    }
  });

  it('measures every callout target on its screenshot', () => {
    const missing = content.slides.flatMap((slide) => {
      const entry = manifest.screenshots.find((s) => s.id === slide.screenshotId);
      const measured = new Set(entry?.targets.map((t) => t.targetId));
      return slide.callouts.filter((c) => !measured.has(c.targetId)).map((c) => `${slide.screenshotId}:${c.targetId}`);
    });
    expect(new Set(missing)).toEqual(NOT_ON_SCREEN);
  });
});
