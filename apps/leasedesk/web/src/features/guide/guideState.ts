// The guide's remembered position, kept in the page's local storage between starts.
import type { GuideProgress, GuideView } from '@tolvar/web/guide/guideContent.ts';

export type GuideStorage = Pick<Storage, 'getItem' | 'setItem'>;

export const GUIDE_STATE_KEY = 'tolvar.lease.guide.state.v1';
const VIEWS: readonly GuideView[] = ['landing', 'quick-tour', 'complete', 'troubleshooting'];
const MAX_SLIDE_ID = 160;

export interface StoredGuideState {
  view: GuideView;
  lastSlideId: string;
}

export const DEFAULT_GUIDE_STATE: StoredGuideState = { view: 'landing', lastSlideId: '' };

export function readGuideState(storage: GuideStorage | null | undefined): StoredGuideState {
  if (!storage) return DEFAULT_GUIDE_STATE;
  try {
    const text = storage.getItem(GUIDE_STATE_KEY);
    if (!text) return DEFAULT_GUIDE_STATE;
    const value: unknown = JSON.parse(text);
    if (typeof value !== 'object' || value === null) return DEFAULT_GUIDE_STATE;
    const { view, lastSlideId } = value as Record<string, unknown>;
    if (!VIEWS.includes(view as GuideView) || typeof lastSlideId !== 'string' || lastSlideId.length > MAX_SLIDE_ID) {
      return DEFAULT_GUIDE_STATE;
    }
    return { view: view as GuideView, lastSlideId };
  } catch {
    return DEFAULT_GUIDE_STATE;
  }
}

export function writeGuideState(storage: GuideStorage | null | undefined, progress: GuideProgress): boolean {
  if (!storage) return false;
  try {
    storage.setItem(GUIDE_STATE_KEY, JSON.stringify({ view: progress.view, lastSlideId: progress.slideId }));
    return true;
  } catch {
    return false;
  }
}
