// Everything the evidence workbook, the Exports page and the next action need about
// the selected claim period, computed once per document: its purchases, issues and
// movements, the support records it exports, the audit issues, the claim summary and
// the VAT201 review; and what stops a final export.
import type { ClaimPeriod, DieselDocument, LitreMovement, Purchase, TankWeek } from '../model/document.ts';
import { selectedPeriod } from '../model/periods.ts';
import { type AuditIssue, buildAuditIssues, sortAuditIssuesBySeverity } from './auditIssues.ts';
import { calculateClaimSummary, type ClaimSummary } from './claimSummary.ts';
import { classifySupportRecords, type SupportRecords } from './exportScopes.ts';
import { issuesInPeriod, purchasesInPeriod } from './periodLists.ts';
import { buildVat201Review, type Vat201Review } from './vat201Review.ts';
import { parsesAsTime } from './values.ts';

export interface ClaimWorkspace {
  doc: DieselDocument;
  selectedPeriod: ClaimPeriod | null;
  periodPurchases: Purchase[];
  periodIssues: LitreMovement[];
  periodMovements: LitreMovement[];
  periodTankWeeks: TankWeek[];
  periodWeeklyPdfImports: Record<string, unknown>[];
  supportRecords: SupportRecords;
  auditIssues: AuditIssue[];
  claimSummary: ClaimSummary;
  vat201Review: Vat201Review;
}


// The screens ask for the workspace and the next action of the same document value at
// the same moment: the last workspace of each document is kept for that second ask.
const lastWorkspace = new WeakMap<DieselDocument, { generatedAt: string; workspace: ClaimWorkspace }>();

export function buildClaimWorkspace(doc: DieselDocument, options: { generatedAt?: string } = {}): ClaimWorkspace {
  const now = parsesAsTime(options.generatedAt) ? options.generatedAt : new Date().toISOString();
  const kept = lastWorkspace.get(doc);
  if (kept && kept.generatedAt === now) return kept.workspace;
  const workspace = computeWorkspace(doc, now);
  lastWorkspace.set(doc, { generatedAt: now, workspace });
  return workspace;
}

function computeWorkspace(doc: DieselDocument, now: string): ClaimWorkspace {
  const period = selectedPeriod(doc);
  const start = period?.startDate ?? '';
  const end = period?.endDate ?? '';
  const periodOptions = { periodStart: period?.startDate, periodEnd: period?.endDate, periodId: period?.id, periodLabel: period?.label };
  const claimSummary = calculateClaimSummary(doc, { ...periodOptions, now });
  const issues = buildAuditIssues(doc, { ...periodOptions, overrides: doc.auditOverrides, now, summary: claimSummary });
  const vat201Review = buildVat201Review({ doc, period, summary: claimSummary, auditIssues: issues, now });
  const within = (date: string) => Boolean(period) && typeof date === 'string' && date >= start && date <= end;
  const supportRecords = classifySupportRecords(start, end, doc.periods, doc.sheets, doc.exceptions, doc.evidence, doc.movements, doc.tankWeeks);
  const sheetKeys = new Set<string>();
  for (const s of supportRecords.sheets) {
    sheetKeys.add(s.record.id);
    if (s.record.identity?.sheetId) sheetKeys.add(s.record.identity.sheetId);
  }
  const evidenceIds = new Set(supportRecords.evidence.map((e) => e.record.id));
  return {
    doc,
    selectedPeriod: period,
    periodPurchases: period ? purchasesInPeriod(doc.purchases, start, end) : [],
    periodIssues: period ? issuesInPeriod(doc.movements, start, end) : [],
    periodMovements: doc.movements.filter((m) => m.status !== 'draft' && within(m.date)),
    periodTankWeeks: doc.tankWeeks.filter((w) => within(w.weekEnd)),
    periodWeeklyPdfImports: (doc.weeklyPdfImports as Record<string, unknown>[]).filter(
      (i) => (typeof i.sheetId === 'string' && sheetKeys.has(i.sheetId)) || (typeof i.evidenceId === 'string' && evidenceIds.has(i.evidenceId)),
    ),
    supportRecords,
    auditIssues: sortAuditIssuesBySeverity(issues),
    claimSummary,
    vat201Review,
  };
}

/** What stops a final export of claim support; empty when it is allowed. */
export function claimExportBlockers(workspace: ClaimWorkspace): string[] {
  if (!workspace.selectedPeriod) return ['Select a claim period before exporting claim support.'];
  const review = workspace.vat201Review;
  if (review.currentReview) return [];
  const blockers: string[] = [];
  const add = (text: string) => {
    if (!blockers.includes(text)) blockers.push(text);
  };
  add(review.latestReview || review.status === 'reviewed_stale'
    ? "The selected period's VAT201 review is stale because its reviewed support facts no longer match the live period. Complete the VAT201 review again before exporting claim support."
    : 'The selected period does not have a current VAT201 review.');
  for (const b of review.blockers) add(b.message);
  add('Complete a current VAT201 review before exporting claim support.');
  return blockers;
}

/** A final export is allowed, or the first blocker as the refusal. */
export function assertFinalExportAllowed(workspace: ClaimWorkspace): { ok: true } | { ok: false; message: string } {
  const [first] = claimExportBlockers(workspace);
  return first === undefined ? { ok: true } : { ok: false, message: first };
}
