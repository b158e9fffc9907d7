// Why the period's eligibility sign-off cannot be recorded yet.
import type { IssueReviewStatus } from '../claim/itemReviews.ts';
import { MAX_BLOCKER_DETAIL, counted, focusOn, navigateTo, needFor, type WorkflowBlocker } from './blocker.ts';

export interface SignoffReviewLine {
  status: IssueReviewStatus | string;
  systemResult: { bucket: string };
}

export interface SignoffBlockerInput {
  periodLocked: boolean;
  signoffBlockers: readonly string[];
  lines: readonly SignoffReviewLine[];
}

const OUTSTANDING = new Set<string>(['unreviewed', 'current_pending', 'stale']);

export function signoffBlocker({ periodLocked, signoffBlockers, lines }: SignoffBlockerInput): WorkflowBlocker | null {
  if (periodLocked) {
    return {
      id: 'eligibility-signoff:locked',
      severity: 'warning',
      title: 'Period sign-off is read-only',
      summary: 'This claim period is locked.',
      detail: ['Unlock the period before recording a new eligibility sign-off.'],
      primaryAction: { label: 'Review locked period', target: navigateTo('exceptions') },
      helpTopic: 'period_signoff',
    };
  }
  if (signoffBlockers.length === 0) return null;
  const outstanding = lines.filter((line) => OUTSTANDING.has(line.status));
  const mixed = outstanding.filter((line) => line.systemResult.bucket === 'mixed').length;
  const stale = outstanding.filter((line) => line.status === 'stale').length;
  const pending = outstanding.filter((line) => line.status === 'current_pending').length;
  const summary =
    mixed > 0
      ? `Sign-off is blocked: ${counted(mixed, 'mixed-use issue')} still ${needFor(mixed)} an eligible percentage and rationale.`
      : stale > 0
        ? `Sign-off is blocked: ${counted(stale, 'stale review')} must be replaced.`
        : pending > 0
          ? `Sign-off is blocked: ${counted(pending, 'item')} still ${needFor(pending)} information.`
          : signoffBlockers[0]!;
  const primaryAction =
    lines.length === 0
      ? { label: 'Open weekly sheets', target: navigateTo('sheets') }
      : { label: outstanding.length === 1 ? 'Review the item' : 'Review attention items', target: focusOn('eligibility-attention') };
  return {
    id: 'eligibility-signoff:not-ready',
    severity: 'error',
    title: 'Period sign-off is blocked',
    summary,
    detail: signoffBlockers.filter((text) => text !== summary).slice(0, MAX_BLOCKER_DETAIL),
    primaryAction,
    helpTopic: 'period_signoff',
  };
}
