// The audit log as the page shows and exports it: one row per event, newest first,
// with a readable lease reference and an event tag.
import type { AuditEvent } from '../../records.ts';

export interface AuditRow {
  id: string;
  timestamp: string;
  leaseReference: string;
  eventTag: string;
  actor: 'System' | 'User';
}

// Lease id to reference: the lease number trimmed, or the id's first 8 characters.
export function leaseNumbersById(leases: ReadonlyArray<{ id: string; input: { contract: { leaseNumber: string } } }>): Map<string, string> {
  const map = new Map<string, string>();
  for (const lease of leases) {
    const number = (lease.input?.contract?.leaseNumber ?? '').trim();
    map.set(lease.id, number !== '' ? number : lease.id.slice(0, 8));
  }
  return map;
}

const MODIFICATION_TAGS: Array<[string, string]> = [
  ['Floating rate change', 'FLOATING_RATE_MOD'],
  ['CPI / index escalation', 'CPI_REASSESSMENT'],
  ['Structural modification', 'STRUCTURAL_MOD'],
  ['Partial termination', 'PARTIAL_TERM'],
  ['Scope increase', 'SCOPE_INCREASE'],
];

export function auditEventTag(event: AuditEvent): string {
  switch (event.actionType) {
    case 'createLease':
      return 'INITIAL_MEASUREMENT';
    case 'modifyLease':
      return MODIFICATION_TAGS.find(([text]) => event.description.includes(text))?.[1] ?? 'LEASE_MODIFICATION';
    case 'deleteLease':
      return 'DELETE_LEASE';
    case 'createEntity':
      return 'CREATE_ENTITY';
    case 'deleteEntity':
      return 'DELETE_ENTITY';
    case 'systemBackup':
      return 'SYSTEM_BACKUP';
    default:
      return String(event.actionType).toUpperCase();
  }
}

const REFERENCE_PATTERNS = [/Created new lease (\S+) for/, /to lease (\S+) effective/, /Deleted lease (\S+) —/];

export function auditLeaseReference(event: AuditEvent, numbers: ReadonlyMap<string, string>): string {
  if (event.actionType === 'createEntity' || event.actionType === 'deleteEntity' || event.actionType === 'systemBackup') return '—';
  const known = numbers.get(event.targetId);
  if (known !== undefined && known.trim() !== '') return known;
  for (const pattern of REFERENCE_PATTERNS) {
    const m = pattern.exec(event.description);
    if (m) return m[1]!;
  }
  return event.targetId.slice(0, 8);
}

// Dates of the log read the South African way on screen and in the exported file
// alike, whatever the machine's language; times are the user's local clock.
export const AUDIT_LOCALE = 'en-ZA';

// The event's time for display: two-digit day, short month, full year, two-digit
// hour and minute, in the given locale and zone (the user's zone when not given); the
// raw text when it does not parse.
export function formatAuditTimestamp(timestamp: string, locale: string = AUDIT_LOCALE, timeZone?: string): string {
  const date = new Date(timestamp);
  if (Number.isNaN(date.getTime())) return timestamp;
  return timestampFormat(locale, timeZone).format(date);
}

// One formatter per locale and zone: making one costs far more than formatting, and a
// long log formats thousands of times.
const timestampFormats = new Map<string, Intl.DateTimeFormat>();
function timestampFormat(locale: string, timeZone: string | undefined): Intl.DateTimeFormat {
  const key = `${locale}|${timeZone ?? ''}`;
  let format = timestampFormats.get(key);
  if (!format) {
    format = new Intl.DateTimeFormat(locale, { day: '2-digit', month: 'short', year: 'numeric', hour: '2-digit', minute: '2-digit', timeZone });
    timestampFormats.set(key, format);
  }
  return format;
}

export interface AuditFormat {
  locale?: string;
  timeZone?: string;
}

export function toAuditRows(events: readonly AuditEvent[], numbers: ReadonlyMap<string, string>, format: AuditFormat = {}): AuditRow[] {
  const collator = new Intl.Collator();
  // Array.prototype.sort is stable: events with equal times keep their stored order.
  const sorted = [...events].sort((a, b) => collator.compare(b.timestamp, a.timestamp));
  return sorted.map((event, position) => ({
    id: `${event.timestamp}-${event.targetId}-${position}`,
    timestamp: formatAuditTimestamp(event.timestamp, format.locale, format.timeZone),
    leaseReference: auditLeaseReference(event, numbers),
    eventTag: auditEventTag(event),
    actor: event.actionType === 'systemBackup' ? 'System' : 'User',
  }));
}
