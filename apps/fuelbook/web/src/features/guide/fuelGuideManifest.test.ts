// fuelbook's guide manifest as the Guide Centre loads it: a manifest written for this
// content is accepted, and the checks refuse a stale version, a target past the edge of
// the image and a repeated target, each with its sentence.
import { describe, expect, it } from 'vitest';
import { fuelGuideContent as content } from './fuelGuideContent.ts';

function manifest(): any {
  return {
    schemaVersion: 1,
    contentVersion: '2026.07.28.3',
    generatedAt: '2026-07-26T10:00:00.000Z',
    capture: { viewportWidth: 1920, viewportHeight: 1080, deviceScaleFactor: 2, masterWidth: 3840, masterHeight: 2160, locale: 'en-ZA', timezoneId: 'Africa/Johannesburg' },
    screenshots: content.screenshots.map((s) => ({
      id: s.id, cleanMasterFilename: `${s.id}.png`, width: 3840, height: 2160,
      appFilename: `${s.id}.webp`, appWidth: 2560, appHeight: 1440, byteSize: 150_000,
      targets: [{ targetId: 'header-guide', x: 0.9, y: 0.01, width: 0.05, height: 0.03 }],
    })),
  };
}

const shotOf = (m: any, id: string) => m.screenshots.find((s: { id: string }) => s.id === id);

const served = (body: unknown, status = 200): typeof fetch => async (url) => {
  expect(String(url)).toBe('./guide/diesel/manifest.json');
  return new Response(JSON.stringify(body), { status });
};

type Mutation = (m: any) => void;
const refusals: [string, Mutation, string][] = [
  ['a content version one character off', (m) => (m.contentVersion = '2026.07.28.4'), 'Guide screenshot manifest is missing, stale, or unsupported.'],
  ['a target just past the 1.000001 tolerance', (m) => (m.screenshots[3].targets[0] = { targetId: 't', x: 0.95, y: 0, width: 0.0501, height: 0.1 }), 'Guide manifest contains invalid target geometry.'],
  ['two targets with one id', (m) => shotOf(m, 'dashboard-complete').targets.push({ targetId: 'header-guide', x: 0.1, y: 0.1, width: 0.1, height: 0.1 }), 'Guide manifest repeats target geometry for dashboard-complete.'],
  ['one screenshot twice', (m) => m.screenshots.push(m.screenshots[0]), 'Guide manifest repeats a screenshot ID.'],
];

describe("fuelbook's guide manifest", () => {
  it('accepts a manifest written for this content, with a target within the 1.000001 tolerance', async () => {
    const m = manifest();
    m.screenshots[3].targets[0] = { targetId: 't', x: 0.95, y: 0, width: 0.0500005, height: 0.1 };
    const check = await content.loadManifest(served(m));
    expect(check.ok).toBe(true);
    if (check.ok) expect(check.manifest.screenshots).toHaveLength(44);
  });

  it.each(refusals)('refuses %s', async (_, mutate, error) => {
    const m = manifest();
    mutate(m);
    expect(await content.loadManifest(served(m))).toEqual({ ok: false, error });
  });

  it('reports a manifest the app does not serve', async () => {
    expect(await content.loadManifest(served({}, 404))).toEqual({ ok: false, error: 'Guide manifest returned 404.' });
  });
});
