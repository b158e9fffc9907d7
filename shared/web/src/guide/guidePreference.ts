// The guide's remembered place (its view and last slide) in the page's local storage. A
// value that is missing, unreadable or out of range reads as the default; a storage that
// is absent or throws is left alone.
import type { GuideProgress, GuideView } from './guideContent.ts';

export type GuidePreferenceStorage = Pick<Storage, 'getItem' | 'setItem'>;

export interface GuidePreference {
  view: GuideView;
  lastSlideId: string;
}

export const DEFAULT_GUIDE_PREFERENCE: GuidePreference = { view: 'landing', lastSlideId: '' };
const VIEWS: readonly GuideView[] = ['landing', 'quick-tour', 'complete', 'troubleshooting'];
const MAX_SLIDE_ID = 160;

export function readGuidePreference(storage: GuidePreferenceStorage | null | undefined, key: string): GuidePreference {
  if (!storage) return DEFAULT_GUIDE_PREFERENCE;
  try {
    const text = storage.getItem(key);
    if (!text) return DEFAULT_GUIDE_PREFERENCE;
    const value: unknown = JSON.parse(text);
    if (typeof value !== 'object' || value === null) return DEFAULT_GUIDE_PREFERENCE;
    const { view, lastSlideId } = value as Record<string, unknown>;
    if (!VIEWS.includes(view as GuideView) || typeof lastSlideId !== 'string' || lastSlideId.length > MAX_SLIDE_ID) {
      return DEFAULT_GUIDE_PREFERENCE;
    }
    return { view: view as GuideView, lastSlideId };
  } catch {
    return DEFAULT_GUIDE_PREFERENCE;
  }
}

/** Writes the progress as `view` and `lastSlideId`; false when it could not be kept. */
export function writeGuidePreference(storage: GuidePreferenceStorage | null | undefined, key: string, progress: GuideProgress): boolean {
  if (!storage) return false;
  try {
    storage.setItem(key, JSON.stringify({ view: progress.view, lastSlideId: progress.slideId }));
    return true;
  } catch {
    return false;
  }
}
