// The records of an import run: what the reader proposed for each field of a returned
// sheet, how a person reviewed it, and the acknowledgement that binds the reviewed
// draft. Runs are kept in the company document's `weeklyPdfImports` list.
import type { DieselDocument } from '../model/document.ts';
import type { CandidateSource, ConfidenceLabel, FieldCandidate, SuggestionStatus } from '../recognition/fieldCandidate.ts';
import type { FieldValue } from '../recognition/parsedField.ts';
import type { CloseField, RowField } from './fields.ts';

export type { FieldCandidate, FieldValue, SuggestionStatus };
export type ReviewConfidence = ConfidenceLabel;
export type ReviewState = 'suggested' | 'preserved' | 'unreadable' | 'confirmed' | 'corrected';

/** Where on the paper a value was read: page, printed row (issue rows only) and form region. */
export type FieldSource = CandidateSource;

/** The candidates of one printed row. */
export interface RowCandidateSet {
  rowNumber: number;
  fields: Partial<Record<RowField, FieldCandidate>>;
}

/** The candidates of the close page. */
export interface CloseCandidate {
  pageNumber: number;
  fields: Partial<Record<CloseField, FieldCandidate>>;
}

/** What a review keeps of its candidate's reasoning, when there was a candidate. */
export const COPIED_FROM_CANDIDATE = [
  'modelConfidence', 'domainConfidence', 'combinedConfidence', 'suggestionStatus', 'alternatives', 'confidenceExplanation',
  'validationWarnings', 'cropHash', 'recognizerId', 'recognizerVersion', 'modelSha256', 'preprocessingVersion',
] as const;

/** One field's review: the reader's proposal and the value the draft holds for it. */
export interface FieldReview extends Partial<Pick<FieldCandidate, (typeof COPIED_FROM_CANDIDATE)[number]>> {
  source: FieldSource;
  confidence: ReviewConfidence;
  rawSuggestion?: string;
  acceptedValue: FieldValue;
  reviewState: ReviewState;
  reviewedBy?: string;
  reviewedAt?: string;
  bulkAttested?: boolean;
}

export interface RowReview {
  printedRowNumber: number;
  captureRowId: string;
  fields: Partial<Record<RowField, FieldReview>>;
}

export interface CloseReview {
  sourcePageNumber: number;
  fields: Partial<Record<CloseField, FieldReview>>;
}

export interface ImportAcknowledgement {
  statement: string;
  reviewer: string;
  acknowledgedAt: string;
  reviewedDraftFingerprint: string;
}

/** One import of a returned sheet PDF into a generated sheet. */
export interface WeeklyPdfImport {
  schemaVersion: number;
  id: string;
  sheetId: string;
  printedSheetId: string;
  evidenceId: string;
  originalFilename: string;
  sha256: string;
  sizeBytes: number;
  formVersion: string;
  extractorVersion: string;
  recognitionMode: string;
  importedAt: string;
  pageNumbers: number[];
  pageProvenance?: unknown[];
  processingDurationMs?: number;
  recognition?: Record<string, unknown>;
  recognitionSummary?: Record<string, unknown>;
  rows: RowReview[];
  close: CloseReview;
  acknowledgement?: ImportAcknowledgement;
  supersededAt?: string;
  supersededByRunId?: string;
  withdrawnAt?: string;
  withdrawnBy?: string;
  withdrawnNote?: string;
  [key: string]: unknown;
}

/** Addresses one reviewed field: a field of a printed row, or of the close page. */
export type ReviewTarget =
  | { kind: 'row'; printedRowNumber: number; field: RowField }
  | { kind: 'close'; field: CloseField };

export type Refusal = { ok: false; message: string };

/** The runs a document holds (its stored list is kept loosely typed). */
export function importRunsOf(doc: Pick<DieselDocument, 'weeklyPdfImports'>): WeeklyPdfImport[] {
  return (doc.weeklyPdfImports ?? []) as WeeklyPdfImport[];
}
