// The evidence workbook's review sheets: the Issue Register with each issue's system
// and human allocation, the item review history, and the sign-off and VAT201 review
// histories.
import type ExcelJS from 'exceljs';
import { isItemReviewEventShape, type ItemReviewEvent } from '../claim/itemReviews.ts';
import { isSignoffEventShape, type SignoffEvent } from '../claim/signoff.ts';
import { isVat201ReviewEventShape, type Vat201ReviewEvent } from '../claim/vat201Review.ts';
import { dateCell, dateTimeCell, litresCell, numberOrEmpty, type Row, textCell } from './cellValues.ts';
import type { BuildContext } from './summarySheets.ts';
import { addSheet, FORMATS, writeSection, writeTable, writeTitle } from './sheetLayout.ts';

const L = FORMATS.litres;
const columnsOf = (headers: readonly string[], widths: readonly number[], formats: Record<number, string> = {}) =>
  headers.map((header, i) => ({ header, width: widths[i], format: formats[i] }));

export function writeIssueRegister(workbook: ExcelJS.Workbook, ctx: BuildContext): void {
  const { doc, claimSummary: s } = ctx.workspace;
  const sheet = addSheet(workbook, 'Issue Register');
  const at = writeTitle(sheet, 'Issue Register', 'One row per posted selected-period issue. Current classified allocations come from the shared eligibility review engine.');
  const systemLines = new Map(s.eligibilityReport.lines.map((l) => [l.movementId, l]));
  const reviewLines = new Map(s.eligibilityReview.lines.map((l) => [l.movement.id, l]));
  const tanks = new Map(doc.tanks.map((t) => [t.accountId, t]));
  const assets = new Map(doc.assets.map((a) => [a.accountId, a]));
  const activities = new Map(doc.activities.map((a) => [a.code, a]));
  const rows = new Map(doc.captureRows.map((r) => [r.id, r]));
  const register: Row[] = ctx.workspace.periodIssues.map((m) => {
    const L_ = systemLines.get(m.id);
    const R = reviewLines.get(m.id);
    const V = R ? R.currentReview ?? R.latestReview : null;
    const C = m.sheetRowId ? rows.get(m.sheetRowId) : undefined;
    const asset = assets.get(m.destinationAccountId);
    const activityCode = textCell(m.activityCode) || textCell(C?.activityCode);
    return [
      dateCell(m.date), litresCell(m.litresMl), tanks.get(m.sourceAccountId)?.name ?? '', textCell(asset?.code), textCell(asset?.name), textCell(asset?.assetType),
      activityCode, textCell(activities.get(activityCode)?.name), textCell(C?.locationCode), textCell(m.operatorCode) || textCell(C?.operatorCode),
      numberOrEmpty(m.meterReading) ?? numberOrEmpty(C?.meterReading), textCell(m.sheetId), L_ ? textCell(L_.bucket) : 'pending_review',
      L_ ? L_.failedTests.join('; ') : '', V ? textCell(V.decision) : '', R ? R.status : 'unreviewed',
      R ? litresCell(R.eligibleMl) : null, R ? litresCell(R.nonEligibleMl) : null, litresCell(R ? R.unresolvedMl : m.litresMl),
      V && typeof V.eligiblePercentage === 'number' ? V.eligiblePercentage / 100 : null, V ? textCell(V.reviewerInitials) : '',
      V ? dateTimeCell(V.reviewedAt) : null, V ? textCell(V.note) : '', V ? textCell(V.batchId) : '', m.id,
    ];
  });
  if (register.length > 0) {
    register.push([null, s.allocatedIssueLitres, 'TOTAL', '', '', '', '', '', '', '', null, '', '', '', '', '',
      s.eligibleIssueLitres, s.nonEligibleIssueLitres, s.unresolvedIssueLitres, null, '', null, `Unresolved: ${s.unresolvedIssueLitres.toFixed(3)} L`, '', '']);
  }
  writeTable(sheet, at, columnsOf(
    ['Date', 'Litres', 'Tank', 'Asset code', 'Asset name', 'Asset type', 'Activity code', 'Activity name', 'Location', 'Operator', 'Meter', 'Sheet',
      'System bucket', 'System reasons', 'Human decision', 'Current / stale / pending', 'Current eligible allocation', 'Current non-eligible allocation',
      'Unresolved', 'Eligible percentage', 'Reviewer', 'Reviewed at', 'Review note', 'Batch ID', 'Movement / source ID'],
    [13, 13, 20, 14, 24, 16, 17, 24, 16, 14, 13, 27, 18, 48, 20, 22, 16, 18, 14, 16, 13, 19, 38, 28, 34],
    { 0: FORMATS.date, 1: L, 10: FORMATS.meter, 16: L, 17: L, 18: L, 19: FORMATS.percent, 21: FORMATS.dateTime },
  ), register);
}

export function writeEligibilityHistory(workbook: ExcelJS.Workbook, ctx: BuildContext): void {
  const { doc, selectedPeriod, claimSummary: s } = ctx.workspace;
  const sheet = addSheet(workbook, 'Eligibility History');
  const at = writeTitle(sheet, 'Eligibility History', 'Append-only item review history for the selected period. Superseded and stale events remain visible.');
  const lines = new Map(s.eligibilityReview.lines.map((l) => [l.movement.id, l]));
  const events = doc.eligibilityReviewEvents.filter((e): e is ItemReviewEvent => isItemReviewEventShape(e) && e.periodId === selectedPeriod?.id);
  const rows: Row[] = events.map((e) => {
    const line = lines.get(e.movementId);
    const state = line?.currentReview?.id === e.id ? 'Current' : line?.latestReview?.id === e.id && line.status === 'stale' ? 'Stale' : 'Superseded';
    return [
      e.periodId, e.movementId, e.id, textCell(e.priorReviewEventId), textCell(e.source), textCell(e.batchId), textCell(e.decision),
      typeof e.eligiblePercentage === 'number' ? e.eligiblePercentage / 100 : null, litresCell(e.eligibleMl), litresCell(e.nonEligibleMl),
      litresCell(e.unresolvedMl), textCell(e.reviewerInitials), dateTimeCell(e.reviewedAt), textCell(e.note), textCell(e.systemBucket),
      (e.systemReasons ?? []).join('; '), state, textCell(e.reviewInputFingerprint).slice(0, 48), textCell(e.reviewInputFingerprint),
    ];
  });
  writeTable(sheet, at, columnsOf(
    ['Period', 'Movement', 'Event', 'Prior event', 'Source', 'Batch ID', 'Decision', 'Percentage', 'Eligible', 'Non-eligible', 'Unresolved', 'Reviewer',
      'Timestamp', 'Reason', 'System bucket', 'Failed checks / reasons', 'Current / stale / superseded', 'Trace', 'Full fingerprint'],
    [30, 32, 32, 32, 12, 28, 21, 14, 14, 16, 14, 13, 19, 40, 18, 52, 25, 50, 90],
    { 7: FORMATS.percent, 8: L, 9: L, 10: L, 12: FORMATS.dateTime },
  ), rows);
}

const historyStatus = (id: string, current: { id: string } | null, latest: { id: string } | null) =>
  current?.id === id ? 'Current' : latest?.id === id ? 'Stale' : 'Superseded';

export function writePeriodSignoffs(workbook: ExcelJS.Workbook, ctx: BuildContext): void {
  const { doc, selectedPeriod, claimSummary: s, vat201Review } = ctx.workspace;
  const sheet = addSheet(workbook, 'Period Sign-offs');
  let at = writeTitle(sheet, 'Period Sign-offs', 'Append-only eligibility sign-off and VAT201 review history for the selected period.');
  const periodId = selectedPeriod?.id;
  const signoffs = doc.eligibilitySignoffEvents.filter((e): e is SignoffEvent => isSignoffEventShape(e) && e.periodId === periodId);
  const { currentSignoff, latestSignoff } = s.eligibilityReview;
  at = writeSection(sheet, at, 'Eligibility sign-off history');
  at = writeTable(sheet, at, columnsOf(
    ['Reviewer', 'Date', 'Note', 'Status', 'Automatic eligible', 'Automatic non-eligible', 'Manual eligible', 'Manual non-eligible', 'Classified eligible',
      'Classified non-eligible', 'Unresolved', 'Known losses', 'Shortage', 'Signed variance', 'Prior event', 'Accepted-risk count', 'Event ID'],
    [14, 19, 42, 16, 17, 19, 17, 19, 17, 19, 14, 14, 14, 16, 32, 18, 34],
    { 1: FORMATS.dateTime, 4: L, 5: L, 6: L, 7: L, 8: L, 9: L, 10: L, 11: L, 12: L, 13: FORMATS.signedLitres },
  ), signoffs.map((e) => {
    const n = e.snapshot;
    const autoE = n.automaticallyEligibleMl ?? 0;
    const autoN = n.automaticallyNonEligibleMl ?? 0;
    return [
      textCell(e.reviewerInitials), dateTimeCell(e.signedOffAt), textCell(e.note), historyStatus(e.id, currentSignoff, latestSignoff),
      litresCell(autoE), litresCell(autoN), litresCell(n.reviewedEligibleMl + n.reviewedMixedEligibleMl),
      litresCell(n.reviewedNonEligibleMl + n.reviewedMixedNonEligibleMl), litresCell(autoE + n.reviewedEligibleMl + n.reviewedMixedEligibleMl),
      litresCell(autoN + n.reviewedNonEligibleMl + n.reviewedMixedNonEligibleMl), litresCell(n.unresolvedMl), litresCell(n.controls?.recordedKnownLossMl),
      litresCell(n.controls?.unexplainedShortageMl), litresCell(n.controls?.signedTankVarianceMl), textCell(e.priorSignoffEventId), null, e.id,
    ];
  }));
  const reviews = doc.vat201ReviewEvents.filter((e): e is Vat201ReviewEvent => isVat201ReviewEventShape(e) && e.periodId === periodId);
  at = writeSection(sheet, at, 'VAT201 review history');
  writeTable(sheet, at, columnsOf(
    ['Reviewer', 'Date', 'Note', 'Status', 'Automatic eligible', 'Automatic non-eligible', 'Manual eligible', 'Manual non-eligible', 'Classified eligible',
      'Classified non-eligible', 'Unresolved', 'Estimated refund', 'Prior event', 'Eligibility sign-off', 'Accepted-risk count', 'Event ID'],
    [14, 19, 42, 16, 17, 19, 17, 19, 17, 19, 14, 18, 32, 32, 18, 34],
    { 1: FORMATS.dateTime, 4: L, 5: L, 6: L, 7: L, 8: L, 9: L, 10: L, 11: FORMATS.rand },
  ), reviews.map((e) => {
    const n = (e.claimSummarySnapshot ?? {}) as unknown as Record<string, unknown>;
    return [
      textCell(e.reviewerInitials), dateTimeCell(e.reviewedAt), textCell(e.note), historyStatus(e.id, vat201Review.currentReview, vat201Review.latestReview),
      numberOrEmpty(n.automaticallyEligibleIssueLitres), numberOrEmpty(n.automaticallyNonEligibleIssueLitres), numberOrEmpty(n.manuallyReviewedEligibleIssueLitres),
      numberOrEmpty(n.manuallyReviewedNonEligibleIssueLitres), numberOrEmpty(n.reviewedEligibleIssueLitres), numberOrEmpty(n.reviewedNonEligibleIssueLitres),
      numberOrEmpty(n.unresolvedIssueLitres), numberOrEmpty(n.estimatedRefundAmount), textCell(e.priorVat201ReviewEventId), textCell(e.eligibilitySignoffEventId),
      (e.auditSnapshot?.issues ?? []).filter((i) => i.status === 'AcceptedRisk').length, e.id,
    ];
  }));
}
