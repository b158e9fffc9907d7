// The stored record of one import and the managed evidence record filed with it, made
// from what was read locally and what the native side confirmed of its managed copy.
import type { EvidenceRecord, WeeklySheet } from '../../lib/model/document.ts';
import type { CloseCandidate, RowCandidateSet, WeeklyPdfImport } from '../../lib/importDrafts/index.ts';
import { HANDWRITING_MODEL, PREPROCESSING_VERSION } from '../../lib/recognition/modelIdentity.ts';
import type { SheetIdentity } from '../../lib/recognition/sheetIdentity.ts';

export const EXTRACTOR_VERSION = 'tolvar-weekly-pdf-handwriting-prefill-v1';
export const RECOGNITION_MODE = 'local_handwriting_prefill';
export const PENDING_MANAGED_COPY = '__pending_managed_copy__';
export const MANAGED_COPY_NOTE = 'Managed local copy of a verified returned weekly-sheet PDF.';

export interface PageProvenance {
  filePageNumber: number;
  decodedPageNumber: number;
  identitySource: 'qr' | 'text';
  rotationDegrees: number;
  widthPx: number;
  heightPx: number;
  renderDpi: number;
  alignment?: unknown;
}

/** What the panel holds between reading a PDF and committing it; never stored. */
export interface PreparedImport {
  sourcePath: string;
  originalFilename: string;
  sha256: string;
  sizeBytes: number;
  identity: SheetIdentity;
  pageProvenance: PageProvenance[];
  processingDurationMs: number;
  rowCandidates: RowCandidateSet[];
  closeCandidate: CloseCandidate | null;
  recognitionDurationMs: number;
  warnings: string[];
  summary: Record<string, unknown>;
}

/** The last segment of a path, whichever separator it uses. */
export function fileNameOf(path: string): string {
  const parts = path.split(/[\\/]/);
  return parts[parts.length - 1] ?? path;
}

export const importRunId = (importedAtMs: number, sha256: string) => `pdf-${importedAtMs}-${sha256.slice(0, 12)}`;
export const pdfEvidenceId = (sha256: string) => `ev-weekly-pdf-${sha256.slice(0, 24)}`;

const distinctWarnings = (warnings: readonly string[]) => [...new Set(warnings.map((w) => (w ?? '').trim()).filter(Boolean))];

export interface ManagedCopy {
  originalFilename: string;
  managedPath: string;
  sha256: string;
  sizeBytes: number;
}

/** The run (without reviews, which applying it builds) and its evidence record, for the sheet. */
export function buildImportRecords(
  prepared: PreparedImport,
  sheet: WeeklySheet,
  importedAt: string,
  copy: ManagedCopy | null,
): { run: WeeklyPdfImport; evidence: EvidenceRecord } {
  const sha256 = copy?.sha256 ?? prepared.sha256;
  const originalFilename = copy?.originalFilename ?? prepared.originalFilename;
  const sizeBytes = copy?.sizeBytes ?? prepared.sizeBytes;
  const pageNumbers = prepared.identity.pageNumbers.slice().sort((a, b) => a - b);
  const run: WeeklyPdfImport = {
    schemaVersion: 1,
    id: importRunId(Date.parse(importedAt), sha256),
    sheetId: sheet.id,
    printedSheetId: prepared.identity.sheetId,
    evidenceId: pdfEvidenceId(sha256),
    originalFilename,
    sha256,
    sizeBytes,
    formVersion: prepared.identity.formVersion,
    extractorVersion: EXTRACTOR_VERSION,
    recognitionMode: RECOGNITION_MODE,
    importedAt,
    pageNumbers,
    pageProvenance: prepared.pageProvenance,
    processingDurationMs: prepared.processingDurationMs,
    recognition: {
      recognizerId: HANDWRITING_MODEL.recognizerId,
      recognizerVersion: HANDWRITING_MODEL.recognizerVersion,
      runtime: HANDWRITING_MODEL.runtime,
      runtimeVersion: HANDWRITING_MODEL.runtimeVersion,
      modelSha256: HANDWRITING_MODEL.modelSha256,
      modelSizeBytes: HANDWRITING_MODEL.modelSizeBytes,
      preprocessingVersion: PREPROCESSING_VERSION,
      recognitionDurationMs: Math.round(prepared.recognitionDurationMs),
      warnings: distinctWarnings(prepared.warnings),
    },
    recognitionSummary: prepared.summary,
    rows: [],
    close: { sourcePageNumber: 3, fields: {} },
  };
  const evidence: EvidenceRecord = {
    id: run.evidenceId,
    kind: 'weekly_sheet_pdf',
    localPath: copy?.managedPath ?? PENDING_MANAGED_COPY,
    mimeType: 'application/pdf',
    sha256,
    originalFilename,
    sizeBytes,
    pageNumbers,
    importRunId: run.id,
    sheetId: prepared.identity.sheetId,
    formVersion: prepared.identity.formVersion,
    businessCode: prepared.identity.businessCode,
    tankCode: prepared.identity.tankCode,
    isoWeek: prepared.identity.isoWeek,
    qualityWarnings: [],
    createdAt: importedAt,
    notes: MANAGED_COPY_NOTE,
  };
  return { run, evidence };
}
