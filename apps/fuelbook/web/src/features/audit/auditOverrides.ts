// A reviewer's decision on an audit issue: open, resolved or accepted risk, with a
// note. One override per issue, replaced on every write; accepted risks need a note.
import type { AuditOverride, DieselDocument } from '../../lib/model/document.ts';

export type OverrideStatus = AuditOverride['status'];
export type OverrideResult = { ok: true; doc: DieselDocument } | { ok: false; error: string };

export const ACCEPTED_RISK_NEEDS_NOTE = 'Accepted risks require a reviewer note explaining the reason.';

export function saveAuditOverride(doc: DieselDocument, issueId: string, status: OverrideStatus, note: string, now: string): OverrideResult {
  const reviewerNote = note.trim();
  if (status === 'AcceptedRisk' && !reviewerNote) return { ok: false, error: ACCEPTED_RISK_NEEDS_NOTE };
  const kept = (doc.auditOverrides ?? []).filter((o) => o.issueId !== issueId);
  return { ok: true, doc: { ...doc, auditOverrides: [...kept, { issueId, status, reviewerNote, updatedAt: now }] } };
}

/** The note shown for an issue: the typed draft, else the stored note, else nothing. */
export function shownNote(doc: Pick<DieselDocument, 'auditOverrides'>, drafts: Readonly<Record<string, string>>, issueId: string): string {
  if (Object.prototype.hasOwnProperty.call(drafts, issueId)) return drafts[issueId];
  return (doc.auditOverrides ?? []).find((o) => o.issueId === issueId)?.reviewerNote ?? '';
}
