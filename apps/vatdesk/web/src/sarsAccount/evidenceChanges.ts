// The page's changes to a client's statement evidence: a reviewed statement put back in
// its place, the active statement moved after a rejection or supersession, and the
// year-end control of a statement stored. Each returns new evidence; a refused review
// throws the review operation's sentence and leaves the evidence given unchanged.
import {
  acceptVatsaStatement,
  recordClassificationReview,
  rejectVatsaStatement,
  type ClassificationReview,
  type ReviewAction,
} from '../statement/evidence.ts';
import { supersedeInEvidence } from '../statement/supersession.ts';
import type { SarsAccountEvidence, VatsaStatement, VatsaYearEndControl } from '../statement/types.ts';

export const REVIEW_TEXTS = {
  selectTransaction: 'Select a transaction before recording a classification review.',
  classified: 'Classification review recorded separately from the printed source evidence.',
  accepted: 'Evidence set accepted with named preparer evidence.',
  rejected: 'Statement rejected. Its source and review history were retained.',
  superseded: 'Statement marked as superseded. The original statement remains in history.',
} as const;

function statementOf(evidence: SarsAccountEvidence, statementId: string): VatsaStatement {
  const statement = evidence.statements.find((candidate) => candidate.id === statementId);
  if (!statement) throw new Error('The selected statement is unavailable.');
  return statement;
}

const putBack = (evidence: SarsAccountEvidence, statement: VatsaStatement): SarsAccountEvidence => ({
  ...evidence,
  statements: evidence.statements.map((candidate) => (candidate.id === statement.id ? statement : candidate)),
});

export function classifyInEvidence(evidence: SarsAccountEvidence, statementId: string, transactionId: string, review: ClassificationReview): SarsAccountEvidence {
  return putBack(evidence, recordClassificationReview(statementOf(evidence, statementId), transactionId, review));
}

export function acceptInEvidence(evidence: SarsAccountEvidence, statementId: string, action: ReviewAction): SarsAccountEvidence {
  return putBack(evidence, acceptVatsaStatement(statementOf(evidence, statementId), action));
}

export function rejectInEvidence(evidence: SarsAccountEvidence, statementId: string, action: ReviewAction): SarsAccountEvidence {
  const next = putBack(evidence, rejectVatsaStatement(statementOf(evidence, statementId), action));
  return next.activeStatementId === statementId ? { ...next, activeStatementId: null } : next;
}

export { supersedeInEvidence };

/** The control stored for the statement, replacing the one stored before or appended. */
export function storeYearEndControl(evidence: SarsAccountEvidence, control: VatsaYearEndControl): SarsAccountEvidence {
  const stored = evidence.yearEndControls.some((candidate) => candidate.statementId === control.statementId);
  return {
    ...evidence,
    yearEndControls: stored
      ? evidence.yearEndControls.map((candidate) => (candidate.statementId === control.statementId ? control : candidate))
      : [...evidence.yearEndControls, control],
  };
}

/** A change of the control's inputs, which withdraws any recorded preparation. */
export function changeYearEndControl(control: VatsaYearEndControl, change: Partial<VatsaYearEndControl>): VatsaYearEndControl {
  return { ...control, ...change, preparedAt: null };
}
