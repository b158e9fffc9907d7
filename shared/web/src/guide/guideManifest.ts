// The screenshot manifest that ships beside a guide's images: its shape, the checks the
// Guide Centre runs before trusting it, and the loader that fetches it from the guide folder.
import { errorText } from '../bridge.ts';

export interface GuideTargetRect {
  targetId: string;
  x: number;
  y: number;
  width: number;
  height: number;
}

export interface GuideManifestScreenshot {
  id: string;
  cleanMasterFilename: string;
  masterByteSize?: number;
  masterSha256?: string;
  width: number;
  height: number;
  appFilename: string;
  appWidth: number;
  appHeight: number;
  appSha256?: string;
  byteSize: number;
  contentScale?: number;
  targets: GuideTargetRect[];
}

/** What the screenshot stage reads of a manifest; every program's manifest has at least this. */
export interface GuideStageManifest {
  screenshots: Pick<GuideManifestScreenshot, 'id' | 'appFilename' | 'appWidth' | 'appHeight' | 'targets'>[];
}

export interface GuideManifestCapture {
  viewportWidth: number;
  viewportHeight: number;
  deviceScaleFactor: number;
  masterWidth: number;
  masterHeight: number;
  locale: string;
  timezoneId: string;
}

export interface GuideManifest {
  schemaVersion: 1;
  contentVersion: string;
  generatedAt: string;
  capture: GuideManifestCapture;
  encoding?: Record<string, unknown>;
  contentSha256?: string;
  sourceSha256?: string;
  totalAssetBytes?: number;
  screenshots: GuideManifestScreenshot[];
}

export type ManifestCheck = { ok: true; manifest: GuideManifest } | { ok: false; error: string };
/** What a guide's manifest loader answers: the part the stage reads, or why it cannot be used. */
export type StageManifestCheck = { ok: true; manifest: GuideStageManifest } | { ok: false; error: string };

export const MANIFEST_STALE = 'Guide screenshot manifest is missing, stale, or unsupported.';
export const MANIFEST_BAD_LOCALE = 'Guide manifest capture locale is invalid.';
export const MANIFEST_BAD_ASSET = 'Guide manifest contains an invalid screenshot asset.';
export const MANIFEST_BAD_GEOMETRY = 'Guide manifest contains invalid target geometry.';
export const MANIFEST_REPEATED_ID = 'Guide manifest repeats a screenshot ID.';
export const MANIFEST_LOAD_FAILED = 'Guide manifest could not load.';

const CAPTURE_SIZES = ['viewportWidth', 'viewportHeight', 'deviceScaleFactor', 'masterWidth', 'masterHeight'] as const;
const SCREENSHOT_ID = /^[a-z0-9][a-z0-9-]*$/;
const APP_FILENAME = /^[a-z0-9][a-z0-9-]*\.webp$/;
// Six-decimal fractions may round a rectangle's far edge a hair past the image.
const EDGE_TOLERANCE = 1.000001;

type Bag = Record<string, unknown>;

const isObject = (v: unknown): v is Bag => typeof v === 'object' && v !== null && !Array.isArray(v);
const isPositiveInteger = (v: unknown): boolean => typeof v === 'number' && Number.isInteger(v) && v > 0;
const isFiniteNumber = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v);

function screenshotIsValid(s: unknown): boolean {
  if (!isObject(s)) return false;
  if (typeof s.id !== 'string' || !SCREENSHOT_ID.test(s.id)) return false;
  if (typeof s.cleanMasterFilename !== 'string') return false;
  if (typeof s.appFilename !== 'string' || !APP_FILENAME.test(s.appFilename)) return false;
  for (const field of ['width', 'height', 'appWidth', 'appHeight', 'byteSize']) {
    if (!isPositiveInteger(s[field])) return false;
  }
  return Array.isArray(s.targets);
}

function targetIsValid(t: unknown): boolean {
  if (!isObject(t)) return false;
  if (typeof t.targetId !== 'string' || t.targetId.length === 0) return false;
  const { x, y, width, height } = t;
  if (!isFiniteNumber(x) || !isFiniteNumber(y) || !isFiniteNumber(width) || !isFiniteNumber(height)) return false;
  return x >= 0 && y >= 0 && width > 0 && height > 0 && x + width <= EDGE_TOLERANCE && y + height <= EDGE_TOLERANCE;
}

/** Checks a parsed manifest in a fixed order and reports the first failure. */
export function checkGuideManifest(raw: unknown, contentVersion: string): ManifestCheck {
  const fail = (error: string): ManifestCheck => ({ ok: false, error });
  if (
    !isObject(raw) ||
    raw.schemaVersion !== 1 ||
    raw.contentVersion !== contentVersion ||
    typeof raw.generatedAt !== 'string' ||
    !isObject(raw.capture) ||
    !Array.isArray(raw.screenshots)
  ) {
    return fail(MANIFEST_STALE);
  }
  const capture = raw.capture;
  for (const field of CAPTURE_SIZES) {
    if (!isPositiveInteger(capture[field])) return fail(`Guide manifest capture field ${field} is invalid.`);
  }
  if (typeof capture.locale !== 'string' || typeof capture.timezoneId !== 'string') return fail(MANIFEST_BAD_LOCALE);
  const screenshots: unknown[] = raw.screenshots;
  if (!screenshots.every(screenshotIsValid)) return fail(MANIFEST_BAD_ASSET);
  const checked = screenshots as GuideManifestScreenshot[];
  if (!checked.every((s) => s.targets.every(targetIsValid))) return fail(MANIFEST_BAD_GEOMETRY);
  for (const s of checked) {
    const ids = new Set(s.targets.map((t) => t.targetId));
    if (ids.size !== s.targets.length) return fail(`Guide manifest repeats target geometry for ${s.id}.`);
  }
  if (new Set(checked.map((s) => s.id)).size !== checked.length) return fail(MANIFEST_REPEATED_ID);
  return { ok: true, manifest: raw as unknown as GuideManifest };
}

/** Fetches `manifest.json` from a guide folder (for example "./guide/name/") and checks it. */
export async function loadGuideManifest(
  folder: string,
  contentVersion: string,
  fetchFn: typeof fetch = fetch,
): Promise<ManifestCheck> {
  try {
    const response = await fetchFn(`${folder}manifest.json`);
    if (!response.ok) return { ok: false, error: `Guide manifest returned ${response.status}.` };
    const raw: unknown = await response.json();
    return checkGuideManifest(raw, contentVersion);
  } catch (e) {
    return { ok: false, error: errorText(e, MANIFEST_LOAD_FAILED) };
  }
}
