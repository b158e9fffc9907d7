// The page's side of the returned-sheet PDF commands: its own checks before a command
// is sent, and the checks of what comes back. Command errors reach the caller as the
// command gave them.
import { decodeBase64 } from '@tolvar/web/base64';
import type { Call } from '../commands.ts';
import type { ManagedPdfEvidence } from '../records.ts';

async function nativeCall(): Promise<Call> {
  return (await import('../commands.ts')).call;
}

function required(value: string, label: string): string {
  const trimmed = value.trim();
  if (!trimmed) throw new Error(`${label} is required.`);
  return trimmed;
}

const INVALID_BINARY = 'The native PDF reader returned an invalid binary response.';

/** The reply as a fresh byte array: Base64 text, an array of byte values, a byte view or a buffer. */
export function pdfBytesOfReply(reply: unknown): Uint8Array {
  if (typeof reply === 'string') {
    try {
      return decodeBase64(reply);
    } catch {
      throw new Error(INVALID_BINARY);
    }
  }
  if (reply instanceof ArrayBuffer) return new Uint8Array(reply.slice(0));
  if (ArrayBuffer.isView(reply)) {
    return new Uint8Array(reply.buffer.slice(reply.byteOffset, reply.byteOffset + reply.byteLength));
  }
  if (Array.isArray(reply) && reply.every((b) => Number.isInteger(b) && b >= 0 && b <= 255)) {
    return Uint8Array.from(reply as number[]);
  }
  throw new Error(INVALID_BINARY);
}

/** The picked PDF's bytes. */
export async function readReturnedSheetPdf(sourcePath: string, call?: Call): Promise<Uint8Array> {
  const path = required(sourcePath, 'PDF source path');
  const reply: unknown = await (call ?? (await nativeCall()))('read_returned_weekly_sheet_pdf', { sourcePath: path });
  return pdfBytesOfReply(reply);
}

const HEX64 = /^[0-9a-f]{64}$/;

function validEvidence(reply: unknown): reply is ManagedPdfEvidence {
  if (!reply || typeof reply !== 'object') return false;
  const r = reply as Record<string, unknown>;
  return (
    typeof r.originalFilename === 'string' && r.originalFilename !== '' &&
    typeof r.managedPath === 'string' && r.managedPath !== '' &&
    typeof r.sha256 === 'string' && HEX64.test(r.sha256.toLowerCase()) &&
    typeof r.sizeBytes === 'number' && Number.isSafeInteger(r.sizeBytes) && r.sizeBytes > 0 &&
    typeof r.alreadyExisted === 'boolean'
  );
}

export interface StoreReturnedPdfRequest {
  entityId: string;
  sourcePath: string;
  expectedSha256: string;
}

/** Files the reviewed PDF as the active company's managed evidence; `sha256` in lower case. */
export async function storeReturnedSheetPdf(request: StoreReturnedPdfRequest, call?: Call): Promise<ManagedPdfEvidence> {
  const entityId = required(request.entityId, 'Company id');
  const sourcePath = required(request.sourcePath, 'PDF source path');
  const expectedSha256 = request.expectedSha256.trim().toLowerCase();
  if (!HEX64.test(expectedSha256)) throw new Error('Expected PDF SHA-256 must be 64 hexadecimal characters.');
  const reply: unknown = await (call ?? (await nativeCall()))('store_returned_weekly_sheet_pdf', {
    entityId,
    sourcePath,
    expectedSha256,
  });
  if (!validEvidence(reply)) throw new Error('The native managed-evidence response was invalid.');
  return { ...reply, sha256: reply.sha256.toLowerCase() };
}
