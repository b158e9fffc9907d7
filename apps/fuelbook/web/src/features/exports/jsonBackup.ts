// The full JSON backup of the company document: its file name and text, and the
// checks a chosen backup passes before it may replace the open document.
import type { DieselDocument } from '../../lib/model/document.ts';
import { normalizeDocument } from '../../lib/model/normalize.ts';

export const LOGBOOK_FILE_REFUSAL =
  'This looks like an older LogbookFile backup. Export a DieselDocument backup from Exports, or restore via the legacy path if you still have one.';

/** "Diesel-Refund-Document-Backup-{name}-{YYYY-MM-DD}.json" with today's date in UTC. */
export function backupFileName(businessName: string, now: Date): string {
  const name = businessName.replace(/[^A-Za-z0-9]+/g, '-') || 'client';
  return `Diesel-Refund-Document-Backup-${name}-${now.toISOString().slice(0, 10)}.json`;
}

export const backupText = (doc: DieselDocument): string => JSON.stringify(doc, null, 2);

export type BackupRead = { ok: true; doc: DieselDocument } | { ok: false; message: string };

/** The backup's text as a current document, or why it cannot replace the open one. */
export function readBackup(text: string, now: string): BackupRead {
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return { ok: false, message: 'The selected file is not valid JSON.' };
  }
  if (!value || typeof value !== 'object' || Array.isArray(value)) return { ok: false, message: 'The backup file does not contain a diesel document.' };
  const record = value as Record<string, unknown>;
  if ('client' in record && 'usage' in record && !('business' in record)) return { ok: false, message: LOGBOOK_FILE_REFUSAL };
  if (!record.business || typeof record.business !== 'object' || Array.isArray(record.business)) {
    return { ok: false, message: 'The backup is missing company (business) details.' };
  }
  const doc = normalizeDocument(record, now);
  if (doc.schemaVersion !== 5) return { ok: false, message: 'Could not migrate the backup into the current document format.' };
  return { ok: true, doc };
}

export function replaceQuestion(doc: DieselDocument): string {
  const name = typeof doc.business?.name === 'string' && doc.business.name !== '' ? doc.business.name : 'unnamed company';
  return `Replace the current diesel document with the backup for "${name}"? The current data will be overwritten.`;
}
