// Evidence of returned weekly sheets: records are never edited or deleted; a
// correction files a new record and marks the old one superseded, with the reason.
import type { EvidenceRecord } from './document.ts';

const MEDIA_TYPES: Record<string, string> = {
  '.png': 'image/png', '.jpg': 'image/jpeg', '.jpeg': 'image/jpeg', '.webp': 'image/webp', '.gif': 'image/gif', '.pdf': 'application/pdf',
};

export function mimeTypeOfPath(path: string): string {
  const m = /\.[^./\\]+$/.exec((path ?? '').toLowerCase());
  return (m && MEDIA_TYPES[m[0]]) || 'application/octet-stream';
}

export function hasLocalFile(record: Pick<EvidenceRecord, 'localPath'>): boolean {
  return (record.localPath ?? '').trim() !== '';
}

export function isActiveEvidence(record: Pick<EvidenceRecord, 'status'>): boolean {
  return record.status !== 'superseded';
}

export interface EvidenceIdentity {
  sheetId: string;
  businessCode: string;
  tankCode: string;
  isoWeek: string;
  formVersion?: string;
}

export interface FileScanPageInput {
  path: string;
  target: EvidenceIdentity;
  decoded?: EvidenceIdentity | null;
  existing: readonly EvidenceRecord[];
  id: string;
  mimeType: string;
  formVersion: string;
  createdAt: string;
  notes?: string;
  supersedesEvidenceId?: string;
}

export function fileScanPageEvidence(input: FileScanPageInput): { ok: true; record: EvidenceRecord } | { ok: false; errors: string[] } {
  const path = (input.path ?? '').trim();
  if (!path) return { ok: false, errors: ['Choose a PDF file to attach.'] };
  const { target, decoded } = input;
  if (decoded && decoded.sheetId !== target.sheetId) {
    return {
      ok: false,
      errors: [`This PDF is sheet ${decoded.sheetId}. You are filing evidence for ${target.sheetId}. Choose the PDF for this sheet.`],
    };
  }
  const taken = input.existing.some(
    (r) => r.kind === 'scan_page' && isActiveEvidence(r) && r.sheetId === target.sheetId && (r.pageNumber ?? 1) === 1 && r.id !== input.supersedesEvidenceId,
  );
  if (taken) {
    return { ok: false, errors: [`Evidence is already attached for ${target.sheetId}. Use "Correct this evidence" to replace it.`] };
  }
  const identity = decoded ?? target;
  const record: EvidenceRecord = {
    id: input.id,
    kind: 'scan_page',
    localPath: path,
    mimeType: input.mimeType,
    sheetId: identity.sheetId,
    pageNumber: 1,
    formVersion: decoded?.formVersion ?? input.formVersion,
    businessCode: identity.businessCode,
    tankCode: identity.tankCode,
    isoWeek: identity.isoWeek,
    qualityWarnings: [],
    createdAt: input.createdAt,
    notes: (input.notes ?? '').trim(),
    identitySource: decoded ? 'pdf_decoded' : 'unverified',
    status: 'active',
  };
  if (input.supersedesEvidenceId) record.supersedesEvidenceId = input.supersedesEvidenceId;
  return { ok: true, record };
}

export function supersedeEvidence(
  records: readonly EvidenceRecord[],
  id: string,
  replacementId: string,
  time: string,
  reason: string,
): { ok: true; records: EvidenceRecord[] } | { ok: false; message: string } {
  const why = (reason ?? '').trim();
  if (!why) return { ok: false, message: 'Give a short reason for the correction.' };
  const record = records.find((r) => r.id === id);
  if (!record) return { ok: false, message: 'The evidence record no longer exists.' };
  if (!isActiveEvidence(record)) return { ok: false, message: 'This evidence record is already superseded.' };
  return {
    ok: true,
    records: records.map((r) =>
      r === record ? { ...r, status: 'superseded', supersededAt: time, supersededReason: why, supersededByEvidenceId: replacementId } : r,
    ),
  };
}

/** Files the replacement, then supersedes the old record by it; either failure changes nothing. */
export function correctEvidence(
  records: readonly EvidenceRecord[],
  oldId: string,
  reason: string,
  time: string,
  replacement: Omit<FileScanPageInput, 'existing' | 'createdAt' | 'supersedesEvidenceId'>,
): { ok: true; records: EvidenceRecord[]; record: EvidenceRecord } | { ok: false; errors: string[] } {
  const filed = fileScanPageEvidence({ ...replacement, existing: records, createdAt: time, supersedesEvidenceId: oldId });
  if (!filed.ok) return filed;
  const superseded = supersedeEvidence(records, oldId, filed.record.id, time, reason);
  if (!superseded.ok) return { ok: false, errors: [superseded.message] };
  return { ok: true, records: [...superseded.records, filed.record], record: filed.record };
}
