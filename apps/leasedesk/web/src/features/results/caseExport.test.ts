import { describe, expect, it } from 'vitest';
import type { CaseExportOutcome } from '../../records.ts';
import { requestCaseExport, runCaseExport } from './caseExport';
import type { CaseExportDeps } from './caseExport';

const B = 'Recalculate the lease or obtain technical review before using accounting outputs.';

describe('the case export steps', () => {
  const outcome = (o: Partial<CaseExportOutcome>): CaseExportOutcome => ({
    status: 'saved',
    path: null,
    blockReason: null,
    readinessCode: null,
    message: null,
    ...o,
  });
  const deps = (reply: () => Promise<CaseExportOutcome>, calls: string[][] = []): CaseExportDeps => ({
    isDesktop: () => true,
    exportCase: (company, lease) => {
      calls.push([company, lease]);
      return reply();
    },
  });

  it('sends nothing while blocked or without ids', async () => {
    const calls: string[][] = [];
    const d = deps(async () => outcome({ path: '/tmp/x.csv' }), calls);
    expect(await runCaseExport('Blocked because.', 'c', 'l', d)).toEqual({ kind: 'error', text: 'Blocked because.' });
    expect(await runCaseExport(null, '', 'l', d)).toEqual({
      kind: 'error',
      text: 'Save and recalculate a verified result before exporting.',
    });
    expect(calls).toEqual([]);
  });

  it.each([
    ['saved', async () => outcome({ path: '/home/u/Documents/L-001 case.csv', readinessCode: 'verifiedCurrent' }), { kind: 'success', text: 'Case CSV saved to /home/u/Documents/L-001 case.csv' }],
    ['cancelled', async () => outcome({ status: 'cancelled', readinessCode: 'verifiedCurrent' }), null],
    [
      'blocked for another company',
      async () => outcome({ status: 'blocked', blockReason: 'activeCompanyChanged', message: 'The active company changed. Refresh and try again.' }),
      { kind: 'error', text: 'Export failed: The active company changed. Refresh and try again.' },
    ],
    [
      'blocked as not verified',
      async () => outcome({ status: 'blocked', blockReason: 'resultNotVerified', readinessCode: 'resultIntegrityFailure', message: 'x' }),
      { kind: 'error', text: `Saved calculation failed integrity checks. ${B}` },
    ],
    [
      'blocked without a message',
      async () => outcome({ status: 'blocked', blockReason: 'leaseNotAvailableForCompany' }),
      { kind: 'error', text: 'Export failed: This saved result is not ready for export.' },
    ],
    ['a rejected command', () => Promise.reject('Cannot write file: Permission denied'), { kind: 'error', text: 'Export failed: Cannot write file: Permission denied' }],
  ] as const)('%s', async (_name, reply, expected) => {
    expect(await runCaseExport(null, 'company-1', 'lease-1', deps(reply))).toEqual(expected);
  });

  it('answers outside the desktop program without calling anything', async () => {
    const calls: string[][] = [];
    const d = { ...deps(async () => outcome({}), calls), isDesktop: () => false };
    expect(await requestCaseExport('c', 'l', d)).toEqual({
      kind: 'error',
      message: 'Verified saved-result export is available in the desktop application.',
    });
    expect(calls).toEqual([]);
  });

  it('uses the real bridge by default, which outside the desktop program answers the same', async () => {
    expect(await requestCaseExport('c', 'l')).toMatchObject({ kind: 'error' });
  });
});
