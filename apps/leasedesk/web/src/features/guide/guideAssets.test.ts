// The shipped guide images against their manifest: every entry is a real WebP file of the
// stated size and dimensions, every callout's target lies inside its picture, and every
// screenshot of the content has an entry.
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { checkGuideManifest, type GuideManifest } from '@tolvar/web/guide/guideManifest.ts';
import { webpSize } from '../../../../../../tools/guide-capture/webpSize.ts';
import { guideContentVersion, guideScreenshots, leaseGuideContent } from './leaseGuideContent.ts';

const folder = resolve(import.meta.dirname, '../../../public/guide/lease');
const raw = JSON.parse(readFileSync(join(folder, 'manifest.json'), 'utf8'));

describe('lease guide screenshots', () => {
  const check = checkGuideManifest(raw, guideContentVersion);
  const manifest = (check.ok ? check.manifest : null) as GuideManifest;

  it('has a manifest the Guide Centre accepts', () => {
    expect(check).toMatchObject({ ok: true });
  });

  it.each(manifest?.screenshots.map((s) => [s.id, s]) ?? [])('%s resolves to a WebP file of its stated size', (_id, entry) => {
    const bytes = readFileSync(join(folder, entry.appFilename));
    expect(bytes.length).toBe(entry.byteSize);
    expect(webpSize(bytes)).toEqual({ width: entry.appWidth, height: entry.appHeight });
    expect([entry.appWidth, entry.appHeight]).toEqual([2560, 1440]);
    for (const t of entry.targets) {
      expect(t.x + t.width).toBeLessThanOrEqual(1.000001);
      expect(t.y + t.height).toBeLessThanOrEqual(1.000001);
    }
  });

  it('records the total of the shipped images and ships no file it does not list', () => {
    expect(raw.totalAssetBytes).toBe(manifest.screenshots.reduce((s, e) => s + e.byteSize, 0));
    const listed = new Set(['manifest.json', ...manifest.screenshots.map((s) => s.appFilename)]);
    expect(readdirSync(folder).filter((f) => !listed.has(f))).toEqual([]);
    expect(statSync(folder).isDirectory()).toBe(true);
  });

  it('has an entry for every screenshot of the guide', () => {
    const ids = new Set(manifest.screenshots.map((s) => s.id));
    expect(guideScreenshots.map((s) => s.id).filter((id) => !ids.has(id))).toEqual([]);
  });

  it('places every callout on a target measured in its screenshot', () => {
    const missing = leaseGuideContent.slides.flatMap((slide) => {
      const entry = manifest.screenshots.find((s) => s.id === slide.screenshotId);
      return slide.callouts.filter((c) => !entry?.targets.some((t) => t.targetId === c.targetId)).map((c) => `${slide.id}: ${c.targetId}`);
    });
    expect(missing).toEqual([]);
  });
});
