import { describe, expect, it } from 'vitest';
import type { ReadinessCode, ResultReadiness } from '../records.ts';
import { caseExportMessage, readinessLabels, readinessReason, readinessView } from './readiness.ts';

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

describe('readinessView without a readiness', () => {
  it.each([null, undefined])('%j reads as no saved calculation, blocking and not exportable', (readiness) => {
    const view = readinessView(readiness);
    expect(view).toEqual({ label: 'No saved calculation', correctiveAction: A, explanation: '', blocking: true, exportable: false });
    expect(readinessReason(view)).toBe(`No saved calculation — ${A}`);
    expect(readinessReason(readinessView({ code: 'verifiedCurrent', severity: 'info', blocking: false, explanation: '', correctiveAction: '' }))).toBe(
      'Verified saved calculation',
    );
  });
});
