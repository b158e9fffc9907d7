// The one next thing to do for the selected claim period, walking a fixed chain from
// company setup to the final evidence workbook, with the nine workflow stages, the
// attention list and the recent activity. A pure function of the document and "now".
import type { ClaimPeriod } from '../model/document.ts';
import type { ClaimSummary } from './claimSummary.ts';
import { type NextActionFacts, gatherNextActionFacts, litresText, sheetOfWeek, weekText } from './nextActionFacts.ts';
import { type ActivityItem, type AttentionItem, attentionItems, auditTarget, type PageOptions, recentActivity, type Severity } from './periodActivity.ts';
import { counted } from './readiness.ts';
import type { Vat201Review } from './vat201Review.ts';

export interface NextAction {
  id: string;
  kind: string;
  stage: string;
  title: string;
  reason: string;
  page: string;
  severity: Severity;
  count?: number;
  litres?: number;
  relatedId?: string;
  options?: PageOptions;
  buttonLabel: string;
  label: string;
  hint: string;
  sheetId?: string;
  exceptionId?: string;
}

export type StageStatus = 'complete' | 'needs_attention' | 'not_started' | 'blocked' | 'not_applicable' | 'stale';

export interface WorkflowStage {
  id: string;
  label: string;
  status: StageStatus;
  fact: string;
  page: string;
  options?: PageOptions;
}

export interface NextActionState {
  period: ClaimPeriod | null;
  summary: ClaimSummary;
  vat201Review: Vat201Review;
  action: NextAction;
  stages: WorkflowStage[];
  attention: AttentionItem[];
  recentActivity: ActivityItem[];
  exportBlockers: string[];
  finalExport: Record<string, unknown> | null;
  periodComplete: boolean;
  isLocked: boolean;
  hasPeriodActivity: boolean;
}

type ActionCore = Omit<NextAction, 'label' | 'hint' | 'sheetId' | 'exceptionId'>;

function act(
  id: string, kind: string, stage: string, title: string, reason: string, page: string, severity: Severity, buttonLabel: string,
  extra: Partial<Pick<NextAction, 'count' | 'litres' | 'relatedId' | 'options'>> = {},
): ActionCore {
  return { id, kind, stage, title, reason, page, severity, ...extra, buttonLabel };
}

function chooseAction(f: NextActionFacts): ActionCore {
  const P = f.period;
  const C = f.summary;
  if (!f.companyComplete) {
    return act('company', 'setup', 'setup', 'Complete company details', 'Capture the company name, VAT number, and confirmed diesel-refund registration.', 'company', 'high', 'Continue: Company details');
  }
  if (f.activeTanks === 0) return act('first-tank', 'setup', 'setup', 'Add first tank', 'Register the controlled storage tank before recording tank movements.', 'tanks', 'info', 'Add first tank');
  if (f.activeAssets === 0) return act('first-asset', 'setup', 'setup', 'Add first asset', 'Register the machine or vehicle that receives diesel from the tank.', 'assets', 'info', 'Add first asset');
  if (f.activeActivities === 0) {
    return act('first-activity', 'setup', 'setup', 'Add first activity', 'Create the work code used to describe what each issued litre did.', 'activities', 'info', 'Add first activity');
  }
  if (!P) return act('select-period', 'period', 'period', 'Select a claim period', 'Create or select a VAT/diesel claim period before reviewing claim figures.', 'client', 'high', 'Continue: Select claim period');
  if (f.workspace.periodPurchases.length === 0) {
    return act('record-purchase', 'purchases', 'purchases', 'Record purchase', `No supplier purchase falls inside ${P.startDate} to ${P.endDate}.`, 'setup', 'review', 'Record purchase', { count: 0 });
  }
  if (f.negativeStock.length > 0) {
    const n = f.negativeStock.length;
    return act('negative-stock', 'exceptions', 'tank_reconciliation', 'Correct negative tank stock',
      `${counted(n, 'tank week')} have negative expected closing stock. Correct the ledger facts before continuing.`, 'exceptions', 'high', 'Review negative tank stock',
      { count: n, relatedId: f.negativeStock[0].week.id });
  }
  if (f.periodSheets.length === 0) {
    return act('generate-sheet', 'sheets', 'weekly_sheets', 'Generate weekly sheet', 'No weekly issue sheet overlaps the selected claim period.', 'sheets', 'info', 'Generate weekly sheet', { count: 0 });
  }
  if (f.openSheet) {
    const U = f.openSheet;
    return act('capture-sheet', 'capture_open', 'capture_dips', 'Capture returned sheet',
      `${U.identity?.sheetId ?? U.id} for ${weekText(U)} has not been posted. PDF import remains review-first and never auto-posts.`, 'capture', 'review',
      `Continue: Capture week ${weekText(U)}`, { count: 1, relatedId: U.id, options: { sheetId: U.id } });
  }
  if (f.checkInSheet) {
    const H = f.checkInSheet;
    return act('finish-checkin', 'capture_checkin', 'capture_dips', 'Finish sheet check-in', `Add the foreman signature and physical closing dip for ${weekText(H)}.`, 'capture', 'high',
      `Continue: Finish check-in for week ${weekText(H)}`, { count: 1, relatedId: H.id, options: { sheetId: H.id } });
  }
  if (f.unacceptedWeeks.length > 0) {
    const K = f.unacceptedWeeks[0];
    const S = sheetOfWeek(f, K);
    return act('accept-dip', 'capture_checkin', 'capture_dips', 'Accept closing dip',
      typeof K.physicalClosingMl === 'number'
        ? `${K.isoWeek} has a physical dip, but it has not been deliberately accepted.`
        : `${K.isoWeek} still needs a physical closing dip and deliberate acceptance.`,
      S ? 'capture' : 'exceptions', 'high', 'Review and accept closing dip',
      { count: f.unacceptedWeeks.length, relatedId: K.id, ...(S ? { options: { sheetId: S.id } } : {}) });
  }
  const E = f.varianceException;
  const uncovered = f.tankReview.uncoveredTankIssueMovements.length;
  if (uncovered > 0 || f.otherProblems.length > 0 || E) {
    const n = uncovered + f.otherProblems.length + (E ? 1 : 0);
    const single = E && n === 1;
    return act('reconciliation', 'exceptions', 'tank_reconciliation',
      single ? 'Review tank variance' : 'Resolve tank reconciliation',
      single
        ? 'Review the accepted stock adjustment. Any unexplained shortage remains excluded from the claim.'
        : `${counted(n, 'reconciliation control')} need attention. A resolved exception never makes shortage eligible.`,
      'exceptions', 'high', single ? 'Continue: Review tank variance' : 'Review tank reconciliation',
      { count: n, ...(E ? { relatedId: E.id, options: { exceptionId: E.id } } : {}) });
  }
  if (C.unresolvedIssueLitres > 0) {
    return act('eligibility-items', 'eligibility', 'eligibility_review', 'Review unreviewed or stale items',
      `${counted(f.unresolvedItems, 'issue item')}, ${litresText(C.unresolvedIssueLitres)}, remain excluded until current final review.`, 'eligibility', 'review',
      'Continue: Review eligibility items', { count: f.unresolvedItems, litres: C.unresolvedIssueLitres });
  }
  if (!C.currentPeriodEligibilitySignedOff) {
    return act('eligibility-signoff', 'eligibility', 'period_signoff', 'Sign off eligibility',
      C.eligibilitySignoffStale
        ? 'The prior period sign-off is stale. Review the current facts and sign off again.'
        : 'All automatic classifications and manual allocations are final. Complete the period sign-off before VAT201 review.',
      'eligibility', 'review', 'Continue: Sign off eligibility review', { count: C.eligibilityReview.lines.length });
  }
  if (f.blockingAudit.length > 0) {
    const Q = f.blockingAudit[0];
    const n = f.blockingAudit.length;
    const target = auditTarget(Q);
    return {
      ...act('high-audit', 'audit', 'vat201_review', 'Review high-risk control',
        `${counted(n, 'high-risk or critical audit control')} still block VAT201 review. ${Q.title}.`, target.page, 'high', 'Review high-risk control',
        { count: n, relatedId: Q.relatedRecordId, ...(target.options ? { options: target.options } : {}) }),
    };
  }
  const V = f.vat201;
  if (!V.currentReview) {
    const stale = V.status === 'reviewed_stale';
    return act('vat201-review', 'vat201', 'vat201_review', stale ? 'Review stale VAT201 support' : 'Review VAT201',
      stale ? "The saved VAT201 review is stale and no longer matches this period's current support facts." : V.blockers[0]?.message ?? 'Complete the controlled, period-specific VAT201 review.',
      'vat201', stale ? 'high' : 'review', 'Continue: Review VAT201 summary');
  }
  if (!f.finalExport) {
    return act('final-export', 'exports', 'evidence_workbook', 'Export accountant workbook',
      f.draftExports.length > 0
        ? 'A draft workbook exists, but only a successful final workbook completes this stage.'
        : 'Ready to export the final period-scoped evidence workbook using the current sign-off and VAT201 review.',
      'exports', 'info', 'Export accountant evidence workbook', { count: f.draftExports.length });
  }
  return act('period-complete', 'complete', 'evidence_workbook', 'No action required',
    'This period is ready for filing / retained evidence. This is not a claim of SARS submission or approval.', 'client', 'info', 'Start or select next period');
}

function finishAction(core: ActionCore): NextAction {
  return {
    ...core,
    label: core.buttonLabel,
    hint: core.reason,
    ...(core.options?.sheetId ? { sheetId: core.options.sheetId } : {}),
    ...(core.options?.exceptionId ? { exceptionId: core.options.exceptionId } : {}),
  };
}

function workflowStages(f: NextActionFacts): WorkflowStage[] {
  const P = f.period;
  const C = f.summary;
  const V = f.vat201;
  const stage = (id: string, label: string, status: StageStatus, fact: string, page: string, options?: PageOptions): WorkflowStage =>
    ({ id, label, status, fact, page, ...(options ? { options } : {}) });
  const firstEmpty = !f.companyComplete ? 'company' : f.activeTanks === 0 ? 'tanks' : f.activeAssets === 0 ? 'assets' : f.activeActivities === 0 ? 'activities' : 'company';
  const noIssues = !P || C.allocatedIssueLitres <= 0;
  const readOnly = f.periodSheets.filter((s) => ['Posted', 'Reviewed', 'Locked'].includes(s.status)).length;
  const tankChecksPass = C.readiness.checks.filter((c) => c.id.startsWith('tank-week')).every((c) => c.passed);
  const signoff = C.eligibilityReview.currentSignoff;
  const captureSheet = f.openSheet ?? f.checkInSheet;
  return [
    stage('setup', 'Setup', f.setupComplete ? 'complete' : 'needs_attention',
      `${counted(f.activeTanks, 'active tank')} · ${counted(f.activeAssets, 'asset')} · ${counted(f.activeActivities, 'activity code')}`, firstEmpty),
    stage('purchases', 'Purchases', !P ? 'blocked' : f.workspace.periodPurchases.length > 0 ? 'complete' : 'not_started',
      P ? `${counted(f.workspace.periodPurchases.length, 'purchase')} · ${litresText(C.totalPurchasedLitres)}` : 'Select a period before assessing purchases.', 'setup'),
    stage('weekly_sheets', 'Weekly sheets', !P ? 'blocked' : f.periodSheets.length === 0 ? 'not_started' : f.openSheet ? 'needs_attention' : 'complete',
      !P ? 'Select a period before assessing weekly sheets.'
        : `${counted(f.periodSheets.length, 'period sheet')} · ${f.openSheet ? 'capture outstanding' : 'no open capture'}`,
      f.openSheet ? 'capture' : 'sheets', f.openSheet ? { sheetId: f.openSheet.id } : undefined),
    stage('capture_dips', 'Capture and dips',
      !P || f.periodSheets.length === 0 ? 'not_started' : captureSheet ? 'needs_attention' : f.unacceptedWeeks.length > 0 ? 'blocked' : 'complete',
      !P || f.periodSheets.length === 0 ? 'No period sheets to check.'
        : `${counted(readOnly, 'posted/read-only sheet')} · ${counted(f.unacceptedWeeks.length, 'unaccepted closing dip')}`,
      'capture', captureSheet ? { sheetId: captureSheet.id } : undefined),
    stage('tank_reconciliation', 'Tank reconciliation',
      !P || C.controlledTankIssueLitres <= 0 ? 'not_applicable' : f.negativeStock.length > 0 ? 'blocked' : tankChecksPass && !f.varianceException ? 'complete' : 'needs_attention',
      !P || C.controlledTankIssueLitres <= 0 ? 'No controlled-tank issues in this period.'
        : `${litresText(C.totalControlledTankOutflowLitres)} controlled outflow · ${litresText(C.unexplainedShortageLitres)} shortage excluded`,
      'exceptions', f.varianceException ? { exceptionId: f.varianceException.id } : undefined),
    stage('eligibility_review', 'Eligibility review',
      noIssues ? 'not_applicable' : C.staleReviewIssueLitres > 0 ? 'stale' : C.unresolvedIssueLitres > 0 ? 'needs_attention' : 'complete',
      noIssues ? 'No issue litres in this period.' : `${litresText(C.eligibleIssueLitres)} currently eligible · ${litresText(C.unresolvedIssueLitres)} unresolved/stale`,
      'eligibility'),
    stage('period_signoff', 'Period sign-off',
      noIssues ? 'not_applicable' : C.currentPeriodEligibilitySignedOff ? 'complete' : C.eligibilitySignoffStale ? 'stale' : C.unresolvedIssueLitres > 0 ? 'blocked' : 'needs_attention',
      signoff ? `Current · ${signoff.reviewerInitials}` : C.eligibilitySignoffStale ? 'Prior sign-off is stale.' : 'A current sign-off is still required.', 'eligibility'),
    stage('vat201_review', 'VAT201 review',
      noIssues ? 'not_applicable' : V.currentReview ? 'complete' : V.status === 'reviewed_stale' ? 'stale' : V.canReview ? 'needs_attention' : 'blocked',
      V.currentReview ? `Current · ${V.currentReview.reviewerInitials}` : V.status === 'reviewed_stale' ? 'The period-specific review is stale.' : counted(V.blockers.length, 'blocker'),
      'vat201'),
    stage('evidence_workbook', 'Evidence workbook', !P ? 'not_started' : f.finalExport ? 'complete' : V.currentReview ? 'needs_attention' : 'blocked',
      f.finalExport ? `Final · ${f.finalExport.filename ?? ''}`
        : f.draftExports.length > 0 ? `${counted(f.draftExports.length, 'draft export')}; draft is not final.` : 'No current final workbook export.',
      'exports'),
  ];
}

export function computeNextAction(doc: Parameters<typeof gatherNextActionFacts>[0], options: { now?: string } = {}): NextActionState {
  const now = options.now ?? new Date().toISOString();
  const f = gatherNextActionFacts(doc, now);
  let core = chooseAction(f);
  if (f.isLocked && !f.periodComplete && core.kind !== 'complete') {
    core = {
      id: 'locked-period', kind: 'period', stage: core.stage, title: 'Review locked period',
      reason: `This period is read-only. Review its history, then use the existing reasoned unlock workflow before changing reviewed facts. ${core.title} is still required.`,
      page: 'exceptions', severity: core.severity === 'info' ? 'review' : core.severity,
      ...(core.count !== undefined ? { count: core.count } : {}), ...(core.litres !== undefined ? { litres: core.litres } : {}),
      ...(core.relatedId !== undefined ? { relatedId: core.relatedId } : {}), ...(core.options ? { options: core.options } : {}),
      buttonLabel: 'Continue: Review locked period',
    };
  }
  const activity = recentActivity(f);
  const C = f.summary;
  return {
    period: f.period,
    summary: C,
    vat201Review: f.vat201,
    action: finishAction(core),
    stages: workflowStages(f),
    attention: attentionItems(f),
    recentActivity: activity,
    exportBlockers: f.exportBlockers,
    finalExport: f.finalExport,
    periodComplete: f.periodComplete,
    isLocked: f.isLocked,
    hasPeriodActivity: C.totalPurchasedLitres > 0 || C.allocatedIssueLitres > 0 || f.periodSheets.length > 0 || activity.length > 0,
  };
}
