import { describe, expect, it } from 'vitest';
import { requestCaseExport, runCaseExport } from './caseExport';
import type { CaseExportDeps } from './caseExport';
import { caseExportMessage, readinessLabels, readinessView } from './readiness';
import { canonicalJson, resultDisplayState } from './resultDisplay';
import { paymentScheduleSummary } from './scheduleSummary';
import { calculationResult, leaseInput } from './test-support/leaseFixtures';
import type { CaseExportOutcome, ReadinessCode, ResultReadiness } from '../records.ts';

const A = 'Recalculate and save before using accounting exports.';
const B = 'Recalculate the lease or obtain technical review before using accounting outputs.';
const unsupported = 'Saved calculation uses an unsupported version or context';

describe('readinessLabels', () => {
  it.each<[ReadinessCode, string, string]>([
    ['missingResult', 'No saved calculation', A],
    ['danglingProvenance', 'Saved calculation cannot be verified', B],
    ['legacyUnverified', 'Saved calculation not yet verified', A],
    ['unsupportedProvenanceSchema', unsupported, B],
    ['unsupportedResultSchema', unsupported, B],
    ['unsupportedFingerprintSchema', unsupported, B],
    ['unsupportedHashAlgorithm', unsupported, B],
    ['unsupportedEngineRevision', unsupported, B],
    ['unsupportedCurrency', unsupported, B],
    ['sourceRecordMismatch', 'Saved calculation failed integrity checks', B],
    ['frameworkMismatch', unsupported, B],
    ['contextChanged', 'Saved calculation is out of date', A],
    ['inputChanged', 'Saved calculation is out of date', A],
    ['resultIntegrityFailure', 'Saved calculation failed integrity checks', B],
    ['malformedResult', 'Saved calculation cannot be verified', B],
    ['verifiedCurrent', 'Verified saved calculation', ''],
    ['liveUnsavedPreview', 'Unsaved preview', A],
  ])('%s → %s', (code, label, correctiveAction) => {
    expect(readinessLabels[code]).toEqual({ label, correctiveAction });
  });

  it('uses its own corrective action and is exportable only when verified, current and not blocking', () => {
    const readiness = (code: ReadinessCode, blocking: boolean): ResultReadiness => ({
      code,
      severity: 'info',
      blocking,
      explanation: 'Native explanation.',
      correctiveAction: 'Native action that the page ignores.',
    });
    expect(readinessView(readiness('inputChanged', true))).toEqual({
      label: 'Saved calculation is out of date',
      correctiveAction: A,
      explanation: 'Native explanation.',
      blocking: true,
      exportable: false,
    });
    expect(readinessView(readiness('verifiedCurrent', false)).exportable).toBe(true);
    expect(readinessView(readiness('verifiedCurrent', true)).exportable).toBe(false);
  });
});

describe('caseExportMessage', () => {
  it.each([
    [{ message: 'x', blockReason: 'resultNotVerified', readinessCode: 'inputChanged' }, `Saved calculation is out of date. ${A}`],
    [{ message: 'x', blockReason: 'resultNotVerified', readinessCode: 'verifiedCurrent' }, 'Save and recalculate a verified result before exporting.'],
    [{ message: 'x', blockReason: 'resultNotVerified' }, 'Save and recalculate a verified result before exporting.'],
    [{ message: 'Active company changed.', blockReason: 'activeCompanyChanged' }, 'Export failed: Active company changed.'],
    [{ message: 'Cannot write file: Permission denied' }, 'Export failed: Cannot write file: Permission denied'],
  ])('%j → %s', (error, expected) => {
    expect(caseExportMessage(error)).toBe(expected);
  });
});

describe('paymentScheduleSummary', () => {
  it.each([
    [undefined, 'Level payments'],
    [null, 'Level payments'],
    [{ kind: 'level' as const }, 'Level payments'],
    [{ kind: 'fixedAnnualEscalation' as const, annualPercent: 6 }, 'Fixed annual escalation: 6.00%'],
    [{ kind: 'knownIndexSchedule' as const, annualIncreasePercents: [0, 5.25, 4.5] }, 'Known index / CPI schedule: Y0 0.00%, Y1 5.25%, Y2 4.50%'],
    [{ kind: 'custom' as const, entries: [{ period: 1, amount: 10 }, { period: 2, amount: 20 }] }, 'Custom payment schedule: 2 entries'],
  ])('%j → %s', (schedule, expected) => {
    expect(paymentScheduleSummary(schedule)).toBe(expected);
  });
});

describe('resultDisplayState', () => {
  const verified: ResultReadiness = { code: 'verifiedCurrent', severity: 'info', blocking: false, explanation: '', correctiveAction: '' };
  const blocked = 'Save and recalculate a verified result before exporting.';
  const savedInput = leaseInput();
  const savedResult = calculationResult();

  it('allows export only while the screen shows exactly the saved input and result', () => {
    const draft = structuredClone(savedInput);
    expect(resultDisplayState(verified, savedInput, savedResult, draft, structuredClone(savedResult))).toEqual({
      hasUnsavedPreview: false,
      exportBlockedMessage: null,
    });
    draft.contract.provider = 'Other lessor';
    expect(resultDisplayState(verified, savedInput, savedResult, draft, savedResult).exportBlockedMessage).toBe(blocked);
    draft.contract.provider = savedInput.contract.provider;
    expect(resultDisplayState(verified, savedInput, savedResult, draft, savedResult).exportBlockedMessage).toBeNull();
  });

  it('ignores key order and undefined members, not null ones', () => {
    const reordered = { ...savedInput, financial: { ...savedInput.financial, ibrJustification: undefined } };
    const { framework, ...rest } = reordered;
    expect(resultDisplayState(verified, savedInput, savedResult, { ...rest, framework }, savedResult).exportBlockedMessage).toBeNull();
    const withNull = { ...savedInput, financial: { ...savedInput.financial, ibrJustification: null } };
    expect(resultDisplayState(verified, savedInput, savedResult, withNull, savedResult).exportBlockedMessage).toBe(blocked);
  });

  it.each([
    ['no saved readiness', null, savedResult, savedResult, blocked, false],
    ['a readiness that is not exportable', { ...verified, code: 'inputChanged' as const }, savedResult, savedResult, blocked, false],
    ['no displayed result', verified, savedResult, null, blocked, false],
    ['a preview that differs from the saved result', verified, savedResult, calculationResult(4), blocked, true],
    ['a preview with nothing saved', null, null, savedResult, blocked, true],
  ])('%s', (_name, readiness, saved, displayed, message, preview) => {
    expect(resultDisplayState(readiness, savedInput, saved, savedInput, displayed)).toEqual({
      hasUnsavedPreview: preview,
      exportBlockedMessage: message,
    });
  });

  it('writes canonical JSON with sorted keys at every depth', () => {
    expect(canonicalJson({ b: 1, a: [{ d: undefined, c: 2 }] })).toBe('{"a":[{"c":2}],"b":1}');
  });
});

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
