// What a statement read from a PDF does to a client's evidence. The plan is made from
// the evidence as it stands when the read ends, so a review recorded on the page while
// the PDF was being read is kept, and the statement that is active at that moment is
// the one a replacement supersedes.
import { createVatsaStatement, rejectVatsaStatement } from '../statement/evidence.ts';
import { buildVatsaModel } from '../statement/model.ts';
import { supersedeInEvidence } from '../statement/supersession.ts';
import type { SarsAccountEvidence, VatsaSourceDocument } from '../statement/types.ts';
import { errorText } from '@tolvar/web/bridge';

export const IMPORT_TEXTS = {
  noPreparer: 'Enter the preparer name before importing a VATSA PDF.',
  reading: 'Reading the VATSA PDF locally…',
  notImported: 'The statement was not imported: ',
  duplicate: 'This exact source hash already exists. The existing statement was selected and no duplicate was added.',
  vatMismatch: 'The source VAT number does not match this client. The statement was retained as rejected evidence and was not made active.',
  vatMismatchReason: 'Source VAT number does not match the selected client.',
  failedValidation:
    'The statement was extracted but failed evidence validation. It was retained as rejected, non-active evidence and the current active statement was not changed.',
  needsReason: 'Explain why the new statement replaces the current active statement, then select the PDF again.',
  replaced: 'Replacement imported locally. The prior statement was retained as superseded evidence.',
  imported: 'Statement imported locally and opened for review.',
} as const;

export interface ImportFacts {
  /** The trimmed preparer name, checked before the read began. */
  preparer: string;
  /** The review reason as the page holds it when the read ends. */
  reason: string;
  /** The moment the import is recorded. */
  now: Date;
  clientVatNumber: string | null | undefined;
}

export interface ImportPlan {
  /** The evidence to store, or null when nothing is stored. */
  evidence: SarsAccountEvidence | null;
  message: string;
  /** The statement the page selects afterwards, or null to keep the selection. */
  selectId: string | null;
  /** Whether the selected transaction and the review reason are cleared. */
  clearReview: boolean;
}

export function newVatsaStatementId(sourceSha256: string, now: Date): string {
  return `vatsa-${sourceSha256.slice(0, 16)}-${now.getTime().toString(36)}`;
}

const digitsOf = (text: string | null | undefined) => (text ?? '').replace(/\D/g, '');

export function planStatementImport(evidence: SarsAccountEvidence, document: VatsaSourceDocument, facts: ImportFacts): ImportPlan {
  const refused = (message: string, selectId: string | null = null): ImportPlan => ({ evidence: null, message, selectId, clearReview: false });
  try {
    const duplicate = evidence.statements.find((statement) => statement.model.source.sourceSha256 === document.sourceSha256);
    if (duplicate) return refused(IMPORT_TEXTS.duplicate, duplicate.id);

    const at = facts.now.toISOString();
    const id = newVatsaStatementId(document.sourceSha256, facts.now);
    let statement = createVatsaStatement(buildVatsaModel(document), { id, importedBy: facts.preparer, importedAt: at });

    const clientDigits = digitsOf(facts.clientVatNumber);
    if (clientDigits !== '' && digitsOf(document.sourceVatNumber) !== clientDigits) {
      if (statement.active) {
        statement = rejectVatsaStatement(statement, { actionBy: facts.preparer, reason: IMPORT_TEXTS.vatMismatchReason, actionAt: at });
      }
      return { evidence: { ...evidence, statements: [...evidence.statements, statement] }, message: IMPORT_TEXTS.vatMismatch, selectId: id, clearReview: false };
    }
    if (statement.validationOutcome === 'rejected') {
      return { evidence: { ...evidence, statements: [...evidence.statements, statement] }, message: IMPORT_TEXTS.failedValidation, selectId: id, clearReview: false };
    }

    const active = evidence.statements.find((candidate) => candidate.id === evidence.activeStatementId) ?? null;
    const reason = facts.reason.trim();
    if (active && reason === '') return refused(IMPORT_TEXTS.needsReason);

    let next: SarsAccountEvidence = { ...evidence, statements: [...evidence.statements, statement] };
    if (active) {
      next = supersedeInEvidence(next, active.id, { supersededByStatementId: id, actionBy: facts.preparer, reason, actionAt: at });
    }
    return {
      evidence: { ...next, activeStatementId: id },
      message: active ? IMPORT_TEXTS.replaced : IMPORT_TEXTS.imported,
      selectId: id,
      clearReview: true,
    };
  } catch (error) {
    return refused(IMPORT_TEXTS.notImported + errorText(error));
  }
}
