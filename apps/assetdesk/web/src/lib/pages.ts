// The pages of an open register, what the workspace hands them, their titles and the
// sidebar's entries.
import type { ComponentType } from 'react';
import type { Asset } from '../model/asset.ts';

export type PageKey = 'dashboard' | 'assets' | 'wip' | 'depreciation' | 'reports' | 'import' | 'smartImport';

/** The editor of one asset (a new one without `asset`), as the asset register opens it. */
export type AssetEditor = ComponentType<{ asset?: Asset; onClose(): void }>;

/** What the workspace hands every page. */
export interface PageProps {
  navigate(page: PageKey): void;
  // The pages this build has; a page may offer a way to another only when it exists.
  available?: ReadonlySet<PageKey>;
  /** The asset editor, for a page that edits an asset in place. */
  AssetEditor: AssetEditor;
}

export const PAGE_TITLES: Readonly<Record<PageKey, string>> = {
  dashboard: 'Dashboard',
  assets: 'Asset Register',
  wip: 'Work in Progress',
  depreciation: 'Depreciation Schedule',
  reports: 'Reports',
  import: 'Historical Import',
  smartImport: 'Smart Import Assistant',
};

export const NAV_ITEMS: readonly { key: PageKey; label: string }[] = [
  { key: 'dashboard', label: 'Dashboard' },
  { key: 'assets', label: 'Assets' },
  { key: 'depreciation', label: 'Depreciation' },
  { key: 'reports', label: 'Reports' },
  { key: 'import', label: 'Import' },
];

export const PROGRAM_VERSION = '0.2.1';

export const SIDEBAR_KEY = 'tolvar.adk.sidebar.collapsed.v1';

/** The stored sidebar flag: "1"/"true" collapsed, anything else expanded. */
export function readSidebarCollapsed(storage: Pick<Storage, 'getItem'> | null): boolean {
  try {
    const value = storage?.getItem(SIDEBAR_KEY);
    return value === '1' || value === 'true';
  } catch {
    return false;
  }
}

export function writeSidebarCollapsed(storage: Pick<Storage, 'setItem'> | null, collapsed: boolean): void {
  try {
    storage?.setItem(SIDEBAR_KEY, collapsed ? '1' : '0');
  } catch {
    // The flag is a preference; without storage the sidebar starts expanded.
  }
}
