// The fixed wording of the eligibility review: decision, status and sign-off labels,
// and litres and times as the review shows them.
import type { IssueReviewStatus, ReviewDecision } from '../../lib/claim/itemReviews.ts';
import type { SignoffStatus } from '../../lib/claim/signoff.ts';
export { reviewTime } from '../../components/reviewTime.ts';
import { formatLitresPrecise, mlToLitres } from '../../lib/model/units.ts';

export const DECISION_LABELS: Record<ReviewDecision, string> = {
  confirm_eligible: 'Confirm 100% eligible',
  confirm_non_eligible: 'Confirm non-eligible / 0%',
  mixed_apportionment: 'Mixed-use apportionment (1–99%)',
  exclude: 'Exclude from claim',
  keep_pending: 'Keep pending / needs information',
};

export const LINE_STATUS_LABELS: Record<IssueReviewStatus, string> = {
  unreviewed: 'Needs accountant attention',
  automatic_eligible: 'Automatically classified 100%',
  automatic_non_eligible: 'Automatically classified 0%',
  stale: 'Stale review',
  current_pending: 'Pending information',
  current_final: 'Current review',
};

export const SIGNOFF_STATUS_LABELS: Record<SignoffStatus, string> = {
  not_ready: 'Not ready',
  ready_to_sign_off: 'Ready to sign off',
  signed_off: 'Signed off',
  signed_off_stale: 'Signed off but stale',
};

export const decisionLabel = (decision: string): string => DECISION_LABELS[decision as ReviewDecision] ?? decision;

const ML_GROUPING = new Intl.NumberFormat('en-ZA', { maximumFractionDigits: 0 });
const US_LITRES = new Intl.NumberFormat('en-US', { maximumFractionDigits: 3 });

/** "1 234,567 L". */
export const shortLitres = (ml: number): string => formatLitresPrecise(mlToLitres(ml));

/** "1,001 L (1 001 ml)" in en-ZA: the litres and every millilitre. */
export const exactLitres = (ml: number): string => `${shortLitres(ml).slice(0, -2)} L (${ML_GROUPING.format(ml)} ml)`;

/** "1,234.567 L": the saved-review wording. */
export const usLitres = (ml: number): string => `${US_LITRES.format(mlToLitres(ml))} L`;

export const bucketText = (bucket: string): string => bucket.replace(/_/g, ' ');
