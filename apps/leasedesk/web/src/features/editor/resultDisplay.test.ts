import { describe, expect, it } from 'vitest';
import type { ResultReadiness } from '../../records.ts';
import { calculationResult, leaseInput } from '../../test-support/leaseFixtures';
import { canonicalJson, resultDisplayState } from './resultDisplay';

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
