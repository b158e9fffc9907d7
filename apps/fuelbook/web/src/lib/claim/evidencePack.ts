// The evidence pack the eligible-litres report downloads: a manifest, a Markdown summary
// of the period's claim and reconciliation with a drill-down per issue, and a JSON
// extract of the period's support records.
import type { ClaimPeriod, EvidenceRecord, ExceptionRecord, LitreMovement, Machine, TankWeek, WeeklySheet } from '../model/document.ts';
import type { ClaimSummary } from './claimSummary.ts';
import type { EligibilityReport } from './eligibility.ts';
import { classifySupportRecords, flattenSupportRecord } from './exportScopes.ts';

export interface AssetFuelReceived {
  assetId: string;
  assetCode: string;
  litresMl: number;
  fillCount: number;
  meterMovement: number | null;
  impliedRate: number | null;
}

/** Litres received per asset from posted tank issues; meter readings by movement id. */
export function assetFuelReceived(
  issues: readonly LitreMovement[], assets: readonly Machine[], meterReadings: Readonly<Record<string, number>> = {},
): AssetFuelReceived[] {
  const byAccount = new Map(assets.map((a) => [a.accountId, a]));
  const rows = new Map<string, AssetFuelReceived & { readings: { date: string; reading: number }[] }>();
  for (const m of issues) {
    if (m.status !== 'posted' || m.type !== 'tank_issue') continue;
    const asset = byAccount.get(m.destinationAccountId);
    if (!asset) continue;
    let row = rows.get(asset.id);
    if (!row) {
      row = { assetId: asset.id, assetCode: asset.code, litresMl: 0, fillCount: 0, meterMovement: null, impliedRate: null, readings: [] };
      rows.set(asset.id, row);
    }
    row.litresMl += m.litresMl;
    row.fillCount += 1;
    const reading = meterReadings[m.id];
    if (typeof reading === 'number' && Number.isFinite(reading)) row.readings.push({ date: m.date, reading });
  }
  return [...rows.values()].map(({ readings, ...row }) => {
    const ordered = readings.slice().sort((a, b) => (a.date < b.date ? -1 : a.date > b.date ? 1 : 0));
    const meterMovement = ordered.length >= 2 ? ordered[ordered.length - 1].reading - ordered[0].reading : null;
    return { ...row, meterMovement, impliedRate: meterMovement !== null && meterMovement > 0 ? row.litresMl / 1000 / meterMovement : null };
  });
}

export interface EvidencePackInput {
  clientName: string;
  periodStart: string;
  periodEnd: string;
  generatedAt: string;
  eligibility: EligibilityReport;
  claimSummary: ClaimSummary;
  assetFuel: AssetFuelReceived[];
  periods: readonly ClaimPeriod[];
  sheets: readonly WeeklySheet[];
  exceptions: readonly ExceptionRecord[];
  evidence: readonly EvidenceRecord[];
  movements: readonly LitreMovement[];
  tankWeeks: readonly TankWeek[];
}

export interface EvidencePack {
  manifest: Record<string, unknown>;
  markdown: string;
  json: string;
}

const SUMMARY_KEYS = [
  'allocatedIssueLitres', 'controlledTankIssueLitres', 'provisionalSystemEligibleIssueLitres', 'automaticallyEligibleIssueLitres',
  'automaticallyNonEligibleIssueLitres', 'reviewedEligibleIssueLitres', 'reviewedNonEligibleIssueLitres', 'reviewedMixedEligibleLitres',
  'reviewedMixedNonEligibleLitres', 'unreviewedIssueLitres', 'staleReviewIssueLitres', 'unresolvedIssueLitres', 'currentPeriodEligibilitySignedOff',
  'eligibilitySignoffStale', 'eligibleIssueLitres', 'nonEligibleIssueLitres', 'pendingReviewIssueLitres', 'mixedIssueLitres', 'recordedKnownLossLitres',
  'unexplainedShortageLitres', 'tankSurplusLitres', 'signedTankVarianceLitres', 'totalControlledTankOutflowLitres', 'nonEligibleLitres',
] as const;

const TABLE: [string, keyof ClaimSummary][] = [
  ['Allocated issue litres', 'allocatedIssueLitres'], ['Controlled-tank issue litres', 'controlledTankIssueLitres'],
  ['Provisional system-eligible issue litres', 'provisionalSystemEligibleIssueLitres'], ['Automatically classified 100% eligible', 'automaticallyEligibleIssueLitres'],
  ['Automatically classified 0% eligible', 'automaticallyNonEligibleIssueLitres'], ['Manually reviewed direct eligible', 'reviewedEligibleIssueLitres'],
  ['Manually reviewed direct non-eligible', 'reviewedNonEligibleIssueLitres'], ['Manually apportioned mixed eligible portion', 'reviewedMixedEligibleLitres'],
  ['Manually apportioned mixed non-eligible portion', 'reviewedMixedNonEligibleLitres'], ['Classified eligible issue litres used for claim', 'eligibleIssueLitres'],
  ['Unreviewed issue litres', 'unreviewedIssueLitres'], ['Stale-review issue litres', 'staleReviewIssueLitres'],
  ['Total unresolved issue litres', 'unresolvedIssueLitres'], ['Eligibility sign-off current', 'currentPeriodEligibilitySignedOff'],
  ['Eligibility sign-off stale', 'eligibilitySignoffStale'], ['Recorded known losses', 'recordedKnownLossLitres'],
  ['Unexplained shortage excluded from claim', 'unexplainedShortageLitres'], ['Tank surplus control', 'tankSurplusLitres'],
  ['Signed raw tank variance', 'signedTankVarianceLitres'], ['Total controlled-tank outflow represented', 'totalControlledTankOutflowLitres'],
  ['Total non-eligible litres', 'nonEligibleLitres'],
];

export function buildEvidencePack(input: EvidencePackInput): EvidencePack {
  const { claimSummary: s, eligibility } = input;
  const support = classifySupportRecords(input.periodStart, input.periodEnd, input.periods, input.sheets, input.exceptions, input.evidence, input.movements, input.tankWeeks);
  const count = (list: { exportScope: string }[], scope: string) => list.filter((r) => r.exportScope === scope).length;
  const summary: Record<string, unknown> = {};
  for (const key of SUMMARY_KEYS) summary[key] = s[key];
  const manifest = {
    generatedAt: input.generatedAt,
    clientName: input.clientName,
    periodStart: input.periodStart,
    periodEnd: input.periodEnd,
    files: [
      { path: 'manifest.json', description: 'Pack manifest' },
      { path: 'eligibility-report.md', description: 'Fully eligible litres report' },
      { path: 'asset-fuel-received.json', description: 'Fuel received by asset' },
      { path: 'movements.json', description: 'Litre ledger extract' },
      { path: 'exceptions.json', description: 'Selected-period exceptions plus explicitly labelled document-wide/unresolved records' },
      { path: 'sheets.json', description: 'Weekly sheets overlapping the selected period plus explicitly labelled unscoped records' },
      { path: 'evidence-index.json', description: 'Selected-period attachments plus explicitly labelled document-wide/unscoped evidence' },
    ],
    supportScope: {
      selectedPeriodSheets: count(support.sheets, 'selected_period'),
      documentWideUnscopedSheets: count(support.sheets, 'document_wide_unscoped'),
      selectedPeriodExceptions: count(support.exceptions, 'selected_period'),
      documentWideUnscopedExceptions: count(support.exceptions, 'document_wide_unscoped'),
      selectedPeriodEvidence: count(support.evidence, 'selected_period'),
      documentWideUnscopedEvidence: count(support.evidence, 'document_wide_unscoped'),
    },
    eligibilitySummary: {
      fullyEligibleLitres: eligibility.fullyEligibleMl / 1000,
      pendingReviewLitres: eligibility.pendingReviewMl / 1000,
      mixedLitres: eligibility.mixedMl / 1000,
      nonEligibleLitres: eligibility.nonEligibleMl / 1000,
      unexplainedLitres: eligibility.unexplainedMl / 1000,
    },
    claimSummary: summary,
  };

  const cell = (key: keyof ClaimSummary): string => {
    const value = s[key];
    if (typeof value === 'boolean') return value ? 'Yes' : 'No';
    if (key === 'signedTankVarianceLitres' && typeof value === 'number' && value > 0) return `+${value}`;
    return String(value);
  };
  const lines = [
    '# Tolvar Diesel evidence pack', '', `Client: ${input.clientName}`, `Period: ${input.periodStart} to ${input.periodEnd}`, `Generated: ${input.generatedAt}`, '',
    'Scope: known records from other claim periods are excluded. Unlinked, orphaned, or invalidly dated records are retained in the JSON as "Document-wide / unscoped".', '',
    '## Period claim and reconciliation summary', '', '| Bucket | Litres |', '| --- | ---: |',
    ...TABLE.map(([label, key]) => `| ${label} | ${cell(key)} |`),
    '', 'This pack supports a diesel refund claim. It does not guarantee SARS acceptance.',
    'Resolving a tank-variance workflow exception does not change the shortage amount or make it eligible.', '', '## Drill-down', '',
  ];
  for (const l of s.eligibilityReview.lines) {
    const r = l.currentReview ?? l.latestReview;
    let line = `- ${l.movement.id}: ${l.movement.litresMl / 1000} L → system ${l.systemResult.bucket}; review ${r ? r.decision : 'unreviewed'}; ` +
      `${l.eligibleMl / 1000} L eligible + ${l.nonEligibleMl / 1000} L non-eligible + ${l.unresolvedMl / 1000} L unresolved; status ${l.status}`;
    if (r) line += `; ${r.reviewerInitials} at ${r.reviewedAt}`;
    if (r && r.note) line += `; ${r.note}`;
    lines.push(line);
  }
  const json = JSON.stringify({
    manifest,
    eligibility,
    eligibilityReview: s.eligibilityReview,
    assetFuel: input.assetFuel,
    sheets: support.sheets.map(flattenSupportRecord),
    exceptions: support.exceptions.map(flattenSupportRecord),
    evidence: support.evidence.map(flattenSupportRecord),
    movements: input.movements.filter((m) => m.status !== 'draft' && m.date >= input.periodStart && m.date <= input.periodEnd),
  }, null, 2);
  return { manifest, markdown: lines.join('\n'), json };
}
