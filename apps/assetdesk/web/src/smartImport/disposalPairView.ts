// A disposal pair as the review, the clean workbook and the summary show it: both rows
// side by side with their net effect, how sure the match is, and the accountant's status.
import type { DisposalPairOverride, DisposalPairStatus } from './disposalDecisions.ts';
import { ADJACENT_CONTRA, SAME_ASSET_ID, SAME_DESCRIPTION, SAME_SERIAL, SAME_SHEET } from './disposalPairs.ts';
import { rowDescription, rowReference, sumCents } from './rowFacts.ts';
import type { DisposalPair, StagedRow } from './stagedRow.ts';

export type PairConfidence = 'high' | 'medium' | 'low';

export interface DisposalPairView {
  pairId: string;
  status: DisposalPairStatus;
  positiveRow: StagedRow;
  negativeRow: StagedRow;
  /** One sheet name, or the two joined by " / ". */
  sourceSheet: string;
  assetCode: string;
  positiveDescription: string;
  negativeDescription: string;
  positiveCost?: number;
  negativeCost?: number;
  netCostEffect: number;
  positiveAccDep?: number;
  negativeAccDep?: number;
  /** Only when either side carries accumulated depreciation. */
  netAccDepEffect?: number;
  confidence: PairConfidence;
  matchReasons: string[];
  /** The net cost is within the positive cost's tolerance of zero. */
  cancelsToZero: boolean;
  /** Set when the pair does not cancel. */
  note?: string;
}

export interface DisposalPairSummary {
  pairs: number;
  highConfidencePairs: number;
  otherPairs: number;
  totalPositiveCost: number;
  totalNegativeCost: number;
  netCost: number;
  /** Only when any pair carries accumulated depreciation. */
  totalPositiveAccDep?: number;
  totalNegativeAccDep?: number;
  netAccDep?: number;
}

export interface DisposalReviewTotals {
  totalPairs: number;
  confirmedDisposals: number;
  remainingToReview: number;
  unresolved: number;
  highConfidenceCancelling: number;
  netCost: number;
  netAccDep: number;
}

export type PairFilter = 'confirmed' | 'not_disposal' | 'unresolved' | 'all' | 'needs_review';

export const PAIR_STATUS_LABELS: Readonly<Record<DisposalPairStatus, string>> = {
  confirmed_disposal: 'Confirmed disposal',
  not_disposal: 'Not a disposal',
  unresolved: 'Unresolved - accountant review required',
  unreviewed: 'Unreviewed',
};

export const NON_CANCELLING_PAIR_NOTE =
  'This pair does not cancel to zero. Tolvar has not treated it as a confirmed disposal. It will be exported separately for accountant review.';

const IDENTIFYING = [SAME_ASSET_ID, SAME_SERIAL, SAME_DESCRIPTION, ADJACENT_CONTRA];

/** The net of the two costs is within the larger of 1 and 0.5 % of the positive cost. */
export function pairCancels(positiveCost: number | undefined, negativeCost: number | undefined): boolean {
  const net = (positiveCost ?? 0) + (negativeCost ?? 0);
  return Math.abs(net) <= Math.max(1, 0.005 * Math.abs(positiveCost ?? 0));
}

export function pairConfidence(evidence: readonly string[], cancels: boolean): PairConfidence {
  const identified = evidence.some((item) => IDENTIFYING.includes(item));
  const supporting = evidence.filter((item) => item !== SAME_DESCRIPTION && item !== SAME_SHEET).length;
  if (cancels && identified && supporting >= 3) return 'high';
  if ((cancels && identified) || evidence.length >= 3) return 'medium';
  return 'low';
}

/** The pair's status: the last override for it, else "unreviewed". */
export function pairStatus(pairId: string, overrides: readonly DisposalPairOverride[]): DisposalPairStatus {
  let status: DisposalPairStatus = 'unreviewed';
  for (const override of overrides) if (override.pairId === pairId) status = override.status;
  return status;
}

/** The status as the clean workbook records it: an unreviewed pair counts as unresolved. */
export function exportPairStatus(status: DisposalPairStatus): Exclude<DisposalPairStatus, 'unreviewed'> {
  return status === 'unreviewed' ? 'unresolved' : status;
}

function pairView(pair: DisposalPair, positiveRow: StagedRow, negativeRow: StagedRow, status: DisposalPairStatus): DisposalPairView {
  const positiveCost = positiveRow.values.cost;
  const negativeCost = negativeRow.values.cost;
  const positiveAccDep = positiveRow.values.accDepreciationAtTakeOn;
  const negativeAccDep = negativeRow.values.accDepreciationAtTakeOn;
  const cancelsToZero = pairCancels(positiveCost, negativeCost);
  const view: DisposalPairView = {
    pairId: pair.id,
    status,
    positiveRow,
    negativeRow,
    sourceSheet: positiveRow.sourceSheet === negativeRow.sourceSheet
      ? positiveRow.sourceSheet : `${positiveRow.sourceSheet} / ${negativeRow.sourceSheet}`,
    assetCode: rowReference(positiveRow) || rowReference(negativeRow),
    positiveDescription: rowDescription(positiveRow),
    negativeDescription: rowDescription(negativeRow),
    positiveCost,
    negativeCost,
    netCostEffect: sumCents([positiveCost, negativeCost]),
    positiveAccDep,
    negativeAccDep,
    confidence: pairConfidence(pair.evidence, cancelsToZero),
    matchReasons: [...pair.evidence],
    cancelsToZero,
  };
  if (positiveAccDep !== undefined || negativeAccDep !== undefined) view.netAccDepEffect = sumCents([positiveAccDep, negativeAccDep]);
  if (!cancelsToZero) view.note = NON_CANCELLING_PAIR_NOTE;
  return view;
}

/**
 * The pairs whose two rows are both among `rows` (a pair of a sheet left out of the
 * import is not shown), with their status and the totals over them.
 */
export function pairViews(
  rows: readonly StagedRow[], pairs: readonly DisposalPair[], overrides: readonly DisposalPairOverride[],
): { pairs: DisposalPairView[]; summary: DisposalPairSummary } {
  const byId = new Map(rows.map((row) => [row.id, row]));
  const views: DisposalPairView[] = [];
  for (const pair of pairs) {
    const positive = byId.get(pair.positiveRowId);
    const negative = byId.get(pair.negativeRowId);
    if (positive && negative) views.push(pairView(pair, positive, negative, pairStatus(pair.id, overrides)));
  }
  return { pairs: views, summary: pairSummary(views) };
}

export function pairSummary(views: readonly DisposalPairView[]): DisposalPairSummary {
  const high = views.filter((view) => view.confidence === 'high').length;
  const totalPositiveCost = sumCents(views.map((view) => view.positiveCost));
  const totalNegativeCost = sumCents(views.map((view) => view.negativeCost));
  const summary: DisposalPairSummary = {
    pairs: views.length,
    highConfidencePairs: high,
    otherPairs: views.length - high,
    totalPositiveCost,
    totalNegativeCost,
    netCost: sumCents([totalPositiveCost, totalNegativeCost]),
  };
  if (views.some((view) => view.netAccDepEffect !== undefined)) {
    summary.totalPositiveAccDep = sumCents(views.map((view) => view.positiveAccDep));
    summary.totalNegativeAccDep = sumCents(views.map((view) => view.negativeAccDep));
    summary.netAccDep = sumCents([summary.totalPositiveAccDep, summary.totalNegativeAccDep]);
  }
  return summary;
}

const isHighAndCancelling = (view: DisposalPairView) => view.confidence === 'high' && view.cancelsToZero;

export function reviewTotals(views: readonly DisposalPairView[]): DisposalReviewTotals {
  const count = (status: DisposalPairStatus) => views.filter((view) => view.status === status).length;
  return {
    totalPairs: views.length,
    confirmedDisposals: count('confirmed_disposal'),
    remainingToReview: count('unreviewed'),
    unresolved: count('unresolved'),
    highConfidenceCancelling: views.filter(isHighAndCancelling).length,
    netCost: sumCents(views.map((view) => view.netCostEffect)),
    netAccDep: sumCents(views.map((view) => view.netAccDepEffect)),
  };
}

/** "confirmed", "not_disposal", "unresolved" and "all" as named; anything else shows the unreviewed pairs. */
export function filterPairViews(views: readonly DisposalPairView[], filter: PairFilter | string): DisposalPairView[] {
  switch (filter) {
    case 'all': return [...views];
    case 'confirmed': return views.filter((view) => view.status === 'confirmed_disposal');
    case 'not_disposal': return views.filter((view) => view.status === 'not_disposal');
    case 'unresolved': return views.filter((view) => view.status === 'unresolved');
    default: return views.filter((view) => view.status === 'unreviewed');
  }
}

/** One "confirmed_disposal" override for every high-confidence pair that cancels. */
export function confirmHighConfidencePairs(views: readonly DisposalPairView[]): DisposalPairOverride[] {
  return views.filter(isHighAndCancelling).map((view) => ({ pairId: view.pairId, status: 'confirmed_disposal' }));
}

/** One "unresolved" override for every pair still unreviewed. */
export function leaveUnreviewedPairsUnresolved(views: readonly DisposalPairView[]): DisposalPairOverride[] {
  return views.filter((view) => view.status === 'unreviewed').map((view) => ({ pairId: view.pairId, status: 'unresolved' }));
}
