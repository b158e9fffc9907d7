// The statement of account as read, modelled, validated, reviewed and controlled at the
// year end. Positions are PDF points at scale 1 (y grows upwards); amounts are integer
// cents, null where nothing usable is printed.

export type PrintedSign = 'positive' | 'negative' | 'zero' | 'missing' | 'ambiguous';

export interface PrintedAmount {
  raw: string | null;
  cents: number | null;
  printedSign: PrintedSign;
}

export interface VatsaTextItem {
  rawText: string;
  x: number;
  y: number;
  width: number;
  height: number;
  hasEOL: boolean;
  extractionIndex: number;
}

export type VatsaPageKind = 'statement_table' | 'statement_table_continuation' | 'general_information';
export type VatsaProfileId = 'vatsa-short-v1' | 'vatsa-complex-v1';

export interface VatsaPage {
  pageNumber: number;
  rotation: number;
  width: number;
  height: number;
  kind: VatsaPageKind;
  textItems: VatsaTextItem[];
}

export const AMOUNT_KEYS = ['transactionValue', 'tax', 'penalty', 'interest', 'accountBalance'] as const;
export type AmountKey = (typeof AMOUNT_KEYS)[number];

export interface VatsaRow {
  sourcePage: number;
  sourceRow: number;
  sourceFragments: VatsaTextItem[];
  rawDate: string | null;
  parsedDate: string | null;
  rawReference: string | null;
  parsedReference: string | null;
  rawDescription: string;
  rawTaxPeriod: string | null;
  parsedTaxPeriod: string | null;
  transactionValue: PrintedAmount;
  tax: PrintedAmount;
  penalty: PrintedAmount;
  interest: PrintedAmount;
  accountBalance: PrintedAmount;
}

export interface VatsaSourceDocument {
  sourceFileName: string;
  sourceSha256: string;
  sourceSizeBytes: number;
  profileId: VatsaProfileId;
  pageCount: number;
  issueDate: string;
  statementPeriodStart: string;
  statementPeriodEnd: string;
  transactionYear: number;
  sourceVatNumber: string;
  pages: VatsaPage[];
  rows: VatsaRow[];
}

export type VatsaRejectionCode = 'malformed_pdf' | 'protected_pdf' | 'image_only_pdf' | 'unsupported_layout' | 'incomplete_document';

export type VatsaReadResult =
  | { outcome: 'rejected'; code: VatsaRejectionCode; message: string }
  | { outcome: 'extracted'; document: VatsaSourceDocument };

export const TRANSACTION_TYPES = [
  'return', 'assessment', 'refund', 'payment', 'interest', 'penalty', 'reversal', 'journal_correction', 'transfer', 'unknown',
] as const;
export type TransactionType = (typeof TRANSACTION_TYPES)[number];
export const STREAMS = ['vat', 'diesel', 'account'] as const;
export type Stream = (typeof STREAMS)[number];
export const CLASSIFICATION_STATUSES = ['unresolved', 'proposed', 'confirmed', 'corrected'] as const;
export type ClassificationStatus = (typeof CLASSIFICATION_STATUSES)[number];
export const EVIDENCE_RULES = [
  'description', 'period_balance_grouping', 'reference_structure', 'manual_confirmation', 'manual_correction',
] as const;
export type EvidenceRule = (typeof EVIDENCE_RULES)[number];

export interface ClassificationEvidence {
  rule: EvidenceRule;
  detail: string;
  sourcePage: number;
  sourceRow: number;
  sourceControlId: string | null;
}

export interface ClassificationCorrection {
  id: string;
  field: 'type' | 'stream' | 'tax_period';
  previousValue: string | null;
  correctedValue: string;
  reason: string;
  actionBy: string;
  actionAt: string;
}

export interface VatsaTransaction {
  id: string;
  rawRow: VatsaRow;
  canonicalMovementCents: number | null;
  proposedType: TransactionType;
  confirmedType: TransactionType | null;
  proposedStream: Stream | null;
  confirmedStream: Stream | null;
  proposedTaxPeriod: string | null;
  confirmedTaxPeriod: string | null;
  classificationStatus: ClassificationStatus;
  classificationEvidence: ClassificationEvidence[];
  corrections: ClassificationCorrection[];
}

export const CONTROL_TYPES = [
  'vat_balance', 'diesel_balance', 'cumulative_balance', 'closing_balance', 'unallocated_payments', 'ageing_total',
] as const;
export type ControlType = (typeof CONTROL_TYPES)[number];
export const SOURCE_KINDS = ['printed_row', 'printed_supplementary', 'derived_cross_check'] as const;
export type SourceKind = (typeof SOURCE_KINDS)[number];

export const AGEING_KEYS = ['current', 'days30', 'days60', 'days90', 'days120Plus', 'total'] as const;
export type AgeingBuckets = Record<(typeof AGEING_KEYS)[number], PrintedAmount>;

export interface VatsaControl {
  id: string;
  controlType: ControlType;
  sourceKind: SourceKind;
  stream: Stream;
  taxPeriod: string | null;
  sourcePage: number;
  sourceRow: number | null;
  sourceFragments: VatsaTextItem[];
  rawRow: VatsaRow | null;
  transactionValue: PrintedAmount;
  tax: PrintedAmount;
  penalty: PrintedAmount;
  interest: PrintedAmount;
  accountBalance: PrintedAmount;
  ageingBuckets: AgeingBuckets | null;
}

export interface VatsaModel {
  schemaVersion: 1;
  source: VatsaSourceDocument;
  transactions: VatsaTransaction[];
  controls: VatsaControl[];
}

export const VATSA_CHECK_CODES = [
  'document_identification', 'page_sequence', 'row_reconstruction', 'duplicate_rows', 'amount_columns', 'printed_signs',
  'transaction_components', 'period_stream_controls', 'account_balance_chain', 'cumulative_control', 'closing_balance',
  'ageing_total', 'unallocated_payments', 'unknown_balance_movement', 'classification_types', 'classification_streams',
  'classification_periods', 'classification_confirmation', 'automatic_posting_disabled',
] as const;
export type VatsaCheckCode = (typeof VATSA_CHECK_CODES)[number];
export type CheckResult = 'pass' | 'manual' | 'fail';
export type CheckScope = 'document' | 'transaction' | 'group' | 'control';

export interface VatsaCheck {
  id: string;
  code: VatsaCheckCode;
  result: CheckResult;
  message: string;
  scope: CheckScope;
  sourcePage: number | null;
  sourceRow: number | null;
  stream: Stream | null;
  taxPeriod: string | null;
  field: string | null;
  expectedCents: number | null;
  actualCents: number | null;
  residualCents: number | null;
  evidenceIds: string[];
}

export type VatsaOutcome = 'ready_for_user_review' | 'full_manual_review_required' | 'rejected';
export const VATSA_OUTCOMES: readonly VatsaOutcome[] = ['ready_for_user_review', 'full_manual_review_required', 'rejected'];
export const VATSA_OUTCOME_LABELS: Record<VatsaOutcome, string> = {
  ready_for_user_review: 'Ready for user review',
  full_manual_review_required: 'Full manual review required',
  rejected: 'Rejected',
};

export interface VatsaValidation {
  schemaVersion: 1;
  outcome: VatsaOutcome;
  outcomeLabel: string;
  checks: VatsaCheck[];
  rejectionReasons: string[];
  manualReviewReasons: string[];
  derivedOpeningBalanceCents: number | null;
  automaticPostingAllowed: false;
}

export type ReviewStatus = VatsaOutcome | 'accepted' | 'superseded';
export const REVIEW_STATUSES: readonly ReviewStatus[] = [
  'ready_for_user_review', 'full_manual_review_required', 'accepted', 'rejected', 'superseded',
];
export const REVIEW_ACTIONS = [
  'classification_confirmed', 'classification_corrected', 'statement_accepted', 'statement_rejected', 'statement_superseded',
] as const;
export type ReviewAction = (typeof REVIEW_ACTIONS)[number];

export interface VatsaReviewEvent {
  id: string;
  action: ReviewAction;
  statementId: string;
  transactionId: string | null;
  actionBy: string;
  actionAt: string;
  reason: string;
}

export interface VatsaStatement {
  schemaVersion: 1;
  id: string;
  extractionOutcome: 'extracted';
  validationOutcome: VatsaOutcome;
  reviewStatus: ReviewStatus;
  active: boolean;
  importedBy: string;
  importedAt: string;
  model: VatsaModel;
  validation: VatsaValidation;
  reviewEvents: VatsaReviewEvent[];
  acceptedBy: string | null;
  acceptedAt: string | null;
  rejectedBy: string | null;
  rejectedAt: string | null;
  rejectionReason: string | null;
  supersededByStatementId: string | null;
  supersededBy: string | null;
  supersededAt: string | null;
  supersessionReason: string | null;
}

export interface YearEndReconcilingItem {
  id: string;
  description: string;
  amountCents: number;
  reason: string;
  evidenceReference: string;
  actionBy: string;
  createdAt: string;
}

export type SignConvention = 'same_as_sars_raw' | 'inverse_of_sars_raw';
export type AccountingPresentation = 'asset_receivable' | 'liability_payable';

export interface VatsaYearEndControl {
  schemaVersion: 1;
  id: string;
  statementId: string;
  reportingDate: string;
  booksVatControlBalanceCents: number | null;
  booksBalanceSignConvention: SignConvention | null;
  reconcilingItems: YearEndReconcilingItem[];
  accountingPresentation: AccountingPresentation | null;
  preparedBy: string;
  preparedAt: string | null;
}

export interface SarsAccountEvidence {
  schemaVersion: 1;
  activeStatementId: string | null;
  statements: VatsaStatement[];
  yearEndControls: VatsaYearEndControl[];
}
