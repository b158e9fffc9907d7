// Loads the screenshot manifest beside the guide's images and checks the fields the guide reads.
import type { GuideStageManifest } from '@tolvar/web/guide/guideManifest.ts';

export type TaxManifestResult = { ok: true; manifest: GuideStageManifest } | { ok: false; error: string };

type Bag = Record<string, unknown>;
const isObject = (v: unknown): v is Bag => typeof v === 'object' && v !== null && !Array.isArray(v);

export function isValidTaxGuideManifest(raw: unknown): raw is GuideStageManifest {
  if (!isObject(raw) || raw.schemaVersion !== 1 || !Array.isArray(raw.screenshots)) return false;
  return raw.screenshots.every(
    (s) =>
      isObject(s) &&
      typeof s.id === 'string' &&
      typeof s.appFilename === 'string' &&
      typeof s.appWidth === 'number' &&
      typeof s.appHeight === 'number' &&
      Array.isArray(s.targets),
  );
}

/** Whether a target's rectangle can be drawn: finite, inside the image (a hair of rounding allowed). */
export function isUsableTarget(t: unknown): boolean {
  if (!isObject(t)) return false;
  const { x, y, width, height } = t;
  const nums = [x, y, width, height];
  if (!nums.every((n) => typeof n === 'number' && Number.isFinite(n))) return false;
  const [nx, ny, nw, nh] = nums as number[];
  return nx >= 0 && ny >= 0 && nw > 0 && nh > 0 && nx + nw <= 1.001 && ny + nh <= 1.001;
}

/** The base path with exactly one trailing "/". */
export const guideFolder = (base: string) => base.replace(/\/+$/, '') + '/';

export async function loadTaxGuideManifest(basePath: string, fetchFn: typeof fetch = fetch): Promise<TaxManifestResult> {
  try {
    const response = await fetchFn(`${guideFolder(basePath)}manifest.json`);
    if (!response.ok) return { ok: false, error: `The offline screenshot manifest returned ${response.status}.` };
    const raw: unknown = await response.json();
    if (!isValidTaxGuideManifest(raw)) return { ok: false, error: 'The offline screenshot manifest has an invalid format.' };
    // Targets the stage cannot draw are dropped here; their callouts stay in the written list.
    const screenshots = raw.screenshots.map((s) => ({ ...s, targets: s.targets.filter(isUsableTarget) }));
    return { ok: true, manifest: { screenshots } };
  } catch (e) {
    const message = e instanceof Error ? e.message : '';
    return { ok: false, error: message || 'The offline screenshot manifest could not load.' };
  }
}
