import { describe, expect, it } from 'vitest';
import { checkGuideManifest, loadGuideManifest } from './guideManifest.ts';

const VERSION = '2026.12.14.1';

function manifest(): any {
  return {
    schemaVersion: 1,
    contentVersion: VERSION,
    generatedAt: '2026-12-14T10:00:00.000Z',
    capture: {
      viewportWidth: 1280,
      viewportHeight: 720,
      deviceScaleFactor: 1,
      masterWidth: 1280,
      masterHeight: 720,
      locale: 'en-ZA',
      timezoneId: 'Africa/Johannesburg',
    },
    screenshots: [
      {
        id: 'register',
        cleanMasterFilename: 'register.png',
        width: 1280,
        height: 720,
        appFilename: 'register.webp',
        appWidth: 1280,
        appHeight: 720,
        byteSize: 4000,
        targets: [{ targetId: 'header-guide', x: 0.9, y: 0, width: 0.05, height: 0.05 }],
      },
      {
        id: 'editor',
        cleanMasterFilename: 'editor.png',
        width: 1280,
        height: 720,
        appFilename: 'editor.webp',
        appWidth: 1280,
        appHeight: 720,
        byteSize: 5000,
        targets: [],
      },
    ],
  };
}

type Mutation = (m: any) => void;
const cases: [string, Mutation, string][] = [
  ['a content version one character off', (m) => (m.contentVersion = '2026.12.14.2'), 'Guide screenshot manifest is missing, stale, or unsupported.'],
  ['schema version 2', (m) => (m.schemaVersion = 2), 'Guide screenshot manifest is missing, stale, or unsupported.'],
  ['screenshots not a list', (m) => (m.screenshots = {}), 'Guide screenshot manifest is missing, stale, or unsupported.'],
  ['a fractional scale factor', (m) => (m.capture.deviceScaleFactor = 1.5), 'Guide manifest capture field deviceScaleFactor is invalid.'],
  ['the first bad capture field named', (m) => { m.capture.viewportHeight = 0; m.capture.masterWidth = -1; }, 'Guide manifest capture field viewportHeight is invalid.'],
  ['a missing time zone', (m) => delete m.capture.timezoneId, 'Guide manifest capture locale is invalid.'],
  ['an upper-case id', (m) => (m.screenshots[0].id = 'Register'), 'Guide manifest contains an invalid screenshot asset.'],
  ['a file outside the folder', (m) => (m.screenshots[0].appFilename = '../register.webp'), 'Guide manifest contains an invalid screenshot asset.'],
  ['a PNG shipped image', (m) => (m.screenshots[1].appFilename = 'editor.png'), 'Guide manifest contains an invalid screenshot asset.'],
  ['a zero byte size', (m) => (m.screenshots[1].byteSize = 0), 'Guide manifest contains an invalid screenshot asset.'],
  ['a screenshot that is not an object', (m) => m.screenshots.push(null), 'Guide manifest contains an invalid screenshot asset.'],
  ['a target past the right edge', (m) => (m.screenshots[0].targets[0] = { targetId: 'a', x: 0.95, y: 0, width: 0.0501, height: 0.1 }), 'Guide manifest contains invalid target geometry.'],
  ['a target with no id', (m) => (m.screenshots[0].targets[0].targetId = ''), 'Guide manifest contains invalid target geometry.'],
  ['a target of zero height', (m) => (m.screenshots[0].targets[0].height = 0), 'Guide manifest contains invalid target geometry.'],
  ['a NaN coordinate given as text', (m) => (m.screenshots[0].targets[0].x = '0.1'), 'Guide manifest contains invalid target geometry.'],
  ['a target named twice', (m) => m.screenshots[0].targets.push({ targetId: 'header-guide', x: 0, y: 0, width: 0.1, height: 0.1 }), 'Guide manifest repeats target geometry for register.'],
  ['a screenshot id twice', (m) => (m.screenshots[1].id = 'register'), 'Guide manifest repeats a screenshot ID.'],
];

describe('checkGuideManifest', () => {
  it.each(cases)('refuses %s', (_name, mutate, error) => {
    const m = manifest();
    mutate(m);
    expect(checkGuideManifest(m, VERSION)).toEqual({ ok: false, error });
  });

  it.each([
    ['a sound manifest', () => {}],
    ['a target within the rounding tolerance of the edge', (m: any) => (m.screenshots[0].targets[0] = { targetId: 'a', x: 0.95, y: 0, width: 0.0500005, height: 1 })],
  ])('accepts %s', (_name, mutate) => {
    const m = manifest();
    mutate(m);
    const result = checkGuideManifest(m, VERSION);
    expect(result.ok).toBe(true);
  });

  it.each([null, [], 'text', 1])('refuses %j as a manifest', (raw) => {
    expect(checkGuideManifest(raw, VERSION)).toEqual({
      ok: false,
      error: 'Guide screenshot manifest is missing, stale, or unsupported.',
    });
  });
});

describe('loadGuideManifest', () => {
  const respond = (body: string, status = 200) => async () => new Response(body, { status });

  it('fetches manifest.json from the guide folder', async () => {
    const asked: string[] = [];
    const result = await loadGuideManifest('./guide/lease/', VERSION, async (url) => {
      asked.push(String(url));
      return new Response(JSON.stringify(manifest()));
    });
    expect(asked).toEqual(['./guide/lease/manifest.json']);
    expect(result.ok && result.manifest.screenshots.map((s) => s.id)).toEqual(['register', 'editor']);
  });

  it.each([
    ['a missing file', respond('', 404), 'Guide manifest returned 404.'],
    ['truncated JSON', respond('{"schemaVersion": 1,'), /JSON/],
    ['a network failure without a message', async () => { throw new Error(''); }, 'Guide manifest could not load.'],
  ] as const)('reports %s', async (_name, fetchFn, error) => {
    const result = await loadGuideManifest('./guide/lease/', VERSION, fetchFn as typeof fetch);
    expect(result.ok).toBe(false);
    if (!result.ok) expect(result.error).toMatch(error);
  });
});
