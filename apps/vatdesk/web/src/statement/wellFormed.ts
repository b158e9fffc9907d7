// Stored statement evidence, checked record by record when the store is loaded: what is
// malformed is dropped without a message, nothing is repaired or validated again, so
// the screens and the working paper only meet well-formed evidence.
import { createSarsAccountEvidence } from '../store/factories.ts';
import {
  AGEING_KEYS,
  AMOUNT_KEYS,
  CLASSIFICATION_STATUSES,
  CONTROL_TYPES,
  EVIDENCE_RULES,
  REVIEW_ACTIONS,
  REVIEW_STATUSES,
  SOURCE_KINDS,
  STREAMS,
  TRANSACTION_TYPES,
  VATSA_CHECK_CODES,
  VATSA_OUTCOMES,
  type SarsAccountEvidence,
  type VatsaStatement,
  type VatsaYearEndControl,
} from './types.ts';

type Check = (value: unknown) => boolean;
type Obj = Record<string, unknown>;

export const isRecord = (value: unknown): value is Obj => typeof value === 'object' && value !== null && !Array.isArray(value);
const text: Check = (v) => typeof v === 'string';
const integer: Check = (v) => Number.isSafeInteger(v);
const number: Check = (v) => typeof v === 'number' && Number.isFinite(v);
const boolean: Check = (v) => typeof v === 'boolean';
const orNull = (check: Check): Check => (v) => v === null || check(v);
const oneOf = (values: readonly unknown[]): Check => (v) => values.includes(v);
const exactly = (expected: unknown): Check => (v) => v === expected;
const listOf = (check: Check): Check => (v) => Array.isArray(v) && v.every(check);
const textOrNull = orNull(text);
const intOrNull = orNull(integer);

function shape(fields: Record<string, Check>): Check {
  const entries = Object.entries(fields);
  return (v) => isRecord(v) && entries.every(([key, check]) => key in v && check(v[key]));
}

const textItem = shape({ rawText: text, x: number, y: number, width: number, height: number, hasEOL: boolean, extractionIndex: integer });
const printedAmount = shape({ raw: textOrNull, cents: intOrNull, printedSign: oneOf(['positive', 'negative', 'zero', 'missing', 'ambiguous']) });
const amounts = Object.fromEntries(AMOUNT_KEYS.map((key) => [key, printedAmount]));
const row = shape({
  sourcePage: integer,
  sourceRow: integer,
  sourceFragments: listOf(textItem),
  rawDate: textOrNull,
  parsedDate: textOrNull,
  rawReference: textOrNull,
  parsedReference: textOrNull,
  rawDescription: text,
  rawTaxPeriod: textOrNull,
  parsedTaxPeriod: textOrNull,
  ...amounts,
});
const page = shape({
  pageNumber: integer,
  rotation: number,
  width: number,
  height: number,
  kind: oneOf(['statement_table', 'statement_table_continuation', 'general_information']),
  textItems: listOf(textItem),
});
const sourceDocument = shape({
  sourceFileName: text,
  sourceSha256: text,
  sourceSizeBytes: integer,
  profileId: oneOf(['vatsa-short-v1', 'vatsa-complex-v1']),
  pageCount: integer,
  issueDate: text,
  statementPeriodStart: text,
  statementPeriodEnd: text,
  transactionYear: integer,
  sourceVatNumber: text,
  pages: listOf(page),
  rows: listOf(row),
});
const evidenceItem = shape({ rule: oneOf(EVIDENCE_RULES), detail: text, sourcePage: integer, sourceRow: integer, sourceControlId: textOrNull });
const correction = shape({
  id: text,
  field: oneOf(['type', 'stream', 'tax_period']),
  previousValue: textOrNull,
  correctedValue: text,
  reason: text,
  actionBy: text,
  actionAt: text,
});
const transaction = shape({
  id: text,
  rawRow: row,
  canonicalMovementCents: intOrNull,
  proposedType: oneOf(TRANSACTION_TYPES),
  confirmedType: orNull(oneOf(TRANSACTION_TYPES)),
  proposedStream: orNull(oneOf(STREAMS)),
  confirmedStream: orNull(oneOf(STREAMS)),
  proposedTaxPeriod: textOrNull,
  confirmedTaxPeriod: textOrNull,
  classificationStatus: oneOf(CLASSIFICATION_STATUSES),
  classificationEvidence: listOf(evidenceItem),
  corrections: listOf(correction),
});
const ageingBuckets = shape(Object.fromEntries(AGEING_KEYS.map((key) => [key, printedAmount])));
const control = shape({
  id: text,
  controlType: oneOf(CONTROL_TYPES),
  sourceKind: oneOf(SOURCE_KINDS),
  stream: oneOf(STREAMS),
  taxPeriod: textOrNull,
  sourcePage: integer,
  sourceRow: intOrNull,
  sourceFragments: listOf(textItem),
  rawRow: orNull(row),
  ...amounts,
  ageingBuckets: orNull(ageingBuckets),
});
const model = shape({ schemaVersion: exactly(1), source: sourceDocument, transactions: listOf(transaction), controls: listOf(control) });
const check = shape({
  id: text,
  code: oneOf(VATSA_CHECK_CODES),
  result: oneOf(['pass', 'manual', 'fail']),
  message: text,
  scope: oneOf(['document', 'transaction', 'group', 'control']),
  sourcePage: intOrNull,
  sourceRow: intOrNull,
  stream: orNull(oneOf(STREAMS)),
  taxPeriod: textOrNull,
  field: textOrNull,
  expectedCents: intOrNull,
  actualCents: intOrNull,
  residualCents: intOrNull,
  evidenceIds: listOf(text),
});
const validation = shape({
  schemaVersion: exactly(1),
  outcome: oneOf(VATSA_OUTCOMES),
  outcomeLabel: oneOf(['Ready for user review', 'Full manual review required', 'Rejected']),
  checks: listOf(check),
  rejectionReasons: listOf(text),
  manualReviewReasons: listOf(text),
  derivedOpeningBalanceCents: intOrNull,
  automaticPostingAllowed: exactly(false),
});
const reviewEvent = shape({
  id: text,
  action: oneOf(REVIEW_ACTIONS),
  statementId: text,
  transactionId: textOrNull,
  actionBy: text,
  actionAt: text,
  reason: text,
});
export const isWellFormedStatement = shape({
  schemaVersion: exactly(1),
  id: text,
  extractionOutcome: exactly('extracted'),
  validationOutcome: oneOf(VATSA_OUTCOMES),
  reviewStatus: oneOf(REVIEW_STATUSES),
  active: boolean,
  importedBy: text,
  importedAt: text,
  model,
  validation,
  reviewEvents: listOf(reviewEvent),
  acceptedBy: textOrNull,
  acceptedAt: textOrNull,
  rejectedBy: textOrNull,
  rejectedAt: textOrNull,
  rejectionReason: textOrNull,
  supersededByStatementId: textOrNull,
  supersededBy: textOrNull,
  supersededAt: textOrNull,
  supersessionReason: textOrNull,
});
const yearEndItem = shape({
  id: text,
  description: text,
  amountCents: integer,
  reason: text,
  evidenceReference: text,
  actionBy: text,
  createdAt: text,
});
export const isWellFormedYearEndControl = shape({
  schemaVersion: exactly(1),
  id: text,
  statementId: text,
  reportingDate: text,
  booksVatControlBalanceCents: intOrNull,
  booksBalanceSignConvention: orNull(oneOf(['same_as_sars_raw', 'inverse_of_sars_raw'])),
  reconcilingItems: listOf(yearEndItem),
  accountingPresentation: orNull(oneOf(['asset_receivable', 'liability_payable'])),
  preparedBy: text,
  preparedAt: textOrNull,
});

export function normaliseSarsAccountEvidence(value: unknown): SarsAccountEvidence {
  if (!isRecord(value) || value.schemaVersion !== 1) return createSarsAccountEvidence();
  const statements: VatsaStatement[] = [];
  const ids = new Set<string>();
  for (const entry of Array.isArray(value.statements) ? value.statements : []) {
    if (!isWellFormedStatement(entry)) continue;
    const statement = entry as unknown as VatsaStatement;
    if (statement.id.trim() === '' || ids.has(statement.id)) continue;
    ids.add(statement.id);
    statements.push(statement);
  }
  const active = statements.find((s) => s.id === value.activeStatementId);
  const activeStatementId = active && active.active && active.reviewStatus !== 'superseded' ? active.id : null;
  const yearEndControls = (Array.isArray(value.yearEndControls) ? value.yearEndControls : []).filter(
    (entry): entry is VatsaYearEndControl => isWellFormedYearEndControl(entry) && ids.has((entry as Obj).statementId as string),
  );
  return { schemaVersion: 1, activeStatementId, statements, yearEndControls };
}
