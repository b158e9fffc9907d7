// The evidence workbook's first three sheets: the Cover, the Claim Summary with its
// exact reconciliation controls and export gate, and the VAT201 support snapshot.
import type ExcelJS from 'exceljs';
import { claimExportBlockers, type ClaimWorkspace } from '../claim/claimWorkspace.ts';
import type { Vat201ReviewEvent } from '../claim/vat201Review.ts';
import { reconciliationControls } from '../claim/reconciliationControls.ts';
import { dateTimeCell, numberOrEmpty, textCell } from './cellValues.ts';
import { addSheet, COLOURS, type Field, FORMATS, solidFill, writeFields, writeSection, writeTable, writeTitle } from './sheetLayout.ts';
import { WORKBOOK_VERSION, type WorkbookMode, workbookPeriodLabel } from './workbookName.ts';

export const DOCUMENT_WORKBOOK_SHEET_NAMES = [
  'Cover', 'Claim Summary', 'VAT201 Support', 'Purchases', 'Tank Reconciliation', 'Tank Movements', 'Weekly Sheets',
  'Issue Register', 'Eligibility History', 'Period Sign-offs', 'Exceptions & Risks', 'Evidence Index', 'Registers',
] as const;

const SHEET_PURPOSES = [
  'Reviewed claim figures and exact litre/control reconciliations.',
  'Period-specific reviewed snapshot, readiness checks, accepted risks and blockers.',
  'Period purchase register, values, destinations and evidence links.',
  'Accepted tank-week physical controls and signed variance treatment.',
  'Chronological posted/void/reversal register with running tank balance.',
  'Printed and internal weekly-sheet lifecycle, import and acknowledgement register.',
  'One row per posted period issue with system and human eligibility allocations.',
  'Append-only item review event history and fingerprints.',
  'Eligibility and VAT201 review history with snapshots and supersession.',
  'Period/unscoped exceptions, audit blockers and accepted-risk controls.',
  'Local evidence paths, hashes, links, duplicates and provenance.',
  'Period-relevant tanks, assets, activities, operators and locations.',
];

const DRAFT_TITLE = 'DRAFT — NOT REVIEWED FOR SUBMISSION';

export interface BuildContext {
  workspace: ClaimWorkspace;
  mode: WorkbookMode;
  generatedAt: Date;
  blockers: string[];
}

export function buildContext(workspace: ClaimWorkspace, mode: WorkbookMode, generatedAt: Date): BuildContext {
  return { workspace, mode, generatedAt, blockers: claimExportBlockers(workspace) };
}

const vat201ReviewShown = (w: ClaimWorkspace): Vat201ReviewEvent | null => w.vat201Review.currentReview ?? w.vat201Review.latestReview;

function reviewLine(current: boolean, initials: string, at: string): string {
  return `${current ? 'Current' : 'Stale'} — ${initials} — ${at}`;
}

export function writeCover(workbook: ExcelJS.Workbook, ctx: BuildContext): void {
  const { workspace: w, mode } = ctx;
  const sheet = addSheet(workbook, 'Cover', true);
  let at = writeTitle(sheet, mode === 'draft' ? DRAFT_TITLE : 'Tolvar Diesel Accountant Evidence Workbook',
    'Local-only working paper. No data is uploaded or submitted to SARS. Evidence paths refer to this computer and may not work elsewhere.');
  const s = w.claimSummary;
  const signoff = s.eligibilityReview.currentSignoff ?? s.eligibilityReview.latestSignoff;
  const review = vat201ReviewShown(w);
  const fields: Field[] = [
    { label: 'Business name', value: textCell(w.doc.business?.name) },
    { label: 'VAT number', value: textCell(w.doc.business?.vatNumber) },
    { label: 'Sector', value: textCell(w.doc.business?.sector) },
    { label: 'Selected period', value: workbookPeriodLabel(w) },
    { label: 'Period dates', value: `${s.periodStart} to ${s.periodEnd}` },
    { label: 'Generated timestamp', value: ctx.generatedAt, format: FORMATS.dateTime },
    { label: 'Workbook scope', value: 'Selected claim period; local evidence references only' },
    { label: 'Document schema / workbook version', value: `${w.doc.schemaVersion} / ${WORKBOOK_VERSION}` },
    { label: 'Period status', value: w.selectedPeriod?.status ?? 'No period selected' },
    { label: 'Eligibility sign-off', value: signoff ? reviewLine(s.currentPeriodEligibilitySignedOff, signoff.reviewerInitials, signoff.signedOffAt) : 'Missing' },
    { label: 'VAT201 support review', value: review ? reviewLine(Boolean(w.vat201Review.currentReview), review.reviewerInitials, review.reviewedAt) : 'Missing' },
    { label: 'Refund rate and source', value: `R ${s.refundRate.toFixed(4)} per litre — effective shared rate engine / user-maintained rule` },
    { label: 'Claim readiness', value: s.claimReadinessStatus },
    { label: 'Export classification', value: mode === 'draft' ? 'DRAFT — NOT FINAL' : 'FINAL REVIEWED WORKING PAPER' },
  ];
  at = writeFields(sheet, at, fields);
  if (ctx.blockers.length > 0) {
    at = writeSection(sheet, at, 'Prominent blockers and warnings');
    for (const blocker of ctx.blockers) {
      const row = sheet.getRow(at);
      row.getCell(1).value = 'BLOCKER';
      row.getCell(1).style = { font: { bold: true, color: { argb: COLOURS.blockerText } }, fill: solidFill(COLOURS.blocker) };
      row.getCell(2).value = blocker;
      row.getCell(2).style = { fill: solidFill(COLOURS.blocker), alignment: { wrapText: true } };
      at += 1;
    }
    at += 1;
  }
  if (w.supportRecords.evidence.some((e) => typeof e.record.localPath === 'string' && e.record.localPath !== '')) {
    const row = sheet.getRow(at);
    row.getCell(1).value = 'LOCAL PATH WARNING';
    row.getCell(1).style = { font: { bold: true }, fill: solidFill(COLOURS.warning) };
    row.getCell(2).value = 'The Evidence Index contains local managed paths. Copying this workbook does not copy the evidence files.';
    row.getCell(2).style = { fill: solidFill(COLOURS.warning) };
    at += 2;
  }
  at = writeSection(sheet, at, 'Workbook contents');
  writeTable(sheet, at, [{ header: 'Sheet', width: 24 }, { header: 'Purpose', width: 90 }],
    DOCUMENT_WORKBOOK_SHEET_NAMES.slice(1).map((name, i) => [name, SHEET_PURPOSES[i]]));
}

export function writeClaimSummary(workbook: ExcelJS.Workbook, ctx: BuildContext): void {
  const { workspace: w, mode } = ctx;
  const s = w.claimSummary;
  const sheet = addSheet(workbook, 'Claim Summary');
  let at = writeTitle(sheet, 'Claim Summary', 'Headline values come from the shared reviewed claim summary. Draft blockers are repeated below.');
  const L = FORMATS.litres;
  const fields: Field[] = [
    { label: 'Purchased litres', value: s.totalPurchasedLitres, format: L },
    { label: 'Allocated issues', value: s.allocatedIssueLitres, format: L },
    { label: 'Controlled-tank issues', value: s.controlledTankIssueLitres, format: L },
    { label: 'Provisional / system eligible issues', value: s.provisionalSystemEligibleIssueLitres, format: L },
    { label: 'Automatically classified 100% eligible', value: s.automaticallyEligibleIssueLitres, format: L },
    { label: 'Automatically classified 0% eligible', value: s.automaticallyNonEligibleIssueLitres, format: L },
    { label: 'Manually reviewed direct eligible', value: s.reviewedEligibleIssueLitres, format: L },
    { label: 'Manually reviewed direct non-eligible', value: s.reviewedNonEligibleIssueLitres, format: L },
    { label: 'Mixed eligible portion', value: s.reviewedMixedEligibleLitres, format: L },
    { label: 'Mixed non-eligible portion', value: s.reviewedMixedNonEligibleLitres, format: L },
    { label: 'Classified eligible issues', value: s.eligibleIssueLitres, format: L },
    { label: 'Classified non-eligible issues', value: s.nonEligibleIssueLitres, format: L },
    { label: 'Unreviewed litres', value: s.unreviewedIssueLitres, format: L },
    { label: 'Stale-review litres', value: s.staleReviewIssueLitres, format: L },
    { label: 'Unresolved / pending litres', value: s.unresolvedIssueLitres, format: L },
    { label: 'Known losses', value: s.recordedKnownLossLitres, format: L },
    { label: 'Unexplained shortage (positive excluded control)', value: s.unexplainedShortageLitres, format: L },
    { label: 'Signed raw variance (physical minus expected)', value: s.signedTankVarianceLitres, format: FORMATS.signedLitres },
    { label: 'Surplus control', value: s.tankSurplusLitres, format: L },
    { label: 'Controlled-tank outflow', value: s.totalControlledTankOutflowLitres, format: L },
    { label: 'Total non-eligible', value: s.nonEligibleLitres, format: L },
    { label: 'Refund rate', value: s.refundRate, format: FORMATS.rand },
    { label: 'Estimated refund', value: s.estimatedRefundAmount, format: FORMATS.rand },
    { label: 'Claim readiness', value: s.claimReadinessStatus },
    { label: 'Workbook state', value: mode === 'draft' ? DRAFT_TITLE : 'Final reviewed working paper' },
  ];
  at = writeFields(sheet, at, fields);
  const unreviewed = sheet.getCell('B17');
  unreviewed.style = { ...unreviewed.style, fill: solidFill(COLOURS.warning) };

  at = writeSection(sheet, at, 'Exact reconciliation controls');
  const controls = reconciliationControls(w.claimSummary).map((c) => ({
    ...c, passed: c.result === 'PASS', format: c.unit === 'rand' ? FORMATS.rand : FORMATS.litres,
  }));
  const controlsAt = at;
  at = writeTable(sheet, at, [
    { header: 'Control', width: 46 }, { header: 'Calculated side', width: 18 }, { header: 'Shared figure', width: 18 },
    { header: 'Difference', width: 14 }, { header: 'Result', width: 12 },
  ], controls.map((c) => [c.label, c.calculated, c.shared, c.difference, c.passed ? 'PASS' : 'FAIL']));
  controls.forEach((c, i) => {
    const row = sheet.getRow(controlsAt + 1 + i);
    for (const col of [2, 3, 4]) row.getCell(col).style = { ...row.getCell(col).style, numFmt: c.format };
    const result = row.getCell(5);
    result.style = { ...result.style, fill: solidFill(c.passed ? COLOURS.pass : COLOURS.blocker) };
  });
  at += 1; // two empty rows before the gate
  at = writeSection(sheet, at, mode === 'draft' ? 'Draft blockers' : 'Final export gate');
  writeTable(sheet, at, [{ header: 'Status', width: 16 }, { header: 'Detail', width: 100 }],
    ctx.blockers.length > 0 ? ctx.blockers.map((b) => ['BLOCKER', b]) : [['PASS', 'Current final export gate satisfied.']]);
}

export function writeVat201Support(workbook: ExcelJS.Workbook, ctx: BuildContext): void {
  const { workspace: w, mode } = ctx;
  const review = w.vat201Review;
  const R = vat201ReviewShown(w);
  const S = (R?.claimSummarySnapshot ?? null) as Record<string, unknown> | null;
  const sheet = addSheet(workbook, 'VAT201 Support');
  let at = writeTitle(sheet, 'VAT201 Support', review.currentReview && mode === 'final'
    ? 'Current period-specific reviewed support snapshot. No SARS field numbers are inferred.'
    : 'DRAFT / NOT FINAL — a current VAT201 support review is absent or stale.');
  const L = FORMATS.litres;
  const snap = (key: string) => (S ? numberOrEmpty(S[key]) : null);
  const fields: Field[] = [
    { label: 'Review status', value: review.status },
    { label: 'Current review', value: review.currentReview ? 'Yes' : 'No — draft/not final' },
    { label: 'Reviewer', value: R ? textCell(R.reviewerInitials) : '' },
    { label: 'Reviewed at', value: R ? dateTimeCell(R.reviewedAt) : '', format: FORMATS.date },
    { label: 'Review note', value: R ? textCell(R.note) : '' },
    { label: 'Review event ID', value: R ? textCell(R.id) : '' },
    { label: 'Eligibility sign-off event ID', value: R ? textCell(R.eligibilitySignoffEventId) : '' },
    { label: 'Review fingerprint', value: R ? textCell(R.vat201Fingerprint) : '' },
    { label: 'Refund rate in reviewed snapshot', value: R ? numberOrEmpty(R.refundRate) : '', format: FORMATS.rand },
    { label: 'Purchased litres in reviewed snapshot', value: snap('totalPurchasedLitres'), format: L },
    { label: 'Allocated issue litres in reviewed snapshot', value: snap('allocatedIssueLitres'), format: L },
    { label: 'Automatically eligible litres in reviewed snapshot', value: snap('automaticallyEligibleIssueLitres'), format: L },
    { label: 'Automatically non-eligible litres in reviewed snapshot', value: snap('automaticallyNonEligibleIssueLitres'), format: L },
    { label: 'Manually eligible litres in reviewed snapshot', value: snap('manuallyReviewedEligibleIssueLitres'), format: L },
    { label: 'Manually non-eligible litres in reviewed snapshot', value: snap('manuallyReviewedNonEligibleIssueLitres'), format: L },
    { label: 'Classified eligible litres in reviewed snapshot', value: snap('reviewedEligibleIssueLitres'), format: L },
    { label: 'Classified non-eligible litres in reviewed snapshot', value: snap('reviewedNonEligibleIssueLitres'), format: L },
    { label: 'Unresolved litres in reviewed snapshot', value: snap('unresolvedIssueLitres'), format: L },
    { label: 'Known losses in reviewed snapshot', value: snap('recordedKnownLossLitres'), format: L },
    { label: 'Shortage in reviewed snapshot', value: snap('unexplainedShortageLitres'), format: L },
    { label: 'Surplus in reviewed snapshot', value: snap('tankSurplusLitres'), format: L },
    { label: 'Signed variance in reviewed snapshot', value: snap('signedTankVarianceLitres'), format: FORMATS.signedLitres },
    { label: 'Estimated refund in reviewed snapshot', value: snap('estimatedRefundAmount'), format: FORMATS.rand },
  ];
  at = writeFields(sheet, at, fields);
  const checks = (R?.readinessSnapshot?.checks ?? review.readinessSnapshot.checks) ?? [];
  at = writeSection(sheet, at, 'Readiness checks captured by the review');
  at = writeTable(sheet, at, [{ header: 'Check ID', width: 28 }, { header: 'Passed', width: 12 }, { header: 'Failure severity', width: 18 }, { header: 'Detail', width: 90 }],
    checks.map((c) => [c.id, c.passed ? 'PASS' : 'FAIL', c.failureSeverity, c.detail]));
  at = writeSection(sheet, at, 'Accepted risks');
  at = writeTable(sheet, at, [{ header: 'Audit issue ID', width: 34 }, { header: 'Severity', width: 14 }, { header: 'Title', width: 42 }, { header: 'Reviewer note', width: 75 }],
    review.acceptedRisks.map((r) => [r.issueId, r.severity, r.title, r.reviewerNote]));
  at = writeSection(sheet, at, 'Unresolved blockers');
  writeTable(sheet, at, [{ header: 'Blocker ID', width: 30 }, { header: 'Non-bypassable', width: 18 }, { header: 'Detail', width: 100 }],
    review.blockers.map((b) => [b.id, b.nonBypassable ? 'Yes' : 'No', b.message]));
}
