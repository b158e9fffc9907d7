// The audit trail as CSV text, and its export through the native save dialog.
import { errorText } from '@tolvar/web/bridge';
import { call, isDesktopShell } from '../../commands.ts';
import type { AuditEvent } from '../../records.ts';
import { toAuditRows, type AuditFormat } from './auditRows.ts';

export function csvField(value: string): string {
  return /[",\n\r]/.test(value) ? `"${value.replace(/"/g, '""')}"` : value;
}

export function buildAuditTrailCsv(events: readonly AuditEvent[], numbers: ReadonlyMap<string, string>, format: AuditFormat = {}): string {
  const lines = ['Date,Lease Reference,Event Type,Actor'];
  for (const row of toAuditRows(events, numbers, format)) {
    lines.push([row.timestamp, row.leaseReference, row.eventTag, row.actor].map(csvField).join(','));
  }
  return lines.join('\r\n');
}

export function auditTrailFileName(now: Date = new Date()): string {
  return `Audit_Trail_${now.toISOString().replace(/[:.]/g, '-').slice(0, 19)}.csv`;
}

export interface AuditExportOutcome {
  cancelled: boolean;
  error: string | null;
}

export async function exportAuditTrail(events: readonly AuditEvent[], numbers: ReadonlyMap<string, string>): Promise<AuditExportOutcome> {
  if (!isDesktopShell()) return { cancelled: false, error: 'Export requires the desktop application.' };
  if (events.length === 0) return { cancelled: false, error: 'No audit events to export.' };
  try {
    const saved = await call('export_audit_trail_csv', { contents: buildAuditTrailCsv(events, numbers), suggestedName: auditTrailFileName() });
    return { cancelled: saved === null, error: null };
  } catch (e) {
    return { cancelled: false, error: errorText(e) };
  }
}
