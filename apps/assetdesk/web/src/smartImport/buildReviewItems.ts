// The review items of a scanned register under the user's decisions so far: built in
// a fixed order from the rows and mappings, acknowledged where the user said so,
// merged where informational items repeat per sheet, and sorted. Inputs are never
// changed; the same inputs always give the same list.
import { depreciates } from '../model/assetClasses.ts';
import { anomalies, zeroValueRows } from './anomalies.ts';
import { classConflictItems, sheetClassDecisionItem, unclassifiedItems, withSheetDecisions } from './classItems.ts';
import { needsSheetClassDecision, type SheetClassDecision } from './classDecisions.ts';
import { addCompletionEvidence, applyCompletionDecisions, rowsAwaitingCompletionDecision } from './completionEvidence.ts';
import { latestByKey, type DepreciationCompletionDecision, type DepreciationTreatmentOverride } from './depreciationDecisions.ts';
import type { AnomalyDecision, DisposalPairOverride } from './disposalDecisions.ts';
import { disposalEvidenceItem, disposalNoDateItem, possibleDisposalsItem, transferMovementItem, zeroValueItem } from './disposalItems.ts';
import { pairStatus } from './disposalPairView.ts';
import { hasUndeterminedDisposalTiming, isLaterDisposal } from './disposalTiming.ts';
import { duplicateGroupItem, duplicateIndicatorItem } from './duplicateItems.ts';
import { duplicateGroups } from './duplicateGroups.ts';
import { financialItems } from './financialItems.ts';
import { financialSignals } from './financialSignals.ts';
import { consolidateItems, markAcknowledged, sortItems } from './finishItems.ts';
import { fullyDepreciated, hasDepreciableBalance } from './fullyDepreciated.ts';
import type { IssueAcknowledgement, IssueGroup } from './issueGroup.ts';
import { applyMappingOverridesToMappings, type MappingOverride } from './mappingOverrides.ts';
import { suspiciousLifeItems } from './lifeItems.ts';
import { descriptionOf, isActiveAsset, isCandidateRow, rowsBySheet } from './reviewRows.ts';
import { rowClass } from './reviewStatus.ts';
import type { SheetMapping } from './sheetMapping.ts';
import type { SheetReview } from './sheetReview.ts';
import { ambiguousCostItem, descriptionQualityItem, ignoredColumnsItem, missingCostItem, missingDescriptionItem } from './sheetItems.ts';
import type { StagedRow } from './stagedRow.ts';
import { blankLifeItem, completionItem, depreciationTermsItem, landTermsItem, lifeThresholdItems } from './termItems.ts';

export interface ReviewItemInput {
  rows: readonly StagedRow[];
  sheetReviews: readonly SheetReview[];
  sheetMappings: readonly SheetMapping[];
  disposalOverrides: readonly DisposalPairOverride[];
  depreciationTreatmentOverrides: readonly DepreciationTreatmentOverride[];
  depreciationCompletionDecisions: readonly DepreciationCompletionDecision[];
  mappingOverrides: readonly MappingOverride[];
  issueAcknowledgements: readonly IssueAcknowledgement[];
  anomalyDecisions: readonly AnomalyDecision[];
  sheetClassDecisions: readonly SheetClassDecision[];
  confirmedTakeOnDate: string | null;
}

const present = <T>(value: T | null): value is T => value !== null;
const hasRealDescription = (row: StagedRow) => /[a-z]/i.test(descriptionOf(row));

export function buildReviewItems(input: ReviewItemInput): IssueGroup[] {
  const mappings = applyMappingOverridesToMappings(input.sheetMappings, input.mappingOverrides, input.rows);
  // A cost column the user chose settles any ambiguity the scan saw in it.
  const lastCost = latestByKey(input.mappingOverrides.filter((o) => o.field === 'cost'), (o) => o.sheetName);
  const costChosen = new Set([...lastCost.values()].filter((o) => o.columnIndex !== null && o.columnIndex >= 0).map((o) => o.sheetName));
  const mappingOf = new Map(mappings.map((mapping) => [mapping.sheetName, mapping]));
  const completed = applyCompletionDecisions(addCompletionEvidence(input.rows, mappings), input.depreciationCompletionDecisions);
  const anomalyList = anomalies(completed, input.anomalyDecisions);
  const anomalyIds = new Set(anomalyList.map((entry) => entry.rowId));
  const working = completed.filter((row) => !anomalyIds.has(row.id));
  const active = working.filter(isActiveAsset);
  const pairOverrides = latestByKey(input.disposalOverrides, (o) => o.pairId);
  const notDisposalPairs = new Set([...pairOverrides.values()].filter((o) => o.status === 'not_disposal').map((o) => o.pairId));
  const candidates = working.filter((row) => isCandidateRow(row, notDisposalPairs));
  const included = input.sheetReviews.filter((review) => review.action === 'include');
  const items: IssueGroup[] = [];

  // 1. Completion at take-on awaiting the user.
  const awaiting = completionItem(rowsAwaitingCompletionDecision(working).map((row) => row.id));
  if (awaiting) items.push(awaiting);

  // 2. Per sheet: cost, descriptions, classes.
  const reviewOf = new Map(input.sheetReviews.map((review) => [review.sheetName, review]));
  const candidatesBySheet = rowsBySheet(candidates);
  for (const [sheet, rows] of rowsBySheet(active)) {
    const mapping = mappingOf.get(sheet);
    const sheetCandidates = candidatesBySheet.get(sheet) ?? [];
    if (mapping) {
      const ambiguous = costChosen.has(sheet) ? null : ambiguousCostItem(sheet, mapping, sheetCandidates);
      items.push(...[ambiguous, missingCostItem(sheet, mapping, sheetCandidates)].filter(present));
    }
    const description = missingDescriptionItem(sheet, rows);
    if (description) items.push(description);
    const quality = mapping ? descriptionQualityItem(sheet, mapping, rows) : null;
    if (quality) items.push(quality);
    items.push(...unclassifiedItems(sheet, rows, reviewOf.get(sheet)?.classRowMode ?? 'auto'), ...classConflictItems(sheet, rows));
  }

  // 3. Columns left behind.
  for (const review of included) {
    const ignored = ignoredColumnsItem(review.sheetName, mappingOf.get(review.sheetName) ?? review.mapping);
    if (ignored) items.push(ignored);
  }

  // 4. The term column of each included sheet without a chosen treatment.
  const treated = new Set(input.depreciationTreatmentOverrides.map((override) => override.sheetName));
  for (const review of included) {
    const mapping = mappingOf.get(review.sheetName) ?? review.mapping;
    if (treated.has(review.sheetName)) continue;
    const needingLife = (candidatesBySheet.get(review.sheetName) ?? []).filter((row) => row.values.usefulLife === undefined
      && hasDepreciableBalance(row) && row.depreciationCompletionEvidence === undefined && hasRealDescription(row));
    const terms = depreciationTermsItem(review.sheetName, mapping, needingLife);
    if (terms) items.push(terms);
  }

  // 5 and 6. Lives questioned for their class, then lives outside the class range.
  const withLife = active.filter((row) => hasDepreciableBalance(row));
  const suspicious = suspiciousLifeItems(withLife, mappings);
  items.push(...suspicious);
  const questioned = new Set(suspicious.flatMap((item) => item.affectedRowIds));
  items.push(...lifeThresholdItems(withLife.filter((row) => !questioned.has(row.id))));

  // 7 and 8. Land with terms; written-off assets without a life.
  const land = landTermsItem(active, mappingOf);
  if (land) items.push(land);
  const zeroIds = new Set(zeroValueRows(working).map((row) => row.id));
  const blankLives = active.filter((row) => {
    const className = rowClass(row);
    return className !== null && depreciates(className) && !zeroIds.has(row.id) && row.depreciationCompletionEvidence === undefined
      && row.values.usefulLife === undefined && fullyDepreciated(row).fullyDepreciated;
  });
  const blank = blankLifeItem(blankLives.map((row) => row.id));
  if (blank) items.push(blank);

  // 9. Financial checks per sheet, leaving out zero-value rows and missing dates of rows complete at take-on.
  const completedIds = new Set(working.filter((row) => row.depreciationCompletionEvidence !== undefined).map((row) => row.id));
  for (const [sheet, rows] of candidatesBySheet) {
    const mapping = mappingOf.get(sheet);
    if (!mapping) continue;
    const checked = rows.filter((row) => !zeroIds.has(row.id));
    const signals = financialSignals(checked, mapping, { settledPairIds: notDisposalPairs })
      .filter((signal) => !(signal.type === 'missing_purchase_date' && completedIds.has(signal.rowId ?? '')));
    items.push(...financialItems(sheet, signals, checked));
  }

  // 10 to 14. Empty lines, movements, disposals and pairs.
  const zero = zeroValueItem([...zeroIds]);
  if (zero) items.push(zero);
  const detected = anomalyList.filter((entry) => entry.decision === 'Detected by Tolvar');
  const movements = transferMovementItem(detected.map((entry) => entry.rowId), detected.map((entry) => entry.note));
  if (movements) items.push(movements);
  const noDate = disposalNoDateItem(active);
  if (noDate) items.push(noDate);
  const date = input.confirmedTakeOnDate;
  const evidence = disposalEvidenceItem(active.filter((row) => row.possibleDisposalPairId === undefined
    && row.disposalEvidence?.band === 'high' && !isLaterDisposal(row, date) && !hasUndeterminedDisposalTiming(row, date)));
  if (evidence) items.push(evidence);
  const pairs = possibleDisposalsItem(active.filter((row) => row.possibleDisposalPairId !== undefined
    && pairStatus(row.possibleDisposalPairId, input.disposalOverrides) === 'unreviewed').map((row) => row.id));
  if (pairs) items.push(pairs);

  // 15 and 16. Duplicates.
  const indicator = duplicateIndicatorItem(active);
  if (indicator) items.push(indicator);
  items.push(...duplicateGroups(working).map(duplicateGroupItem));

  // 17. Sheet tabs awaiting a class decision stand in for their unclassified rows.
  const sheetDecisions = latestByKey(input.sheetClassDecisions, (d) => d.sheetName);
  const decisionItems = input.sheetReviews.flatMap((review) => {
    const decision = sheetDecisions.get(review.sheetName);
    if (decision?.action !== 'pending' || !needsSheetClassDecision(review, working)) return [];
    const unclassified = active.filter((row) => row.sourceSheet === review.sheetName && rowClass(row) === null);
    return unclassified.length === 0 ? [] : [sheetClassDecisionItem(review.sheetName, decision.suggestedName, unclassified.map((row) => row.id))];
  });

  const all = markAcknowledged(withSheetDecisions(items, decisionItems), input.issueAcknowledgements);
  return sortItems(consolidateItems(all, input.issueAcknowledgements));
}
