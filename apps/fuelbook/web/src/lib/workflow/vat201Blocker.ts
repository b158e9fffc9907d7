// Why the selected period's VAT201 support cannot be reviewed yet: the leading blocker
// of the live VAT201 report, with the direct way to clear it.
import { MAX_BLOCKER_DETAIL, focusOn, navigateTo, type BlockerAction, type WorkflowBlocker } from './blocker.ts';

export interface Vat201ReportBlocker {
  id: string;
  message: string;
}

export interface Vat201BlockerInput {
  blockers: readonly Vat201ReportBlocker[];
  currentReview: unknown;
}

// Earlier controls first: a later one cannot be cleared while these stand.
const LEADING_ORDER = [
  'selected-period',
  'selected-period-changed',
  'period-summary-mismatch',
  'eligibility-signoff',
  'unreviewed-eligibility',
  'stale-eligibility',
  'unresolved-eligibility',
  'refund-rate',
  'period-locked',
];

const PERIOD_IDS = new Set(['selected-period', 'selected-period-changed', 'period-summary-mismatch']);

const NO_PERIOD: Vat201ReportBlocker = {
  id: 'selected-period',
  message: 'Select a valid VAT claim period before reviewing VAT201 support.',
};

function leadingBlocker(blockers: readonly Vat201ReportBlocker[]): Vat201ReportBlocker {
  for (const id of LEADING_ORDER) {
    const found = blockers.find((blocker) => blocker.id === id);
    if (found) return found;
  }
  return blockers[0] ?? NO_PERIOD;
}

function summaryAndAction(lead: Vat201ReportBlocker): { summary: string; action: BlockerAction } {
  if (PERIOD_IDS.has(lead.id)) {
    return {
      summary: 'VAT201 review is blocked: select a valid claim period first.',
      action: { label: 'Manage claim periods', target: navigateTo('client') },
    };
  }
  const toEligibility = { label: 'Go to eligibility review', target: navigateTo('eligibility') };
  if (lead.id === 'eligibility-signoff') {
    return { summary: "VAT201 review is blocked: sign off the selected period's eligibility review first.", action: toEligibility };
  }
  if (lead.id.includes('eligibility')) return { summary: lead.message, action: toEligibility };
  if (lead.id === 'refund-rate') return { summary: lead.message, action: { label: 'Enter refund rate', target: focusOn('refund-rate') } };
  if (lead.id === 'period-locked' || lead.id.startsWith('readiness:')) {
    const label = lead.id === 'period-locked' ? 'Review locked period' : 'Review reconciliation';
    return { summary: lead.message, action: { label, target: navigateTo('exceptions') } };
  }
  return { summary: lead.message, action: { label: 'Review audit controls', target: navigateTo('audit') } };
}

export function vat201Blocker(report: Vat201BlockerInput | null | undefined): WorkflowBlocker | null {
  if (report && (report.currentReview || report.blockers.length === 0)) return null;
  const blockers = report?.blockers ?? [];
  const lead = leadingBlocker(blockers);
  const { summary, action } = summaryAndAction(lead);
  return {
    id: `vat201:${lead.id}`,
    severity: 'error',
    title: 'VAT201 review is blocked',
    summary,
    detail: blockers.filter((blocker) => blocker !== lead).map((blocker) => blocker.message).slice(0, MAX_BLOCKER_DETAIL),
    primaryAction: action,
    helpTopic: 'vat201',
  };
}
