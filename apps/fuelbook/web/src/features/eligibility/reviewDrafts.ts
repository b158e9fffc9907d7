// One decision per issue as the reviewer drafts it: which decisions a line offers,
// which one it proposes, the draft a card starts from, the attention filters and the
// field a refusal names.
import type { ReviewDecision } from '../../lib/claim/itemReviews.ts';
import type { EligibilityReviewLine } from '../../lib/claim/signoff.ts';

export interface ReviewDraft {
  decision: ReviewDecision;
  eligiblePercentage: string;
  reviewerInitials: string;
  note: string;
}

export type AttentionFilter = 'needs_review' | 'unreviewed' | 'stale' | 'pending' | 'mixed' | 'manual' | 'all';

export const ATTENTION_FILTERS: { id: AttentionFilter; label: string }[] = [
  { id: 'needs_review', label: 'Needs accountant attention' },
  { id: 'unreviewed', label: 'Unreviewed' },
  { id: 'stale', label: 'Stale' },
  { id: 'pending', label: 'Pending information' },
  { id: 'mixed', label: 'Mixed' },
  { id: 'manual', label: 'Manual decisions' },
  { id: 'all', label: 'All attention / manual' },
];

export type LineCategory = 'automatic' | 'manual' | 'attention';

export function lineCategory(line: Pick<EligibilityReviewLine, 'status'>): LineCategory {
  if (line.status === 'automatic_eligible' || line.status === 'automatic_non_eligible') return 'automatic';
  return line.status === 'current_final' ? 'manual' : 'attention';
}

export function decisionOptionsFor(line: Pick<EligibilityReviewLine, 'systemResult'>): ReviewDecision[] {
  switch (line.systemResult.bucket) {
    case 'fully_eligible':
      return ['confirm_eligible', 'mixed_apportionment', 'confirm_non_eligible', 'keep_pending', 'exclude'];
    case 'mixed':
      return ['confirm_eligible', 'mixed_apportionment', 'confirm_non_eligible', 'keep_pending'];
    case 'non_eligible':
    case 'excluded':
      return ['confirm_non_eligible', 'mixed_apportionment', 'confirm_eligible', 'keep_pending', 'exclude'];
    default:
      return ['keep_pending', 'confirm_non_eligible', 'exclude'];
  }
}

/** An automatic line proposes the override; otherwise the decision its bucket suggests. */
export function defaultDecisionFor(line: Pick<EligibilityReviewLine, 'status' | 'systemResult'>): ReviewDecision {
  if (line.status === 'automatic_eligible') return 'confirm_non_eligible';
  if (line.status === 'automatic_non_eligible') return 'confirm_eligible';
  switch (line.systemResult.bucket) {
    case 'fully_eligible':
      return 'confirm_eligible';
    case 'non_eligible':
    case 'excluded':
      return 'confirm_non_eligible';
    case 'mixed':
      return 'mixed_apportionment';
    default:
      return 'keep_pending';
  }
}

/** A stored percentage as the reviewer types it: "33,33"; blank when there is none. */
export const percentageText = (value: number | undefined): string => (typeof value === 'number' ? String(value).replace('.', ',') : '');

export function initialReviewDraft(line: Pick<EligibilityReviewLine, 'status' | 'systemResult' | 'latestReview'>, initials: string): ReviewDraft {
  const options = decisionOptionsFor(line);
  const latest = line.latestReview;
  const decision = latest && options.includes(latest.decision as ReviewDecision) ? (latest.decision as ReviewDecision) : defaultDecisionFor(line);
  const percentage = decision === 'mixed_apportionment' ? percentageText(latest?.eligiblePercentage) : '';
  return { decision, eligiblePercentage: percentage, reviewerInitials: initials, note: '' };
}

/** The draft as the card shows it: a decision the line no longer offers falls back to the default. */
export function shownDraft(line: Pick<EligibilityReviewLine, 'status' | 'systemResult' | 'latestReview'>, stored: ReviewDraft | undefined, initials: string): ReviewDraft {
  if (!stored) return initialReviewDraft(line, initials);
  if (decisionOptionsFor(line).includes(stored.decision)) return stored;
  return { ...stored, decision: defaultDecisionFor(line), eligiblePercentage: '' };
}

/** A change of decision keeps the typed percentage only for a mixed-use split. */
export function withDecision(draft: ReviewDraft, decision: ReviewDecision): ReviewDraft {
  return { ...draft, decision, eligiblePercentage: decision === 'mixed_apportionment' ? draft.eligiblePercentage : '' };
}

export function matchesAttentionFilter(line: Pick<EligibilityReviewLine, 'status' | 'systemResult'>, filter: AttentionFilter): boolean {
  const category = lineCategory(line);
  const bucket = line.systemResult.bucket;
  switch (filter) {
    case 'all':
      return category !== 'automatic';
    case 'needs_review':
      return category === 'attention';
    case 'unreviewed':
      return line.status === 'unreviewed';
    case 'stale':
      return line.status === 'stale';
    case 'pending':
      return line.status === 'current_pending' || (line.status !== 'current_final' && (bucket === 'pending_review' || bucket === 'unexplained'));
    case 'mixed':
      return bucket === 'mixed';
    case 'manual':
      return category === 'manual';
  }
}

export type DraftField = 'percentage' | 'initials' | 'note' | 'decision';

/** The field a refusal is about, by the words it uses. */
export function messageField(message: string): DraftField {
  const text = message.toLowerCase();
  if (text.includes('percentage')) return 'percentage';
  if (text.includes('initials')) return 'initials';
  if (text.includes('rationale') || text.includes('note') || text.includes('reason')) return 'note';
  return 'decision';
}
