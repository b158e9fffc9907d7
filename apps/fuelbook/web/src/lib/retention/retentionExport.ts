// The Excel backup a company removal needs: the company's retained files collected,
// the workbook built and proved, its SHA-256 taken, and the file offered for saving.
import { bytesToBase64 } from '@tolvar/web/base64';
import { call } from '../../commands.ts';
import type { DieselDocument } from '../model/document.ts';
import { sha256Hex } from '../sha256Hex.ts';
import { SHA_UNAVAILABLE, type RetainedFileEntry } from './retentionFiles.ts';
import { buildDocumentRetentionWorkbookBytes } from './retentionWorkbook.ts';

/** "Diesel-Company-Retention-{business}-{YYYY-MM-DD}.xlsx". */
export function retentionExcelFilename(doc: Pick<DieselDocument, 'business'>, date = new Date().toISOString().slice(0, 10)): string {
  const name = (doc.business?.name ?? '').replace(/[^A-Za-z0-9]+/g, '-') || 'company';
  return `Diesel-Company-Retention-${name}-${date}.xlsx`;
}

export type SaveWorkbook = (bytes: Uint8Array, filename: string) => Promise<string | null>;

/** Offers the bytes in the native save dialog; the saved path, or null on cancel. */
export const saveWorkbookBytes: SaveWorkbook = (bytes, filename) =>
  call('export_diesel_evidence_workbook', { bytesBase64: bytesToBase64(bytes), suggestedName: filename });

export interface RetentionExport {
  filename: string;
  byteLength: number;
  sha256: string;
  savedPath?: string;
  cancelled?: true;
}

export async function exportDocumentExcelForRetention(
  doc: DieselDocument,
  save: SaveWorkbook = saveWorkbookBytes,
  collect: (doc: DieselDocument) => Promise<RetainedFileEntry[]>,
): Promise<RetentionExport> {
  const filename = retentionExcelFilename(doc);
  const files = await collect(doc);
  const bytes = await buildDocumentRetentionWorkbookBytes(doc, files);
  const sha256 = await sha256Hex(bytes, SHA_UNAVAILABLE);
  const path = await save(bytes, filename);
  const result: RetentionExport = { filename, byteLength: bytes.length, sha256 };
  if (path === null) result.cancelled = true;
  else result.savedPath = path;
  return result;
}
