// The facts the next action, the workflow stages and the attention list are read
// from, gathered once from the claim workspace of the selected period.
import { formatWeekRange, isOpenSheetStatus, isReadOnlySheetStatus, isSheetPeriodLocked } from '../model/captureRows.ts';
import type { ClaimPeriod, DieselDocument, ExceptionRecord, TankWeek, WeeklySheet } from '../model/document.ts';
import { type AdjustmentProblem, type PeriodTankReview, reviewPeriodTankWeeks, tankWeekForSheet } from '../model/tankWeeks.ts';
import { formatLitresPrecise } from '../model/units.ts';
import type { AuditIssue } from './auditIssues.ts';
import { compareCodeUnits } from './canonicalJson.ts';
import type { ClaimSummary } from './claimSummary.ts';
import { buildClaimWorkspace, claimExportBlockers, type ClaimWorkspace } from './claimWorkspace.ts';
import type { Vat201Review } from './vat201Review.ts';
import { isRecord } from './values.ts';

export type ExportEvent = {
  id: string;
  periodId?: string;
  mode?: string;
  exportedAt?: string;
  filename?: string;
  vat201ReviewEventId?: string | null;
  eligibilitySignoffEventId?: string | null;
  [key: string]: unknown;
};

export interface NextActionFacts {
  doc: DieselDocument;
  now: string;
  workspace: ClaimWorkspace;
  period: ClaimPeriod | null;
  summary: ClaimSummary;
  vat201: Vat201Review;
  exportBlockers: string[];
  companyComplete: boolean;
  activeTanks: number;
  activeAssets: number;
  activeActivities: number;
  setupComplete: boolean;
  periodSheets: WeeklySheet[];
  openSheet: WeeklySheet | null;
  checkInSheet: WeeklySheet | null;
  tankReview: PeriodTankReview;
  unacceptedWeeks: TankWeek[];
  negativeStock: AdjustmentProblem[];
  otherProblems: AdjustmentProblem[];
  varianceException: ExceptionRecord | null;
  finalExport: ExportEvent | null;
  draftExports: ExportEvent[];
  periodComplete: boolean;
  isLocked: boolean;
  unresolvedItems: number;
  blockingAudit: AuditIssue[];
}

export const litresText = (litres: number): string => formatLitresPrecise(litres);
export const weekText = (sheet: Pick<WeeklySheet, 'weekStart' | 'weekEnd'>): string => formatWeekRange(sheet.weekStart, sheet.weekEnd);
const nonBlank = (v: unknown) => typeof v === 'string' && v.trim() !== '';

/** The period sheet of the week's tank and dates, if there is one. */
export function sheetOfWeek(facts: Pick<NextActionFacts, 'periodSheets'>, week: TankWeek): WeeklySheet | undefined {
  return facts.periodSheets.find((s) => s.tankAccountId === week.tankAccountId && s.weekStart === week.weekStart && s.weekEnd === week.weekEnd);
}

export function gatherNextActionFacts(doc: DieselDocument, now: string): NextActionFacts {
  const workspace = buildClaimWorkspace(doc, { generatedAt: now });
  const P = workspace.selectedPeriod;
  const summary = workspace.claimSummary;
  const vat201 = workspace.vat201Review;
  const exportBlockers = claimExportBlockers(workspace);
  const business = doc.business;
  const companyComplete = nonBlank(business?.name) && nonBlank(business?.vatNumber) && business?.dieselRefundRegistered === true;
  const activeTanks = doc.tanks.filter((t) => t.active).length;
  const activeAssets = doc.assets.filter((a) => a.active).length;
  const activeActivities = doc.activities.filter((a) => a.active).length;
  const setupComplete = companyComplete && activeTanks > 0 && activeAssets > 0 && activeActivities > 0;

  const periodSheets = P
    ? doc.sheets
      .filter((s) => s.status !== 'Replaced' && s.weekStart <= P.endDate && s.weekEnd >= P.startDate)
      .sort((a, b) => compareCodeUnits(a.weekStart, b.weekStart) || compareCodeUnits(a.createdAt ?? '', b.createdAt ?? ''))
    : [];
  const openSheet = periodSheets.find((s) => isOpenSheetStatus(s.status)) ?? null;
  const checkInSheet = isSheetPeriodLocked(doc)
    ? null
    : periodSheets.find((s) => {
      if (!isReadOnlySheetStatus(s.status)) return false;
      if (s.closeBlock?.foremanSignaturePresent !== true) return true;
      const onSheet = typeof s.closeBlock?.physicalClosingLitres === 'number';
      const onWeek = typeof tankWeekForSheet(doc.tankWeeks, s)?.physicalClosingMl === 'number';
      return !onSheet && !onWeek;
    }) ?? null;

  const tankReview = reviewPeriodTankWeeks(P?.startDate ?? '', P?.endDate ?? '', doc.accounts, doc.movements, doc.tankWeeks);
  const negativeStock = tankReview.adjustmentProblems.filter((p) => p.reason === 'negative_stock');
  const otherProblems = tankReview.adjustmentProblems.filter((p) => p.reason !== 'negative_stock');

  let varianceException: ExceptionRecord | null = null;
  if (P) {
    const within = (d: string) => d >= P.startDate && d <= P.endDate;
    for (const e of doc.exceptions) {
      if (e.status !== 'Open' || e.kind !== 'tank_variance') continue;
      let concerns: boolean;
      if (e.relatedTankWeekId) {
        const week = doc.tankWeeks.find((w) => w.id === e.relatedTankWeekId);
        concerns = !week || within(week.weekEnd);
      } else if (e.relatedMovementId) {
        const m = doc.movements.find((x) => x.id === e.relatedMovementId);
        concerns = !m || within(m.date);
      } else concerns = true;
      if (concerns && (!varianceException || (e.createdAt ?? '') < (varianceException.createdAt ?? ''))) varianceException = e;
    }
  }

  const exports = (P ? doc.claimSupportExportEvents : []).filter((e): e is ExportEvent => isRecord(e) && e.periodId === P?.id);
  const current = vat201.currentReview;
  const signoffId = summary.eligibilityReview.currentSignoff?.id ?? null;
  let finalExport: ExportEvent | null = null;
  if (current) {
    for (const e of exports) {
      if (e.mode !== 'final' || e.vat201ReviewEventId !== current.id || (e.eligibilitySignoffEventId ?? null) !== signoffId) continue;
      if (!finalExport || (e.exportedAt ?? '') > (finalExport.exportedAt ?? '')) finalExport = e;
    }
  }
  const draftExports = exports.filter((e) => e.mode === 'draft');
  const periodComplete = Boolean(P) && summary.currentPeriodEligibilitySignedOff && current !== null && finalExport !== null && exportBlockers.length === 0;
  const blockerIds = new Set(vat201.blockers.map((b) => b.id));
  const blockingAudit = vat201.auditIssues.filter(
    (i) => (i.severity === 'Critical' || i.severity === 'High') && i.status !== 'AcceptedRisk' && blockerIds.has(`audit:${i.id}`),
  );
  return {
    doc, now, workspace, period: P, summary, vat201, exportBlockers, companyComplete, activeTanks, activeAssets, activeActivities, setupComplete,
    periodSheets, openSheet, checkInSheet, tankReview, unacceptedWeeks: tankReview.missingAcceptedClosingWeeks, negativeStock, otherProblems,
    varianceException, finalExport, draftExports, periodComplete, isLocked: P?.status === 'Locked',
    unresolvedItems: summary.eligibilityReview.lines.filter((l) => l.unresolvedMl > 0).length, blockingAudit,
  };
}
