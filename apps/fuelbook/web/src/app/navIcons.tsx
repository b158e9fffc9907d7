// One 24-unit line icon per page of the sidebar, stroked in the text colour.
import type { ReactNode } from 'react';
import type { PageId } from '../lib/pages.ts';

const ICON_PATHS: Record<PageId, ReactNode> = {
  welcome: (
    <>
      <circle cx="12" cy="12" r="9" />
      <path d="M9.5 9.5a2.5 2.5 0 1 1 3.5 2.3c-.6.3-1 .8-1 1.5V14" />
      <path d="M12 17h.01" />
    </>
  ),
  dashboard: (
    <>
      <path d="M4 16a8 8 0 0 1 16 0" />
      <path d="M12 16l4-5" />
      <path d="M3 16h18" />
    </>
  ),
  company: (
    <>
      <circle cx="12" cy="8" r="4" />
      <path d="M4 21a8 8 0 0 1 16 0" />
    </>
  ),
  tanks: (
    <>
      <rect x="5" y="6" width="14" height="15" rx="1" />
      <path d="M10 6V3h4v3" />
      <path d="M5 13h14" />
    </>
  ),
  assets: (
    <>
      <path d="M3 16V11l3-4h8l3 4h4v5H3z" />
      <circle cx="7" cy="17" r="2" />
      <circle cx="17" cy="17" r="2" />
    </>
  ),
  activities: (
    <>
      <path d="M9 6h11M9 12h11M9 18h11" />
      <path d="M4.5 6h.01M4.5 12h.01M4.5 18h.01" />
    </>
  ),
  client: (
    <>
      <rect x="3" y="5" width="18" height="16" rx="1" />
      <path d="M3 10h18M8 3v4M16 3v4" />
    </>
  ),
  setup: <path d="M4 6h16M4 12h16M4 18h16" />,
  sheets: (
    <>
      <path d="M6 3h12v18H6z" />
      <path d="M6 3v18M9 9h6M9 13h6" />
    </>
  ),
  capture: (
    <>
      <rect x="3" y="5" width="18" height="14" rx="1" />
      <path d="M7 10h10M7 14h6" />
    </>
  ),
  exceptions: (
    <>
      <path d="M12 3l8 3v6c0 5-3.5 8-8 9-4.5-1-8-4-8-9V6z" />
      <path d="M12 8v5M12 16h.01" />
    </>
  ),
  eligibility: (
    <>
      <path d="M4 6h.01M4 12h.01M4 18h.01" />
      <path d="M8 6h12M8 12h12M8 18h12" />
    </>
  ),
  eligible: (
    <>
      <circle cx="12" cy="12" r="9" />
      <path d="M8 12l3 3 5-6" />
    </>
  ),
  vat201: (
    <>
      <path d="M6 3h12v18l-2-1.5-2 1.5-2-1.5-2 1.5-2-1.5L6 21z" />
      <path d="M9 8h6M9 12h6" />
    </>
  ),
  audit: (
    <>
      <path d="M12 3l8 3v6c0 5-3.5 8-8 9-4.5-1-8-4-8-9V6z" />
      <path d="M12 8v5M12 16h.01" />
    </>
  ),
  exports: (
    <>
      <path d="M12 15V3M7 8l5-5 5 5" />
      <path d="M4 14v6h16v-6" />
    </>
  ),
};

export function NavIcon({ page }: { page: PageId }) {
  return (
    <svg className="fuel-sidebar__icon" viewBox="0 0 24 24" fill="none" stroke="currentColor" strokeWidth="1.75"
      strokeLinecap="round" strokeLinejoin="round" aria-hidden="true">
      {ICON_PATHS[page]}
    </svg>
  );
}

/** The program mark: the favicon's chevron and its dot. */
export function FuelMark({ className }: { className?: string }) {
  return (
    <svg className={className} viewBox="0 0 400 400" aria-hidden="true">
      <path d="M227.5 100 142.5 200 227.5 300" fill="none" stroke="currentColor" strokeWidth="26" strokeLinecap="round" strokeLinejoin="round" />
      <circle cx="242.5" cy="200" r="12" fill="#14B8A6" />
    </svg>
  );
}
