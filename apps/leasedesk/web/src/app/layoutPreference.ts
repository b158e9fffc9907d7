// The lease detail layout: the user's stored preference, and the layout a window of
// a given width actually uses.
import type { LeaseViewPreference } from '../components/LeaseViewSelector.tsx';

export const LEASE_VIEW_STORAGE_KEY = 'tolvar.lease.detail.view-preference.v1';
export const splitViewMinWidth = 1100;

interface PreferenceStorage {
  getItem(key: string): string | null;
  setItem(key: string, value: string): void;
}

export function readLeaseViewPreference(storage: PreferenceStorage | null | undefined): LeaseViewPreference {
  if (!storage) return 'split';
  try {
    const stored = storage.getItem(LEASE_VIEW_STORAGE_KEY);
    return stored === 'full' ? 'full' : 'split';
  } catch {
    return 'split';
  }
}

export function writeLeaseViewPreference(storage: PreferenceStorage | null | undefined, value: LeaseViewPreference): boolean {
  if (!storage) return false;
  try {
    storage.setItem(LEASE_VIEW_STORAGE_KEY, value);
    return true;
  } catch {
    return false;
  }
}

export function effectiveLeaseView(preference: LeaseViewPreference, width: number | null | undefined): LeaseViewPreference {
  if (width === null || width === undefined || !Number.isFinite(width) || width < splitViewMinWidth) return 'full';
  return preference;
}

export function pageStorage(): PreferenceStorage | null {
  try {
    return window.localStorage;
  } catch {
    return null;
  }
}
