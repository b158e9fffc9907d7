// The remembered place in the guide, kept in the web view's local storage. A value that is
// missing, unreadable or out of range reads as the default; storage failures are ignored.
import { DEFAULT_GUIDE_PROGRESS, type GuideProgress } from './taxGuideTypes.ts';

export const GUIDE_STATE_KEY = 'tolvar.income-tax.guide.state.v1';
export type GuideStorage = Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>;

const VIEWS = new Set(['landing', 'quick-tour', 'complete', 'troubleshooting']);

export function readGuideState(storage: GuideStorage | null | undefined): GuideProgress {
  try {
    const raw = storage?.getItem(GUIDE_STATE_KEY);
    if (!raw) return { ...DEFAULT_GUIDE_PROGRESS };
    const v: unknown = JSON.parse(raw);
    if (typeof v !== 'object' || v === null) return { ...DEFAULT_GUIDE_PROGRESS };
    const { view, slideId, zoom, expandedDetail } = v as Record<string, unknown>;
    if (typeof view !== 'string' || !VIEWS.has(view)) return { ...DEFAULT_GUIDE_PROGRESS };
    if (typeof slideId !== 'string' || slideId.length > 160) return { ...DEFAULT_GUIDE_PROGRESS };
    if (typeof zoom !== 'number' || !Number.isFinite(zoom) || zoom < 1 || zoom > 3) return { ...DEFAULT_GUIDE_PROGRESS };
    if (typeof expandedDetail !== 'boolean') return { ...DEFAULT_GUIDE_PROGRESS };
    return { view: view as GuideProgress['view'], slideId, zoom, expandedDetail };
  } catch {
    return { ...DEFAULT_GUIDE_PROGRESS };
  }
}

export function writeGuideState(storage: GuideStorage | null | undefined, progress: GuideProgress): boolean {
  if (!storage) return false;
  try {
    const { view, slideId, zoom, expandedDetail } = progress;
    storage.setItem(GUIDE_STATE_KEY, JSON.stringify({ view, slideId, zoom, expandedDetail }));
    return true;
  } catch {
    return false;
  }
}

export function clearGuideState(storage: GuideStorage | null | undefined): boolean {
  if (!storage) return false;
  try {
    storage.removeItem(GUIDE_STATE_KEY);
    return true;
  } catch {
    return writeGuideState(storage, DEFAULT_GUIDE_PROGRESS);
  }
}

/** The web view's local storage, or null where it cannot be reached. */
export function browserGuideStorage(): GuideStorage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}
