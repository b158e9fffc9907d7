// The sidebar's pages in their groups, each page's done and next marks from the claim
// workflow of the selected period, and the record selections a navigation may set.
import type { DieselDocument } from '../lib/model/document.ts';
import type { NextActionState } from '../lib/claim/nextAction.ts';
import { selectedPeriod } from '../lib/model/periods.ts';
import { SELECTION_KEYS, type NavigateOptions, type PageId, PAGE_IDS, type Selections } from '../lib/pages.ts';

export interface NavGroup {
  heading: string;
  pages: PageId[];
  muted?: boolean;
}

export const NAV_GROUPS: NavGroup[] = [
  { heading: 'Start here', pages: ['welcome', 'dashboard'] },
  { heading: 'Set up', pages: ['company', 'tanks', 'assets', 'activities', 'client', 'setup'] },
  { heading: 'Weekly work', pages: ['sheets', 'capture', 'exceptions'] },
  { heading: 'Review & claim', pages: ['eligibility', 'eligible', 'vat201', 'exports'] },
  { heading: 'Advanced', pages: ['audit'], muted: true },
];

export const NAV_LABELS: Record<PageId, string> = {
  welcome: 'How it works',
  dashboard: 'Dashboard',
  company: 'Company',
  client: 'Claim periods',
  setup: 'Purchases',
  tanks: 'Tanks',
  assets: 'Assets',
  activities: 'Activities',
  sheets: 'Weekly sheets',
  capture: 'Sheet capture',
  eligibility: 'Eligibility review',
  eligible: 'Eligible litres',
  exceptions: 'Exceptions / close',
  vat201: 'VAT201 summary',
  audit: 'Audit log',
  exports: 'Exports',
};

export interface NavItemState {
  page: PageId;
  done: boolean;
  next: boolean;
}

export interface NavigationState {
  nextPage: string;
  nextOptions: NavigateOptions | undefined;
  items: NavItemState[];
}

type Workflow = Pick<NextActionState, 'action' | 'stages'>;

const STAGES = [
  'purchases', 'weekly_sheets', 'capture_dips', 'tank_reconciliation', 'eligibility_review', 'period_signoff', 'vat201_review', 'evidence_workbook',
] as const;
type StageId = (typeof STAGES)[number];

export function computeNavigationState(doc: DieselDocument, workflow: Workflow): NavigationState {
  const status = {} as Record<StageId, string>;
  for (const id of STAGES) {
    const stage = workflow.stages.find((s) => s.id === id);
    if (!stage) throw new Error(`Workflow stage ${id} is missing.`);
    status[id] = stage.status;
  }
  const complete = (id: StageId) => status[id] === 'complete' || status[id] === 'not_applicable';
  const business = doc.business;
  const hasPeriod = selectedPeriod(doc) !== null;
  const done: Record<PageId, boolean> = {
    welcome: doc.onboardingComplete === true,
    dashboard: false,
    company: Boolean(business.name?.trim()) && Boolean(business.vatNumber?.trim()) && business.dieselRefundRegistered === true,
    client: hasPeriod,
    setup: complete('purchases'),
    tanks: doc.tanks.some((t) => t.active),
    assets: doc.assets.some((a) => a.active),
    activities: doc.activities.some((a) => a.active),
    sheets: complete('weekly_sheets') || status.weekly_sheets === 'needs_attention',
    capture: complete('capture_dips'),
    eligibility: hasPeriod && complete('eligibility_review') && complete('period_signoff'),
    eligible: hasPeriod && complete('eligibility_review'),
    exceptions: hasPeriod && complete('tank_reconciliation'),
    vat201: hasPeriod && complete('vat201_review'),
    audit: false,
    exports: complete('evidence_workbook'),
  };
  const nextPage = workflow.action.page;
  return {
    nextPage,
    nextOptions: workflow.action.options,
    items: PAGE_IDS.map((page) => ({ page, done: done[page], next: page === nextPage })),
  };
}

/** The selections after a navigation: each present key checked against the document's records (unknown ids select nothing). */
export function applyNavigateOptions(doc: DieselDocument, current: Selections, options: NavigateOptions | undefined): Selections {
  if (!options) return current;
  const lists: Record<keyof Selections, readonly { id: string }[]> = {
    sheetId: doc.sheets,
    exceptionId: doc.exceptions,
    movementId: doc.movements,
    assetId: doc.assets,
    activityId: doc.activities,
  };
  const next = { ...current };
  for (const key of SELECTION_KEYS) {
    if (!(key in options)) continue;
    const id = options[key];
    next[key] = typeof id === 'string' && lists[key].some((record) => record.id === id) ? id : null;
  }
  return next;
}
