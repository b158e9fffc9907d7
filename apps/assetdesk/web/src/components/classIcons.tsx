// A small line drawing for each asset class; a tag for a class this program does not know.
import type { ReactNode } from 'react';

const DRAWINGS: Readonly<Record<string, ReactNode>> = {
  Computer: (
    <>
      <rect x="3" y="4" width="18" height="12" rx="1.5" />
      <path d="M8 20h8M12 16v4" />
    </>
  ),
  Machinery: (
    <>
      <circle cx="12" cy="12" r="3" />
      <path d="M12 3v3M12 18v3M3 12h3M18 12h3M5.6 5.6l2.1 2.1M16.3 16.3l2.1 2.1M5.6 18.4l2.1-2.1M16.3 7.7l2.1-2.1" />
    </>
  ),
  'Motor vehicles': (
    <>
      <path d="M3 16v-4l2.5-5h13l2.5 5v4H3zM3 12h18" />
      <circle cx="7.5" cy="17.5" r="1.5" />
      <circle cx="16.5" cy="17.5" r="1.5" />
    </>
  ),
  'Furniture & fittings': <path d="M7 3v10h10V3M5 13h14v3H5zM6 16v5M18 16v5" />,
  'Office equipment': (
    <>
      <path d="M7 9V3h10v6M7 17H4v-8h16v8h-3" />
      <rect x="7" y="14" width="10" height="7" />
    </>
  ),
  'Farming equipment': (
    <>
      <circle cx="7" cy="16" r="4" />
      <circle cx="18" cy="18" r="2" />
      <path d="M4 12V6h6l2 6h7v4M10 6v6" />
    </>
  ),
  Land: <path d="M2 19l6-9 4 5 3-4 7 8zM2 21h20" />,
  Buildings: (
    <>
      <rect x="5" y="3" width="14" height="18" />
      <path d="M9 7h2M13 7h2M9 11h2M13 11h2M9 15h2M13 15h2M11 21v-3h2v3" />
    </>
  ),
  'Irrigation & water infrastructure': <path d="M12 3c3.5 4.5 6 7.8 6 11a6 6 0 0 1-12 0c0-3.2 2.5-6.5 6-11z" />,
  'Leasehold Improvements': (
    <>
      <circle cx="8" cy="15" r="4" />
      <path d="M11 12l9-9M16 7l3 3M14 9l2 2" />
    </>
  ),
  'WIP / Capital Work in Progress': <path d="M12 3L4 20h16L12 3zM8 13h8M6.5 16.5h11" />,
  'Other PPE': (
    <>
      <path d="M3 7l9-4 9 4v10l-9 4-9-4V7z" />
      <path d="M3 7l9 4 9-4M12 11v10" />
    </>
  ),
  'Small tools & loose equipment': <path d="M14.5 4a4 4 0 0 0-4.6 5.3L3.5 15.7a1.8 1.8 0 0 0 2.6 2.6l6.4-6.4A4 4 0 0 0 18 7.5l-2.6 2.6-2.5-2.5 2.6-2.6z" />,
  'Security systems': <path d="M12 3l7 3v5c0 4.5-3 8-7 10-4-2-7-5.5-7-10V6l7-3zM9 12l2 2 4-4" />,
  'Shopfitting & signage': (
    <>
      <path d="M4 9l1.5-5h13L20 9M4 9h16v3H4zM5 12v9h14v-9" />
      <path d="M10 21v-5h4v5" />
    </>
  ),
  'Kitchen & catering equipment': <path d="M4 10h16v7a3 3 0 0 1-3 3H7a3 3 0 0 1-3-3v-7zM2 10h2M20 10h2M9 6V4M12 6V3M15 6V4" />,
  'Medical & laboratory equipment': <path d="M9 3h6M10 3v6l-5 9.5A1.7 1.7 0 0 0 6.5 21h11a1.7 1.7 0 0 0 1.5-2.5L14 9V3M7.5 15h9" />,
  'Solar & renewable energy plant': (
    <>
      <circle cx="12" cy="12" r="4" />
      <path d="M12 2v2M12 20v2M2 12h2M20 12h2M4.9 4.9l1.4 1.4M17.7 17.7l1.4 1.4M4.9 19.1l1.4-1.4M17.7 6.3l1.4-1.4" />
    </>
  ),
  'Manufacturing plant': <path d="M3 21V11l5 3v-3l5 3v-3l5 3V4h3v17H3zM7 17h2M12 17h2" />,
};

const TAG = (
  <>
    <path d="M3 12V4h8l10 10-8 7L3 12z" />
    <circle cx="7.5" cy="7.5" r="1.5" />
  </>
);

export function hasClassIcon(assetClass: string): boolean {
  return Object.hasOwn(DRAWINGS, assetClass);
}

export function ClassIcon({ assetClass }: { assetClass: string }) {
  return (
    <svg
      viewBox="0 0 24 24"
      width="18"
      height="18"
      fill="none"
      stroke="currentColor"
      strokeWidth="1.6"
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
      data-icon={hasClassIcon(assetClass) ? assetClass : 'tag'}
      className="shrink-0"
    >
      {DRAWINGS[assetClass] ?? TAG}
    </svg>
  );
}
