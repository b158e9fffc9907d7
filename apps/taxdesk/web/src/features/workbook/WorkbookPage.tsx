// The workbook page: the top bar with its banners, the tab navigation and the active tab.
import type { ReactNode } from 'react';
import { RecoveryNoticeBanner } from './RecoveryNoticeBanner.tsx';
import { StaleOutputBanner } from './StaleOutputBanner.tsx';
import { useFocusedControlInView, useStickyScrollPadding } from './useStickyScrollPadding.ts';
import { WorkbookTopBar } from './WorkbookTopBar.tsx';

export const WORKBOOK_TABS = [
  { key: 'current', label: 'Current Tax' },
  { key: 'deferred', label: 'Deferred Tax' },
  { key: 'reconciliation', label: 'Reconciliation / Review' },
  { key: 'journals', label: 'Journals' },
  { key: 'disclosure', label: 'Disclosures' },
] as const;

export type WorkbookTab = (typeof WORKBOOK_TABS)[number]['key'];

export interface WorkbookPageProps {
  tab: WorkbookTab;
  onTabChange: (tab: WorkbookTab) => void;
  onOpenGuide: () => void;
  onEditSetup: () => void;
  /** The page of each tab, handed in by the page root. */
  pages: Record<WorkbookTab, ReactNode>;
}

export function WorkbookPage({ tab, onTabChange, onOpenGuide, onEditSetup, pages }: WorkbookPageProps) {
  useStickyScrollPadding(tab);
  useFocusedControlInView();
  return (
    <div className="tax-workbook">
      <WorkbookTopBar onOpenGuide={onOpenGuide} onEditSetup={onEditSetup} />
      <RecoveryNoticeBanner />
      <StaleOutputBanner />
      <main className="tax-workbook-main">
        <nav className="tab-nav" aria-label="Tax workpapers" data-guide-target="tax-tabs">
          {WORKBOOK_TABS.map((entry) => (
            <button
              key={entry.key}
              type="button"
              className={entry.key === tab ? 'tab-button is-active' : 'tab-button'}
              aria-current={entry.key === tab ? 'page' : undefined}
              onClick={() => onTabChange(entry.key)}
            >
              {entry.label}
            </button>
          ))}
        </nav>
        {pages[tab]}
      </main>
    </div>
  );
}
