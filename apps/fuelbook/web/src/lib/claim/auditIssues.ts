// The auditor's view of a claim period: issues generated from the records every time,
// never stored. A reviewer fixes the records (the issue disappears) or records an
// override marking it resolved or an accepted risk; overrides join by issue key.
import type { AuditOverride, DieselDocument } from '../model/document.ts';
import { type AdjustmentProblem, openPeriodExceptions, reviewPeriodTankWeeks } from '../model/tankWeeks.ts';
import { formatLitres } from '../model/units.ts';
import { calculateClaimSummary, type ClaimSummary, resolveClaimPeriod } from './claimSummary.ts';
import { isPeriodRange, purchasesInPeriod } from './periodLists.ts';

export type AuditSeverity = 'Critical' | 'High' | 'Warning' | 'Info';
export type AuditCategory = 'MissingData' | 'ClaimRisk' | 'UnsupportedEligibility' | 'WeakControl' | 'ReconciliationDifference';
export type AuditStatus = 'Open' | 'Resolved' | 'AcceptedRisk';

export interface AuditIssue {
  id: string;
  severity: AuditSeverity;
  category: AuditCategory;
  title: string;
  explanationPlainEnglish: string;
  relatedRecordType: 'BusinessEntity' | 'LitreMovement' | 'TankWeek' | 'ExceptionRecord';
  relatedRecordId: string;
  suggestedAction: string;
  status: AuditStatus | string;
  createdAt: string;
  updatedAt: string;
}

export interface AuditOptions {
  periodStart?: string;
  periodEnd?: string;
  periodId?: string;
  periodLabel?: string;
  overrides?: readonly AuditOverride[];
  now?: string;
  /** The claim summary of the same period, when the caller has it already. */
  summary?: ClaimSummary;
}

export const SEVERITY_ORDER: Record<string, number> = { Critical: 0, High: 1, Warning: 2, Info: 3 };

export function describeAdjustmentProblem(problem: Pick<AdjustmentProblem, 'reason' | 'rawVarianceMl' | 'currentAdjustmentCount'>): string {
  const raw = problem.rawVarianceMl;
  const outcome = raw < 0 ? `${formatLitres(Math.abs(raw) / 1000)} shortage` : raw > 0 ? `${formatLitres(raw / 1000)} surplus` : 'balanced closing';
  switch (problem.reason) {
    case 'negative_stock':
      return 'The accepted tank-week calculation produces negative expected closing stock. That indicates missing inflows, overstated issues, or another ledger error. A variance adjustment or resolved exception cannot repair negative pre-adjustment stock.';
    case 'multiple':
      return `The accepted closing snapshot produces a ${outcome}, but ${problem.currentAdjustmentCount} posted variance adjustments are linked to this tank week. There must be at most one current linked adjustment, and resolving an exception does not repair duplicate ledger entries.`;
    case 'missing':
      return `The accepted closing snapshot produces a ${outcome}, but no posted variance adjustment is linked to this tank week. Resolving an exception does not replace the required ledger adjustment.`;
    default:
      return `The accepted closing snapshot produces a ${outcome}, but the posted linked variance adjustment has the wrong amount, direction, or account. Resolving an exception does not change this ledger mismatch.`;
  }
}

const ADJUSTMENT_TITLES: Record<AdjustmentProblem['reason'], string> = {
  negative_stock: 'has negative expected closing stock',
  multiple: 'has multiple current variance adjustments',
  missing: 'has no current variance adjustment',
  mismatched: 'variance adjustment does not match the accepted dip',
};

type Generated = Omit<AuditIssue, 'status' | 'createdAt' | 'updatedAt'>;

export function buildAuditIssues(doc: DieselDocument, options: AuditOptions = {}): AuditIssue[] {
  const now = options.now ?? new Date().toISOString();
  const period = resolveClaimPeriod(doc, options);
  const { start: S, end: E } = period;
  const present = isPeriodRange(S, E);
  const summary = options.summary ?? calculateClaimSummary(doc, { ...options, now });
  const purchases = purchasesInPeriod(doc.purchases, S, E);
  const openExceptions = openPeriodExceptions(doc.exceptions, { periodStart: S, periodEnd: E, movements: doc.movements, sheets: doc.sheets, tankWeeks: doc.tankWeeks });
  const tank = reviewPeriodTankWeeks(S, E, doc.accounts, doc.movements, doc.tankWeeks);
  const B = doc.business?.id ?? '';
  const issues: Generated[] = [];
  const business = (id: string, severity: AuditSeverity, category: AuditCategory, title: string, explanation: string, action: string) =>
    issues.push({ id, severity, category, title, explanationPlainEnglish: explanation, relatedRecordType: 'BusinessEntity', relatedRecordId: B, suggestedAction: action });

  if (!present) {
    business(`period-empty:${B}`, 'Critical', 'MissingData', 'No VAT claim period selected',
      'The diesel refund support pack is prepared per VAT/diesel claim period. Without a selected period the app cannot filter purchases and usage into the correct claim window.',
      'Create and select a VAT claim period in Company Setup.');
  }
  if ((doc.business?.vatNumber ?? '').trim() === '') {
    business(`client-vat-missing:${B}`, 'Critical', 'MissingData', 'VAT number missing',
      'Diesel refunds run through the VAT system. Without a VAT number the claim cannot be linked to a registered VAT vendor.',
      'Capture the business VAT number in Company Setup.');
  }
  if (doc.business?.dieselRefundRegistered !== true) {
    business(`client-not-registered:${B}`, 'Critical', 'ClaimRisk', 'Not registered for diesel refunds',
      'Only taxpayers registered for the diesel refund scheme may claim. Claiming without registration is a serious compliance risk.',
      'Confirm the diesel refund registration with SARS before preparing a claim, then update Company Setup.');
  }
  if (present && purchases.length === 0) {
    business(`purchases-none-in-period:${B}:${S}:${E}`, 'High', 'MissingData', 'No purchases in the selected period',
      `No diesel purchases fall inside ${S} to ${E}. A claim needs supplier invoices that cover the litres you want to support.`,
      'Capture purchases for this period, or select the period that matches your invoices.');
  }
  if (summary.pendingReviewLitres > 0) {
    business(`pending-review-litres:${B}:${S}:${E}`, 'Warning', 'UnsupportedEligibility', `${formatLitres(summary.pendingReviewLitres)} still needs eligibility review`,
      'These litres are pending review or unexplained. They are excluded from the claim until the checklist is resolved. Never claim them blindly.',
      'Open Eligibility Review and clear each blocked issue (sheet, asset/activity, meter, purchase trail, or issue-linked exception).');
  }
  for (const m of tank.uncoveredTankIssueMovements) {
    issues.push({
      id: `tank-issue-week-missing:${m.id}`, severity: 'High', category: 'WeakControl', title: `Tank issue ${m.id} has no covering tank week`,
      explanationPlainEnglish: `This posted controlled-tank issue is dated ${m.date}, inside the selected claim period, but no tank week covers that tank and date. Its issue classification remains separate, but the period reconciliation is incomplete.`,
      relatedRecordType: 'LitreMovement', relatedRecordId: m.id, suggestedAction: 'Create or restore the correct tank week, then deliberately accept its closing dip.',
    });
  }
  for (const w of tank.missingAcceptedClosingWeeks) {
    issues.push({
      id: `tank-week-closing-unaccepted:${w.id}`, severity: 'High', category: 'WeakControl', title: `${w.isoWeek} has no accepted closing dip`,
      explanationPlainEnglish: `This tank week closes on ${w.weekEnd}, inside the selected claim period, but its closing dip has not been deliberately accepted. A typed or imported physical value and a resolved exception do not close the tank week.`,
      relatedRecordType: 'TankWeek', relatedRecordId: w.id, suggestedAction: 'Review the expected close against the physical dip, then deliberately accept the tank-week closing.',
    });
  }
  for (const p of tank.adjustmentProblems) {
    issues.push({
      id: `tank-week-adjustment-invalid:${p.week.id}`, severity: 'High', category: 'ReconciliationDifference', title: `${p.week.isoWeek} ${ADJUSTMENT_TITLES[p.reason]}`,
      explanationPlainEnglish: describeAdjustmentProblem(p), relatedRecordType: 'TankWeek', relatedRecordId: p.week.id,
      suggestedAction: p.reason === 'negative_stock'
        ? 'Correct the missing inflow, overstated issue, or other ledger error before accepting this tank-week closing.'
        : 'Reopen and re-accept the tank-week closing so the app safely replaces the current linked adjustment.',
    });
  }
  for (const e of openExceptions) {
    const detail = (e.detail ?? '').trim();
    issues.push({
      id: `exception-open:${e.id}`, severity: 'High', category: 'ClaimRisk', title: `Open exception: ${e.title}`,
      explanationPlainEnglish: detail || 'An open exception means the records are not yet defensible for that litre trail. Resolve or exclude it before finalising the claim.',
      relatedRecordType: 'ExceptionRecord', relatedRecordId: e.id, suggestedAction: 'Review, correct, approve, or exclude this exception on the Exceptions screen.',
    });
  }

  const overrides = new Map<string, AuditOverride>();
  for (const o of options.overrides ?? []) if (o && typeof o.issueId === 'string') overrides.set(o.issueId, o);
  return issues.map((issue) => {
    const override = overrides.get(issue.id);
    return { ...issue, status: override?.status ?? 'Open', createdAt: now, updatedAt: override?.updatedAt ?? now };
  });
}

export function sortAuditIssuesBySeverity(issues: readonly AuditIssue[]): AuditIssue[] {
  return issues.slice().sort((a, b) => (SEVERITY_ORDER[a.severity] ?? 4) - (SEVERITY_ORDER[b.severity] ?? 4));
}

export function countOpenAuditIssues(issues: readonly AuditIssue[]): number {
  return issues.filter((i) => i.status === 'Open').length;
}
