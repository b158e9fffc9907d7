import { describe, expect, it } from 'vitest';
import {
  archiveErrorText,
  createDefaultLeaseInput,
  frameworkLabel,
  modificationTypeLabel,
  monthName,
  rateBasisLabel,
  rateBasisShortLabel,
  resolveGuideLeaseId,
} from './leaseDefaults.ts';

describe('lease labels', () => {
  it.each<[unknown, string, string]>([
    ['implicitCalculated', 'Rate implicit in the lease — calculated', 'Impl. (calc.)'],
    ['incrementalBorrowing', 'Incremental borrowing rate (IBR)', 'IBR'],
    ['implicitContract', 'Implicit rate stated in the contract', 'Impl. (contract)'],
    [undefined, 'Rate basis not recorded — legacy lease', 'Basis not recorded'],
    ['ibr', 'Rate basis not recorded — legacy lease', 'Basis not recorded'],
  ])('rate source %j reads %s / %s', (source, long, short) => {
    expect(rateBasisLabel(source)).toBe(long);
    expect(rateBasisShortLabel(source)).toBe(short);
  });

  it.each([
    ['cpiIndexEscalation', 'CPI / index escalation'],
    ['earlyTermination', 'Early termination — full derecognition'],
    ['somethingNew', 'somethingNew'],
  ])('modification type %s reads %s', (type, label) => expect(modificationTypeLabel(type)).toBe(label));

  it.each<[unknown, string]>([
    ['fullIfrs', 'IFRS 16'],
    ['ifrsSme', 'IFRS for SMEs'],
    ['IFRS-16', 'IFRS for SMEs'],
  ])('framework %j reads %s', (framework, label) => expect(frameworkLabel(framework)).toBe(label));

  it.each<[unknown, string]>([
    [2, 'February'],
    [12, 'December'],
    [0, 'December'],
    [13, 'December'],
    ['3', 'December'],
  ])('month %j reads %s', (month, name) => expect(monthName(month)).toBe(name));

  it('shortens an archive refusal to its fixed sentence and keeps other failures whole', () => {
    expect(archiveErrorText('Deletion aborted: Archive not saved. The dialog was closed.')).toBe('Deletion aborted: Archive not saved.');
    expect(archiveErrorText('Cannot write archive CSV: disk full')).toBe('Cannot write archive CSV: disk full');
  });
});

describe('resolveGuideLeaseId', () => {
  const ids = ['lease-a', 'lease-b'];
  it.each<[string | null, { page: string; leaseId: string | null } | null, string | null]>([
    ['lease-b', { page: 'dashboard', leaseId: null }, 'lease-b'],
    ['deleted', { page: 'detail', leaseId: 'lease-a' }, 'lease-a'],
    ['deleted', { page: 'dashboard', leaseId: 'lease-a' }, null],
    ['deleted', { page: 'detail', leaseId: 'also-deleted' }, null],
    [null, null, null],
  ])('requested %j from %j opens %j', (requested, origin, expected) => expect(resolveGuideLeaseId(requested, origin, ids)).toBe(expected));
});

it('makes the default new lease input', () => {
  const input = createDefaultLeaseInput();
  expect(input.framework).toBe('fullIfrs');
  expect(input.financial).toMatchObject({ borrowingRatePercent: 8.5, paymentSchedule: { kind: 'level' } });
  expect(input).not.toHaveProperty('usefulLifeMonths');
  expect(createDefaultLeaseInput('ifrsSme').framework).toBe('ifrsSme');
});
