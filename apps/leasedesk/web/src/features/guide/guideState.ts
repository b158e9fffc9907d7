// The lease guide's remembered position, kept in the page's local storage between starts.
import type { GuideProgress } from '@tolvar/web/guide/guideContent.ts';
import {
  DEFAULT_GUIDE_PREFERENCE, readGuidePreference, writeGuidePreference, type GuidePreference, type GuidePreferenceStorage,
} from '@tolvar/web/guide/guidePreference.ts';

export type GuideStorage = GuidePreferenceStorage;
export type StoredGuideState = GuidePreference;

export const GUIDE_STATE_KEY = 'tolvar.lease.guide.state.v1';
export const DEFAULT_GUIDE_STATE: StoredGuideState = DEFAULT_GUIDE_PREFERENCE;

export const readGuideState = (storage: GuideStorage | null | undefined): StoredGuideState => readGuidePreference(storage, GUIDE_STATE_KEY);

export const writeGuideState = (storage: GuideStorage | null | undefined, progress: GuideProgress): boolean =>
  writeGuidePreference(storage, GUIDE_STATE_KEY, progress);
