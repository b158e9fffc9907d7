// Superseding the active statement inside the client's evidence: the replacement
// becomes the active statement only when it is itself active and not superseded;
// otherwise no statement is active, as when none exists.
import { supersedeVatsaStatement, type ReviewAction } from './evidence.ts';
import type { SarsAccountEvidence, VatsaStatement } from './types.ts';

/** The id the evidence should hold as active after a supersession by `replacementId`. */
export function activeIdAfterSupersession(statements: readonly VatsaStatement[], replacementId: string): string | null {
  const replacement = statements.find((statement) => statement.id === replacementId);
  return replacement && replacement.active === true && replacement.reviewStatus !== 'superseded' ? replacement.id : null;
}

/** Throws the review operation's refusal; the evidence given is never changed. */
export function supersedeInEvidence(
  evidence: SarsAccountEvidence,
  statementId: string,
  action: ReviewAction & { supersededByStatementId: string },
): SarsAccountEvidence {
  const statement = evidence.statements.find((candidate) => candidate.id === statementId);
  if (!statement) throw new Error('The statement to supersede is unavailable.');
  const superseded = supersedeVatsaStatement(statement, action);
  const statements = evidence.statements.map((candidate) => (candidate.id === statementId ? superseded : candidate));
  return { ...evidence, statements, activeStatementId: activeIdAfterSupersession(statements, superseded.supersededByStatementId ?? '') };
}
