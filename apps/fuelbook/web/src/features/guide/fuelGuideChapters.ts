// fuelbook's guide chapters in walkthrough order, the "Before you begin" list and the page
// each working page's "Help for this page" opens.
import type { GuideChapter } from '@tolvar/web/guide/guideContent.ts';
import type { PageId } from '../../lib/pages.ts';

export const FUEL_GUIDE_CONTENT_VERSION = '2026.07.28.3';

export const GUIDE_CHAPTERS: GuideChapter[] = [
  { id: 'controls', title: 'Start here: diesel claims in Tolvar', order: 1, estimatedMinutes: 5 },
  { id: 'company-periods', title: 'Company and claim periods', order: 2, estimatedMinutes: 4 },
  { id: 'tanks', title: 'Tanks and opening stock', order: 3, estimatedMinutes: 4 },
  { id: 'assets-activities', title: 'Assets and activities', order: 4, estimatedMinutes: 5 },
  { id: 'purchases', title: 'Recording purchases', order: 5, estimatedMinutes: 4 },
  { id: 'weekly-sheets', title: 'Generating and printing weekly sheets', order: 6, estimatedMinutes: 4 },
  { id: 'import', title: 'Scanning and importing returned sheets', order: 7, estimatedMinutes: 7 },
  { id: 'review-post', title: 'Reviewing, validating and posting rows', order: 8, estimatedMinutes: 6 },
  { id: 'reconciliation', title: 'Closing dips and tank reconciliation', order: 9, estimatedMinutes: 6 },
  { id: 'classification', title: 'Automatic classification and mixed-use review', order: 10, estimatedMinutes: 7 },
  { id: 'signoff-vat', title: 'Period sign-off and VAT201', order: 11, estimatedMinutes: 5 },
  { id: 'evidence', title: 'Evidence workbook and retained evidence', order: 12, estimatedMinutes: 5 },
  { id: 'dashboard-troubleshooting', title: 'Dashboard, reports and troubleshooting', order: 13, estimatedMinutes: 5 },
];

export const BEFORE_YOU_BEGIN = [
  'Claimant and VAT registration details',
  'Tank names, capacities, and opening measurements',
  'Supplier invoices and delivery details',
  'Assets, activities, and optional operator codes',
  'Weekly sheets and measured closing tank quantities',
  'Reviewer initials, notes, and retained source evidence',
];

export const PAGE_ENTRY_SLIDES: Record<PageId, string> = {
  welcome: 'welcome-guide-centre',
  dashboard: 'dashboard-next',
  company: 'company-identity',
  client: 'period-create',
  setup: 'purchase-tank',
  tanks: 'tank-register',
  assets: 'asset-dedicated',
  activities: 'activity-defaults',
  sheets: 'sheet-generate',
  capture: 'import-start',
  eligibility: 'attention',
  eligible: 'control-claim-point',
  exceptions: 'shortage-treatment',
  vat201: 'vat-blocked',
  audit: 'audit-exception',
  exports: 'draft-final',
};
