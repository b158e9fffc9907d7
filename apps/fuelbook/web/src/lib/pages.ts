// The pages of fuelbook's window, their titles, and the record selections a page may
// pass to another when it opens it.

export const PAGE_IDS = [
  'welcome', 'dashboard', 'company', 'client', 'setup', 'tanks', 'assets', 'activities',
  'sheets', 'capture', 'eligibility', 'eligible', 'exceptions', 'vat201', 'audit', 'exports',
] as const;

export type PageId = (typeof PAGE_IDS)[number];

export const isPageId = (value: string): value is PageId => (PAGE_IDS as readonly string[]).includes(value);

/** Record selections passed with a navigation: a present key sets that selection, an absent one leaves it. */
export interface NavigateOptions {
  sheetId?: string | null;
  exceptionId?: string | null;
  movementId?: string | null;
  assetId?: string | null;
  activityId?: string | null;
}

export const SELECTION_KEYS = ['sheetId', 'exceptionId', 'movementId', 'assetId', 'activityId'] as const;
export type SelectionKey = (typeof SELECTION_KEYS)[number];
export type Selections = Record<SelectionKey, string | null>;

export const NO_SELECTIONS: Selections = { sheetId: null, exceptionId: null, movementId: null, assetId: null, activityId: null };

/** Opens a page, with record selections when given. The claim engine names pages by text. */
export type Navigate = (page: PageId | string, options?: NavigateOptions) => void;

export const PAGE_TITLES: Record<PageId, string> = {
  welcome: 'How the diesel refund claim works',
  dashboard: 'Dashboard',
  company: 'Company profile',
  client: 'Claim periods',
  setup: 'Purchases',
  tanks: 'Diesel tanks',
  assets: 'Assets',
  activities: 'Activities',
  sheets: 'Weekly issue sheets',
  capture: 'Sheet capture and review',
  eligibility: 'Eligibility review',
  eligible: 'Fully eligible litres report',
  exceptions: 'Exceptions and period close',
  vat201: 'VAT201 Part C support summary',
  audit: 'Audit log / control weaknesses',
  exports: 'Accountant evidence workbook',
};
