import { describe, expect, it } from 'vitest';
import { decisionOptionsFor, defaultDecisionFor, initialReviewDraft, matchesAttentionFilter, messageField, shownDraft, withDecision, ATTENTION_FILTERS } from './reviewDrafts.ts';

const line = (status: string, bucket: string, latest: { decision: string; eligiblePercentage?: number } | null = null) =>
  ({ status, systemResult: { bucket }, latestReview: latest }) as never;

describe('review drafts', () => {
  it.each([
    { status: 'automatic_eligible', bucket: 'fully_eligible', proposed: 'confirm_non_eligible', options: 'confirm_eligible mixed_apportionment confirm_non_eligible keep_pending exclude' },
    { status: 'automatic_non_eligible', bucket: 'non_eligible', proposed: 'confirm_eligible', options: 'confirm_non_eligible mixed_apportionment confirm_eligible keep_pending exclude' },
    { status: 'unreviewed', bucket: 'mixed', proposed: 'mixed_apportionment', options: 'confirm_eligible mixed_apportionment confirm_non_eligible keep_pending' },
    { status: 'unreviewed', bucket: 'fully_eligible', proposed: 'confirm_eligible', options: 'confirm_eligible mixed_apportionment confirm_non_eligible keep_pending exclude' },
    { status: 'stale', bucket: 'excluded', proposed: 'confirm_non_eligible', options: 'confirm_non_eligible mixed_apportionment confirm_eligible keep_pending exclude' },
    { status: 'unreviewed', bucket: 'pending_review', proposed: 'keep_pending', options: 'keep_pending confirm_non_eligible exclude' },
    { status: 'unreviewed', bucket: 'unexplained', proposed: 'keep_pending', options: 'keep_pending confirm_non_eligible exclude' },
  ])('$status $bucket offers its decisions and proposes $proposed', ({ status, bucket, proposed, options }) => {
    expect(decisionOptionsFor(line(status, bucket)).join(' ')).toBe(options);
    expect(defaultDecisionFor(line(status, bucket))).toBe(proposed);
  });

  it('starts from the latest decision when the line still offers it', () => {
    expect(initialReviewDraft(line('stale', 'mixed', { decision: 'mixed_apportionment', eligiblePercentage: 33.33 }), 'AB'))
      .toEqual({ decision: 'mixed_apportionment', eligiblePercentage: '33,33', reviewerInitials: 'AB', note: '' });
    expect(initialReviewDraft(line('stale', 'mixed', { decision: 'exclude' }), 'AB').decision).toBe('mixed_apportionment');
    const stored = { decision: 'exclude' as const, eligiblePercentage: '5', reviewerInitials: 'CD', note: 'n' };
    expect(shownDraft(line('unreviewed', 'mixed'), stored, 'AB')).toEqual({ ...stored, decision: 'mixed_apportionment', eligiblePercentage: '' });
    expect(withDecision({ ...stored, decision: 'mixed_apportionment' }, 'confirm_eligible').eligiblePercentage).toBe('');
    expect(withDecision({ ...stored, decision: 'confirm_eligible' }, 'mixed_apportionment').eligiblePercentage).toBe('5');
  });

  it('sorts lines into the attention filters', () => {
    const lines = {
      auto: line('automatic_eligible', 'fully_eligible'),
      unreviewedMixed: line('unreviewed', 'mixed'),
      stale: line('stale', 'fully_eligible'),
      pending: line('current_pending', 'fully_eligible'),
      missingFacts: line('unreviewed', 'pending_review'),
      final: line('current_final', 'mixed'),
    };
    const matching = (filter: (typeof ATTENTION_FILTERS)[number]['id']) =>
      Object.entries(lines).filter(([, l]) => matchesAttentionFilter(l, filter)).map(([name]) => name).join(' ');
    expect(Object.fromEntries(ATTENTION_FILTERS.map((f) => [f.id, matching(f.id)]))).toEqual({
      needs_review: 'unreviewedMixed stale pending missingFacts',
      unreviewed: 'unreviewedMixed missingFacts',
      stale: 'stale',
      pending: 'pending missingFacts',
      mixed: 'unreviewedMixed final',
      manual: 'final',
      all: 'unreviewedMixed stale pending missingFacts final',
    });
  });

  it.each([
    ['Eligible percentage supports at most two decimal places.', 'percentage'],
    ['Enter the rationale for the mixed-use percentage. The app does not choose the legal percentage.', 'percentage'],
    ['Reviewer initials are required.', 'initials'],
    ['A rationale is required to override an automatic classification.', 'note'],
    ['Add a reason for excluding this issue.', 'note'],
    ['Resolve the pending system assessment before confirming eligibility.', 'decision'],
  ])('"%s" names the %s field', (message, field) => {
    expect(messageField(message)).toBe(field);
  });
});
