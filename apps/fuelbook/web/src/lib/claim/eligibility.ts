// The system assessment of each diesel issue before anyone reviews it: one of four
// buckets, the tests it failed and which of those are blocking facts that must be
// fixed in the records before its litres can be claimed.
import type { Activity, ActivityEligibility, LitreMovement, Machine } from '../model/document.ts';
import { activityClassification } from '../model/setup.ts';
import { compareCodeUnits } from './canonicalJson.ts';
import { type ClaimDocument, indexDocument } from './documentIndex.ts';
import { hasOpenIssueException, isSheetSignedAndImported, issueTankWeek } from './issueFacts.ts';
import { assessIssueMeter } from './meterEvidence.ts';
import { issuesInPeriod } from './periodLists.ts';
import { isPurchaseTrailComplete } from './purchaseTrail.ts';

export type EligibilityBucket = 'fully_eligible' | 'mixed' | 'non_eligible' | 'pending_review';

export interface IssueEligibilityFacts {
  movement: LitreMovement;
  asset?: Machine | null;
  activity?: Activity | null;
  sheetSignedAndImported: boolean;
  meterPresentAndNonDecreasing: boolean;
  purchaseTrailComplete: boolean;
  openExceptionAttached: boolean;
  activityDefaultEligibility?: ActivityEligibility;
  activityEligibleUnderRules?: boolean;
}

export interface EligibilityLine {
  movementId: string;
  litresMl: number;
  bucket: EligibilityBucket | string;
  failedTests: string[];
  blockingFacts?: string[];
}

export interface EligibilityReport {
  periodStart: string;
  periodEnd: string;
  fullyEligibleMl: number;
  pendingReviewMl: number;
  mixedMl: number;
  nonEligibleMl: number;
  unexplainedMl: number;
  excludedMl: number;
  lines: EligibilityLine[];
}

export const MIXED_USE_TEXT =
  'The asset is configured as mixed use. The qualifying activity does not by itself determine the percentage.';
export const ASSET_NON_ELIGIBLE = 'Asset default usage is non-eligible';
export const ACTIVITY_NON_ELIGIBLE = 'Activity is not eligible under the rules';

export function classifyIssueEligibility(facts: IssueEligibilityFacts): EligibilityLine {
  const { movement, asset, activity } = facts;
  const blocking: string[] = [];
  const nonEligible: string[] = [];
  if (!Number.isSafeInteger(movement.litresMl) || movement.litresMl <= 0) blocking.push('Litres missing or invalid');
  if (movement.status !== 'posted' || (movement.type !== 'tank_issue' && movement.type !== 'garage_fill')) {
    blocking.push('Movement is not a valid posted issue');
  }
  if (asset) {
    if (asset.defaultUsage === 'non_eligible') nonEligible.push(ASSET_NON_ELIGIBLE);
    else if (asset.defaultUsage === 'pending_review') blocking.push('Asset default usage is pending review');
    if (!asset.active) blocking.push('Asset inactive');
  } else {
    blocking.push('Asset unknown');
  }
  let eligibility: ActivityEligibility;
  if (facts.activityDefaultEligibility) eligibility = facts.activityDefaultEligibility;
  else if (activity) eligibility = activityClassification(activity);
  else eligibility = facts.activityEligibleUnderRules === true ? 'qualifying' : facts.activityEligibleUnderRules === false ? 'non_qualifying' : 'review';
  if (!facts.sheetSignedAndImported) blocking.push('Sheet not signed/imported');
  if (activity && activity.active) {
    if (eligibility === 'non_qualifying') nonEligible.push(ACTIVITY_NON_ELIGIBLE);
    else if (eligibility === 'review') blocking.push('Activity default eligibility requires review');
  } else if (activity) {
    blocking.push('Activity inactive');
  } else {
    blocking.push('Activity unknown');
  }
  if (!facts.meterPresentAndNonDecreasing) blocking.push('Meter evidence is invalid, decreasing or ambiguous');
  if (!facts.purchaseTrailComplete) blocking.push('Purchase trail incomplete');
  if (facts.openExceptionAttached) blocking.push('Open exception attached');

  const line = (bucket: EligibilityBucket, failedTests: string[], blockingFacts: string[]): EligibilityLine => ({
    movementId: movement.id, litresMl: movement.litresMl, bucket, failedTests, blockingFacts,
  });
  if (asset && nonEligible.length > 0) return line('non_eligible', [...nonEligible, ...blocking], blocking);
  if (asset?.defaultUsage === 'mixed' && blocking.length === 0) return line('mixed', [MIXED_USE_TEXT], []);
  if (blocking.length === 0) return line('fully_eligible', [], []);
  return line('pending_review', [...nonEligible, ...blocking], blocking);
}

const NON_BLOCKING: Record<string, string[]> = {
  non_eligible: [ASSET_NON_ELIGIBLE, ACTIVITY_NON_ELIGIBLE],
  mixed: ['Mixed-use asset requires explicit apportionment', MIXED_USE_TEXT],
};

/** The line's blocking facts, once each, in code-unit order. */
export function blockingFactsOf(line: Pick<EligibilityLine, 'bucket' | 'failedTests' | 'blockingFacts'>): string[] {
  let facts: readonly string[];
  if (Array.isArray(line.blockingFacts)) facts = line.blockingFacts;
  else {
    const skip = NON_BLOCKING[line.bucket] ?? [];
    facts = (Array.isArray(line.failedTests) ? line.failedTests : []).filter((t) => !skip.includes(t));
  }
  return [...new Set(facts)].sort(compareCodeUnits);
}

export function summarizeEligibility(periodStart: string, periodEnd: string, lines: EligibilityLine[]): EligibilityReport {
  const report: EligibilityReport = {
    periodStart, periodEnd, fullyEligibleMl: 0, pendingReviewMl: 0, mixedMl: 0, nonEligibleMl: 0, unexplainedMl: 0, excludedMl: 0, lines,
  };
  for (const l of lines) {
    if (l.bucket === 'fully_eligible') report.fullyEligibleMl += l.litresMl;
    else if (l.bucket === 'pending_review') report.pendingReviewMl += l.litresMl;
    else if (l.bucket === 'mixed') report.mixedMl += l.litresMl;
    else if (l.bucket === 'non_eligible') report.nonEligibleMl += l.litresMl;
    else if (l.bucket === 'unexplained') report.unexplainedMl += l.litresMl;
    else if (l.bucket === 'excluded') report.excludedMl += l.litresMl;
  }
  return report;
}

/** The activity the issue names: by id, else by its trimmed, upper-cased code. */
export function issueActivity(doc: ClaimDocument, movement: LitreMovement): Activity | undefined {
  const index = indexDocument(doc);
  if (!index.hasActivities) return undefined;
  const byId = movement.activityId ? index.activityById.get(movement.activityId) : undefined;
  if (byId) return byId;
  const code = typeof movement.activityCode === 'string' ? movement.activityCode.trim().toUpperCase() : '';
  return code ? index.activityByCode.get(code) : undefined;
}

export function issueAsset(doc: ClaimDocument, movement: LitreMovement): Machine | undefined {
  return indexDocument(doc).assetByAccountId.get(movement.destinationAccountId);
}

/** The facts of one issue gathered from the document. */
export function issueEligibilityFacts(doc: ClaimDocument, movement: LitreMovement): IssueEligibilityFacts {
  return {
    movement,
    asset: issueAsset(doc, movement) ?? null,
    activity: issueActivity(doc, movement) ?? null,
    sheetSignedAndImported: movement.type === 'garage_fill' || (Boolean(movement.sheetId) && isSheetSignedAndImported(doc, movement.sheetId)),
    meterPresentAndNonDecreasing: assessIssueMeter(doc, movement).presentAndNonDecreasing,
    purchaseTrailComplete: isPurchaseTrailComplete(doc, movement),
    openExceptionAttached: hasOpenIssueException(doc, movement, issueTankWeek(doc, movement)),
  };
}

export function buildEligibilityReport(doc: ClaimDocument, periodStart: string, periodEnd: string): EligibilityReport {
  const lines = issuesInPeriod(doc.movements, periodStart, periodEnd).map((m) => classifyIssueEligibility(issueEligibilityFacts(doc, m)));
  return summarizeEligibility(periodStart, periodEnd, lines);
}
