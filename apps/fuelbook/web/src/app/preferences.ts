// The shell's two preferences in the web view's local storage: the guide's last view and
// slide, and whether the side menu is collapsed. A storage that is missing or throws
// leaves the defaults and skips the writes.
import type { GuideProgress } from '@tolvar/web/guide/guideContent.ts';
import {
  readGuidePreference, writeGuidePreference, type GuidePreference, type GuidePreferenceStorage,
} from '@tolvar/web/guide/guidePreference.ts';

export type PreferenceStorage = GuidePreferenceStorage;

export const GUIDE_STATE_KEY = 'tolvar.diesel.guide.state.v2';
export const SIDEBAR_COLLAPSED_KEY = 'tolvar.diesel.sidebar.collapsed.v1';

export const readGuideState = (storage: PreferenceStorage | null | undefined): GuidePreference => readGuidePreference(storage, GUIDE_STATE_KEY);

export const writeGuideState = (storage: PreferenceStorage | null | undefined, progress: GuideProgress): void => {
  writeGuidePreference(storage, GUIDE_STATE_KEY, progress);
};

/** "1" and "true" collapse the menu; anything else (or nothing) leaves it shown. */
export function readSidebarCollapsed(storage: PreferenceStorage | null | undefined): boolean {
  try {
    const value = storage?.getItem(SIDEBAR_COLLAPSED_KEY);
    return value === '1' || value === 'true';
  } catch {
    return false;
  }
}

export function writeSidebarCollapsed(storage: PreferenceStorage | null | undefined, collapsed: boolean): void {
  try {
    storage?.setItem(SIDEBAR_COLLAPSED_KEY, collapsed ? '1' : '0');
  } catch {
    // The preference is a convenience: a refused write changes nothing else.
  }
}

/** The web view's local storage, or none where there is no window or it cannot be reached. */
export function windowStorage(): PreferenceStorage | null {
  try {
    return typeof window === 'undefined' ? null : window.localStorage;
  } catch {
    return null;
  }
}
