// A client's statement evidence and the four review operations. Each operation checks
// the statement's state and its inputs, then returns a changed copy; a refusal throws
// with a fixed sentence. Statements are never removed.
import { validateVatsaModel } from './checks.ts';
import type {
  ClassificationCorrection,
  Stream,
  TransactionType,
  VatsaModel,
  VatsaReviewEvent,
  VatsaStatement,
} from './types.ts';

export const ONLY_ACTIVE = 'Only the active statement can be changed.';
export const ONLY_AWAITING_REVIEW = 'Only an active statement awaiting review can be changed.';
export const TAX_PERIOD_FORMAT = 'Confirmed tax period must use SARS CCYYMM format.';
export const TRANSACTION_UNAVAILABLE = 'The selected VATSA transaction is unavailable.';
export const ONLY_RECONCILED_ACCEPTED = 'Only a fully reconciled VATSA evidence set can be accepted.';
export const NO_SELF_SUPERSESSION = 'A statement cannot supersede itself.';

export { createSarsAccountEvidence } from '../store/factories.ts';

export function requireText(value: unknown, label: string): string {
  const text = typeof value === 'string' ? value.trim() : '';
  if (text === '') throw new Error(`${label} is required.`);
  return text;
}

export function assertStatementActive(statement: VatsaStatement): void {
  if (statement.active !== true || statement.reviewStatus === 'superseded') throw new Error(ONLY_ACTIVE);
}

export function assertAwaitingReview(statement: VatsaStatement): void {
  assertStatementActive(statement);
  const rejectedByReviewer = statement.reviewStatus === 'rejected' && statement.rejectedAt !== null;
  if (statement.reviewStatus === 'accepted' || rejectedByReviewer) throw new Error(ONLY_AWAITING_REVIEW);
}

export function createVatsaStatement(model: VatsaModel, facts: { id: string; importedBy: string; importedAt: string }): VatsaStatement {
  const id = requireText(facts.id, 'Statement ID');
  const importedBy = requireText(facts.importedBy, 'Importer name');
  const validation = validateVatsaModel(model);
  return {
    schemaVersion: 1,
    id,
    extractionOutcome: 'extracted',
    validationOutcome: validation.outcome,
    reviewStatus: validation.outcome,
    active: validation.outcome !== 'rejected',
    importedBy,
    importedAt: facts.importedAt,
    model: structuredClone(model),
    validation,
    reviewEvents: [],
    acceptedBy: null,
    acceptedAt: null,
    rejectedBy: null,
    rejectedAt: null,
    rejectionReason: null,
    supersededByStatementId: null,
    supersededBy: null,
    supersededAt: null,
    supersessionReason: null,
  };
}

function appendEvent(statement: VatsaStatement, action: VatsaReviewEvent['action'], transactionId: string | null, actionBy: string, reason: string, actionAt: string): void {
  statement.reviewEvents.push({
    id: `${statement.id}:review-event:${statement.reviewEvents.length + 1}`,
    action,
    statementId: statement.id,
    transactionId,
    actionBy,
    actionAt,
    reason,
  });
}

export interface ClassificationReview {
  confirmedType: TransactionType;
  confirmedStream: Stream;
  confirmedTaxPeriod: string;
  reason: string;
  actionBy: string;
  actionAt: string;
}

export function recordClassificationReview(statement: VatsaStatement, transactionId: string, review: ClassificationReview): VatsaStatement {
  assertAwaitingReview(statement);
  const actionBy = requireText(review.actionBy, 'Reviewer name');
  const reason = requireText(review.reason, 'Classification reason');
  if (typeof review.confirmedTaxPeriod !== 'string' || !/^\d{6}$/.test(review.confirmedTaxPeriod)) throw new Error(TAX_PERIOD_FORMAT);
  const next = structuredClone(statement);
  const transaction = next.model.transactions.find((t) => t.id === transactionId);
  if (!transaction) throw new Error(TRANSACTION_UNAVAILABLE);
  const eventNumber = next.reviewEvents.length + 1;
  const changes: Array<[ClassificationCorrection['field'], string | null, string]> = [];
  if (transaction.proposedType !== review.confirmedType) changes.push(['type', transaction.proposedType, review.confirmedType]);
  if (transaction.proposedStream !== review.confirmedStream) changes.push(['stream', transaction.proposedStream, review.confirmedStream]);
  if (transaction.proposedTaxPeriod !== review.confirmedTaxPeriod) changes.push(['tax_period', transaction.proposedTaxPeriod, review.confirmedTaxPeriod]);
  const corrections: ClassificationCorrection[] = changes.map(([field, previousValue, correctedValue], i) => ({
    id: `${next.id}:classification-correction:${eventNumber}:${i + 1}`,
    field,
    previousValue,
    correctedValue,
    reason,
    actionBy,
    actionAt: review.actionAt,
  }));
  const corrected = corrections.length > 0;
  transaction.classificationEvidence.push({
    rule: corrected ? 'manual_correction' : 'manual_confirmation',
    detail: reason,
    sourcePage: transaction.rawRow.sourcePage,
    sourceRow: transaction.rawRow.sourceRow,
    sourceControlId: transaction.classificationEvidence.find((e) => e.rule === 'period_balance_grouping')?.sourceControlId ?? null,
  });
  transaction.confirmedType = review.confirmedType;
  transaction.confirmedStream = review.confirmedStream;
  transaction.confirmedTaxPeriod = review.confirmedTaxPeriod;
  transaction.classificationStatus = corrected ? 'corrected' : 'confirmed';
  transaction.corrections.push(...corrections);
  const validation = validateVatsaModel(next.model);
  next.validation = validation;
  next.validationOutcome = validation.outcome;
  next.reviewStatus = validation.outcome;
  next.active = true;
  appendEvent(next, corrected ? 'classification_corrected' : 'classification_confirmed', transactionId, actionBy, reason, review.actionAt);
  return next;
}

export interface ReviewAction {
  actionBy: string;
  reason: string;
  actionAt: string;
}

export function acceptVatsaStatement(statement: VatsaStatement, action: ReviewAction): VatsaStatement {
  assertAwaitingReview(statement);
  const actionBy = requireText(action.actionBy, 'Named preparer');
  const reason = requireText(action.reason, 'Acceptance reason');
  const validation = validateVatsaModel(statement.model);
  if (validation.outcome !== 'ready_for_user_review') throw new Error(ONLY_RECONCILED_ACCEPTED);
  const next = structuredClone(statement);
  next.validation = validation;
  next.validationOutcome = validation.outcome;
  next.reviewStatus = 'accepted';
  next.acceptedBy = actionBy;
  next.acceptedAt = action.actionAt;
  appendEvent(next, 'statement_accepted', null, actionBy, reason, action.actionAt);
  return next;
}

export function rejectVatsaStatement(statement: VatsaStatement, action: ReviewAction): VatsaStatement {
  assertAwaitingReview(statement);
  const actionBy = requireText(action.actionBy, 'Reviewer name');
  const reason = requireText(action.reason, 'Rejection reason');
  const next = structuredClone(statement);
  next.reviewStatus = 'rejected';
  next.active = false;
  next.rejectedBy = actionBy;
  next.rejectedAt = action.actionAt;
  next.rejectionReason = reason;
  appendEvent(next, 'statement_rejected', null, actionBy, reason, action.actionAt);
  return next;
}

export function supersedeVatsaStatement(
  statement: VatsaStatement,
  action: ReviewAction & { supersededByStatementId: string },
): VatsaStatement {
  assertStatementActive(statement);
  const actionBy = requireText(action.actionBy, 'Reviewer name');
  const reason = requireText(action.reason, 'Supersession reason');
  const replacement = requireText(action.supersededByStatementId, 'Replacement statement ID');
  if (replacement === statement.id) throw new Error(NO_SELF_SUPERSESSION);
  const next = structuredClone(statement);
  next.reviewStatus = 'superseded';
  next.active = false;
  next.supersededByStatementId = replacement;
  next.supersededBy = actionBy;
  next.supersededAt = action.actionAt;
  next.supersessionReason = reason;
  appendEvent(next, 'statement_superseded', null, actionBy, reason, action.actionAt);
  return next;
}
