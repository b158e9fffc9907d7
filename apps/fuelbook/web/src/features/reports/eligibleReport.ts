// What the eligible litres report reads from the claim engine: the thirteen totals, the
// labels of a line's status and of a human decision, and the period's evidence extract
// as the two files the page downloads.
import { downloadBytes } from '../../lib/downloadFile.ts';
import type { ClaimSummary } from '../../lib/claim/claimSummary.ts';
import { assetFuelReceived, buildEvidencePack } from '../../lib/claim/evidencePack.ts';
import { issuesInPeriod } from '../../lib/claim/periodLists.ts';
import type { ClaimPeriod, DieselDocument } from '../../lib/model/document.ts';

export const SUMMARY_CARDS: { label: string; figure: keyof ClaimSummary; explanation: string }[] = [
  { label: 'Automatically classified eligible', figure: 'automaticallyEligibleIssueLitres', explanation: 'Current deterministic 100% classifications included in period sign-off.' },
  { label: 'Automatically classified non-eligible', figure: 'automaticallyNonEligibleIssueLitres', explanation: 'Current deterministic 0% classifications included in period sign-off.' },
  { label: 'Current eligible allocation', figure: 'eligibleIssueLitres', explanation: 'Automatic and manually reviewed eligible portions.' },
  { label: 'Reviewed non-eligible', figure: 'reviewedNonEligibleIssueLitres', explanation: 'Current direct non-eligible and exclude decisions.' },
  { label: 'Mixed eligible portion', figure: 'reviewedMixedEligibleLitres', explanation: 'Current explicit mixed-use allocations.' },
  { label: 'Mixed non-eligible portion', figure: 'reviewedMixedNonEligibleLitres', explanation: 'The balance of current mixed-use allocations.' },
  { label: 'Unreviewed', figure: 'unreviewedIssueLitres', explanation: 'Needs accountant attention before period sign-off.' },
  { label: 'Stale reviews', figure: 'staleReviewIssueLitres', explanation: 'Excluded because a material input changed.' },
  { label: 'Total unresolved', figure: 'unresolvedIssueLitres', explanation: 'Unreviewed, stale, and current pending-information litres.' },
  { label: 'Recorded known losses', figure: 'recordedKnownLossLitres', explanation: 'Separate non-eligible tank control.' },
  { label: 'Unexplained shortage excluded', figure: 'unexplainedShortageLitres', explanation: 'Separate control; never an eligibility decision.' },
  { label: 'Tank surplus control', figure: 'tankSurplusLitres', explanation: 'Does not offset shortage or create eligible litres.' },
  { label: 'Controlled-tank outflow', figure: 'totalControlledTankOutflowLitres', explanation: 'Controlled issues plus known losses and shortage.' },
];

export const LINE_STATUS_LABELS: Record<string, string> = {
  unreviewed: 'Needs accountant attention',
  automatic_eligible: 'Automatically classified 100%',
  automatic_non_eligible: 'Automatically classified 0%',
  current_final: 'Current',
  current_pending: 'Pending information',
  stale: 'Stale',
};

export const HUMAN_DECISION_LABELS: Record<string, string> = {
  confirm_eligible: 'Eligible confirmed',
  confirm_non_eligible: 'Non-eligible confirmed',
  mixed_apportionment: 'Mixed apportionment',
  exclude: 'Excluded',
  keep_pending: 'Pending information',
};

export interface DownloadFile {
  name: string;
  type: string;
  text: string;
}

/** The period's evidence extract: "diesel-evidence-{label}.md" then the same name in ".json". */
export function evidenceExtractFiles(doc: DieselDocument, period: ClaimPeriod, summary: ClaimSummary, generatedAt: string): DownloadFile[] {
  const issues = issuesInPeriod(doc.movements, period.startDate, period.endDate);
  const pack = buildEvidencePack({
    clientName: doc.business.name || 'Client',
    periodStart: period.startDate,
    periodEnd: period.endDate,
    generatedAt,
    eligibility: summary.eligibilityReport,
    claimSummary: summary,
    assetFuel: assetFuelReceived(issues, doc.assets),
    periods: doc.periods,
    sheets: doc.sheets,
    exceptions: doc.exceptions,
    evidence: doc.evidence,
    movements: doc.movements,
    tankWeeks: doc.tankWeeks,
  });
  const stem = `diesel-evidence-${period.label || 'period'}`;
  return [
    { name: `${stem}.md`, type: 'text/markdown', text: pack.markdown },
    { name: `${stem}.json`, type: 'application/json', text: pack.json },
  ];
}

/** Hands the text to the web view as a download. */
export function offerDownload(file: DownloadFile): void {
  downloadBytes(file.text, file.name, file.type);
}
