import { describe, expect, it } from 'vitest';
import type { AuditEvent } from '../../records.ts';
import { auditTrailFileName, buildAuditTrailCsv, csvField } from './auditCsv.ts';
import { auditEventTag, auditLeaseReference, formatAuditTimestamp, leaseNumbersById, toAuditRows } from './auditRows.ts';

const event = (actionType: string, description = '', targetId = 'lease-0123456789', timestamp = '2026-01-31T10:15:30Z'): AuditEvent => ({
  timestamp,
  actionType,
  targetId,
  description,
});

const UTC = { locale: 'en-ZA', timeZone: 'UTC' };

describe('auditEventTag', () => {
  it.each([
    ['createLease', '', 'INITIAL_MEASUREMENT'],
    ['modifyLease', 'Applied Floating rate change to lease A effective 2025-01-01', 'FLOATING_RATE_MOD'],
    ['modifyLease', 'Applied CPI / index escalation to lease A effective 2025-01-01', 'CPI_REASSESSMENT'],
    ['modifyLease', 'Applied Structural modification / term extension to lease A', 'STRUCTURAL_MOD'],
    ['modifyLease', 'Partial termination and Scope increase', 'PARTIAL_TERM'],
    ['modifyLease', 'Applied Scope increase — not separate lease', 'SCOPE_INCREASE'],
    ['modifyLease', 'Applied Early termination — full derecognition to lease A', 'LEASE_MODIFICATION'],
    ['modifyLease', 'applied floating rate change', 'LEASE_MODIFICATION'],
    ['deleteLease', '', 'DELETE_LEASE'],
    ['createEntity', '', 'CREATE_ENTITY'],
    ['deleteEntity', '', 'DELETE_ENTITY'],
    ['systemBackup', '', 'SYSTEM_BACKUP'],
  ])('%s with %j is %s', (action, description, tag) => expect(auditEventTag(event(action, description))).toBe(tag));
});

describe('auditLeaseReference', () => {
  const numbers = leaseNumbersById([
    { id: 'lease-0123456789', input: { contract: { leaseNumber: '  HO-01 ' } } },
    { id: 'blank-number-lease', input: { contract: { leaseNumber: '  ' } } },
  ]);
  it.each([
    [event('createEntity', 'Created new entity X'), '—'],
    [event('systemBackup', ''), '—'],
    [event('modifyLease', 'anything'), 'HO-01'],
    [event('createLease', '', 'blank-number-lease'), 'blank-nu'],
    [event('deleteLease', 'Deleted lease OLD-7 — CSV archive saved before removal', 'gone-lease-id'), 'OLD-7'],
    [event('createLease', 'Created new lease NEW-2 for entity Acme', 'gone-lease-id'), 'NEW-2'],
    [event('modifyLease', 'Applied X to lease MOD-3 effective 2025-01-01', 'gone-lease-id'), 'MOD-3'],
    [event('modifyLease', 'no number here', 'abcdefghijkl'), 'abcdefgh'],
  ])('%j is shown as %s', (e, reference) => expect(auditLeaseReference(e, numbers)).toBe(reference));
});

describe('toAuditRows', () => {
  it('puts the newest first and keeps the stored order of equal times, with distinct keys', () => {
    const rows = toAuditRows(
      [
        event('createEntity', 'first', 'a', '2026-01-01T08:00:00Z'),
        event('createLease', 'Created new lease B1 for', 'b', '2026-01-02T08:00:00Z'),
        event('createLease', 'Created new lease B2 for', 'c', '2026-01-02T08:00:00Z'),
        event('systemBackup', '', 'd', '2025-12-31T23:00:00Z'),
      ],
      new Map(),
      UTC,
    );
    expect(rows.map((r) => r.leaseReference)).toEqual(['B1', 'B2', '—', '—']);
    expect(rows.map((r) => r.actor)).toEqual(['User', 'User', 'User', 'System']);
    expect(new Set(rows.map((r) => r.id)).size).toBe(4);
  });

  it('shows a timestamp that does not parse as it stands', () => {
    expect(formatAuditTimestamp('yesterday')).toBe('yesterday');
    expect(formatAuditTimestamp('2026-01-31T10:15:30Z', 'en-ZA', 'UTC')).toBe('31 Jan 2026, 10:15');
  });
});

describe('audit trail CSV', () => {
  it.each([
    ['plain', 'plain'],
    ['a,b', '"a,b"'],
    ['say "hi"', '"say ""hi"""'],
    ['two\nlines', '"two\nlines"'],
    ['cr\rhere', '"cr\rhere"'],
  ])('field %j is written %j', (value, written) => expect(csvField(value)).toBe(written));

  it('writes a header and one CRLF line per row, newest first, with no final line break', () => {
    const csv = buildAuditTrailCsv(
      [
        event('createEntity', 'Created new entity A', 'company-1', '2026-01-30T09:00:00Z'),
        event('deleteLease', 'Deleted lease "Q,1" — CSV archive saved before removal', 'gone', '2026-01-31T10:15:30Z'),
        event('systemBackup', '', 'backup', 'not a time'),
      ],
      new Map(),
      UTC,
    );
    expect(csv.split('\r\n')).toEqual([
      'Date,Lease Reference,Event Type,Actor',
      'not a time,—,SYSTEM_BACKUP,System',
      '"31 Jan 2026, 10:15","""Q,1""",DELETE_LEASE,User',
      '"30 Jan 2026, 09:00",—,CREATE_ENTITY,User',
    ]);
    expect(csv.endsWith('\r\n')).toBe(false);
  });

  it('names the file after the UTC time to the second', () => {
    expect(auditTrailFileName(new Date('2026-01-31T10:15:30.123Z'))).toBe('Audit_Trail_2026-01-31T10-15-30.csv');
  });
});
