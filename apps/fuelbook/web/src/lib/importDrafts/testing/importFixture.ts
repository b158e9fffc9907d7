// A company with a printed sheet for tank TA1 in week 2026-W10 (2 to 8 March 2026), and
// builders for the readings, runs and evidence an import of its returned PDF carries.
import { claimFixture, weekSheet } from '../../claim/testing/claimFixture.ts';
import type { CaptureRow, DieselDocument, EvidenceRecord } from '../../model/document.ts';
import { buildSheetPages } from '../../model/sheets.ts';
import type { CloseField, RowField } from '../fields.ts';
import type { CloseCandidate, FieldCandidate, FieldValue, RowCandidateSet, WeeklyPdfImport } from '../types.ts';

export const SHEET_ID = 'sheet-w10';
export const PRINTED_ID = 'KARO-TA1-2026-W10';
export const HASH_A = 'a'.repeat(64);
export const HASH_B = 'b'.repeat(64);
export const IMPORTED_AT = '2026-03-10T09:00:00.000Z';

export function importFixture(): DieselDocument {
  const doc = claimFixture();
  return {
    ...doc,
    operators: [{ id: 'op-1', code: 'OP1', name: 'Sipho Dlamini', active: true }],
    locations: [{ id: 'loc-1', code: 'BLK4', name: 'Block 4', active: true }],
    sheets: [{ ...weekSheet(SHEET_ID, '2026-W10', '2026-03-02', '2026-03-08', 'Printed'), pages: buildSheetPages(20) }],
  };
}

export function typedRow(rowNumber: number, fields: Partial<CaptureRow> = {}): CaptureRow {
  return {
    id: `row-typed-${rowNumber}`, sheetId: SHEET_ID, rowNumber, date: '2026-03-03', time: '07:30', assetCode: 'TR01', litres: 120,
    meterReading: null, operatorCode: 'OP1', activityCode: 'PLOUGH', locationCode: '', voided: false, voidInitials: '', replacesRowId: '',
    notes: '', ...fields,
  };
}

/** A confident, exact reading of a field on the page that prints it. */
export function reading(value: FieldValue, page: number, rowNumber?: number, more: Partial<FieldCandidate> = {}): FieldCandidate {
  return {
    value,
    confidence: 'high',
    rawSuggestion: value === null ? '' : String(value),
    source: { pageNumber: page, ...(rowNumber === undefined ? {} : { rowNumber }), region: 'v1.issue.field' },
    modelConfidence: 0.97,
    domainConfidence: 1,
    combinedConfidence: 0.98,
    suggestionStatus: 'high_confidence_suggestion',
    alternatives: [],
    confidenceExplanation: 'model 97% · domain 100% · alignment 100%',
    validationWarnings: [],
    cropHash: 'c'.repeat(64),
    recognizerId: 'paddleocr',
    recognizerVersion: 'PP-OCRv4_rec',
    modelSha256: 'd'.repeat(64),
    preprocessingVersion: 'tolvar-fixed-form-ink-v2',
    ...more,
  };
}

/** The readings of a printed row on page 1 (rows 1-10) or 2 (rows 11-20). */
export function rowReadings(rowNumber: number, values: Partial<Record<RowField, FieldValue>>, more: Partial<FieldCandidate> = {}): RowCandidateSet {
  const page = rowNumber <= 10 ? 1 : 2;
  const fields: RowCandidateSet['fields'] = {};
  for (const [field, value] of Object.entries(values) as [RowField, FieldValue][]) fields[field] = reading(value, page, rowNumber, more);
  return { rowNumber, fields };
}

export function closeReadings(values: Partial<Record<CloseField, FieldValue>>, more: Partial<FieldCandidate> = {}): CloseCandidate {
  const fields: CloseCandidate['fields'] = {};
  for (const [field, value] of Object.entries(values) as [CloseField, FieldValue][]) fields[field] = reading(value, 3, undefined, more);
  return { pageNumber: 3, fields };
}

export function importRun(id: string, sha256 = HASH_A, importedAt = IMPORTED_AT): WeeklyPdfImport {
  return {
    schemaVersion: 1,
    id,
    sheetId: SHEET_ID,
    printedSheetId: PRINTED_ID,
    evidenceId: `ev-weekly-pdf-${sha256.slice(0, 24)}`,
    originalFilename: 'returned.pdf',
    sha256,
    sizeBytes: 120_000,
    formVersion: 'v1',
    extractorVersion: 'tolvar-weekly-pdf-handwriting-prefill-v1',
    recognitionMode: 'local_handwriting_prefill',
    importedAt,
    pageNumbers: [1, 2, 3],
    pageProvenance: [],
    processingDurationMs: 900,
    rows: [],
    close: { sourcePageNumber: 3, fields: {} },
  };
}

export function pdfEvidence(sha256 = HASH_A, createdAt = IMPORTED_AT): EvidenceRecord {
  return {
    id: `ev-weekly-pdf-${sha256.slice(0, 24)}`, kind: 'weekly_sheet_pdf', localPath: `/data/entities/biz/evidence/returned-weekly-sheet-${sha256}.pdf`,
    mimeType: 'application/pdf', sha256, originalFilename: 'returned.pdf', sizeBytes: 120_000, pageNumbers: [1, 2, 3], sheetId: PRINTED_ID,
    formVersion: 'v1', businessCode: 'KARO', tankCode: 'TA1', isoWeek: '2026-W10', qualityWarnings: [], createdAt,
    notes: 'Managed local copy of a verified returned weekly-sheet PDF.',
  };
}
