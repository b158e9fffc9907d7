import { describe, expect, it } from 'vitest';
import type { LeasePortfolioView, LeaseRecordView, ResultReadiness } from '../records.ts';
import { calculationResult, leaseInput } from '../test-support/leaseFixtures.ts';
import { createEmptyRegisterList, keptOpenedLeases, openedAfterChange, registerEntryOf, registerListOf, type OpenedLeases } from './registerList.ts';

const verified: ResultReadiness = { code: 'verifiedCurrent', severity: 'info', blocking: false, explanation: 'Verified.', correctiveAction: '' };
const blocked: ResultReadiness = { ...verified, code: 'resultIntegrityFailure', severity: 'error', blocking: true };

function lease(id: string, overrides: Partial<LeaseRecordView> = {}): LeaseRecordView {
  return {
    id,
    companyId: 'c1',
    input: leaseInput({ contract: { leaseNumber: `N-${id}` } }),
    result: calculationResult(4),
    updatedAt: '2026-01-01T00:00:00Z',
    resultReadiness: verified,
    ...overrides,
  };
}

function view(...leases: LeaseRecordView[]): LeasePortfolioView {
  return { schemaVersion: 1, registerName: 'Lease Register', leases, authoritativeSummariesAvailable: true, blockingLeaseIds: [] };
}

describe('registerEntryOf', () => {
  it.each([
    ['a capitalised lease', lease('a'), { treatment: 'capitalize', rows: 4, rateSource: 'implicitContract', companyId: 'c1' }],
    ['no result', lease('b', { result: null }), null],
    ['no rate basis and no company', lease('c', { companyId: undefined, input: leaseInput({ financial: { rateSource: undefined } }) }), { treatment: 'capitalize', rows: 4, rateSource: null, companyId: null }],
    ['an expensed lease', lease('d', { result: calculationResult(0, { classification: { ...calculationResult().classification, treatment: 'expense' } }) }), { treatment: 'expense', rows: 0, rateSource: 'implicitContract', companyId: 'c1' }],
  ] as const)('keeps what the register draws of %s', (_, whole, expected) => {
    const entry = registerEntryOf(whole);
    expect(entry.id).toBe(whole.id);
    expect(entry.input.contract).toEqual({
      leaseNumber: whole.input.contract.leaseNumber,
      provider: whole.input.contract.provider,
      startDate: whole.input.contract.startDate,
      contractEndDate: whole.input.contract.contractEndDate,
    });
    expect(entry.input.framework).toBe(whole.input.framework);
    expect(entry.updatedAt).toBe(whole.updatedAt);
    expect(entry.resultReadiness).toEqual(whole.resultReadiness);
    if (expected === null) {
      expect(entry.result).toBeNull();
      return;
    }
    expect(entry.result).toEqual({ classification: { treatment: expected.treatment }, amortizationRows: expected.rows });
    expect(entry.input.financial).toEqual({ rateSource: expected.rateSource });
    expect(entry.companyId).toBe(expected.companyId);
    expect(JSON.stringify(entry)).not.toContain('journals');
  });

  it('lists a whole view with its totals unchanged', () => {
    const whole = { ...view(lease('a'), lease('b', { resultReadiness: blocked })), authoritativeSummariesAvailable: false, blockingLeaseIds: ['b'] };
    const list = registerListOf(whole);
    expect(list.leases.map((l) => l.id)).toEqual(['a', 'b']);
    expect(list).toMatchObject({ schemaVersion: 1, registerName: 'Lease Register', authoritativeSummariesAvailable: false, blockingLeaseIds: ['b'] });
    expect(createEmptyRegisterList()).toEqual({ schemaVersion: 1, registerName: 'Lease Register', leases: [], authoritativeSummariesAvailable: true, blockingLeaseIds: [] });
  });
});

describe('keptOpenedLeases', () => {
  const opened: OpenedLeases = new Map([['a', lease('a')], ['b', lease('b')]]);
  it.each([
    ['listed unchanged', [lease('a'), lease('b')], ['a', 'b']],
    ['one saved again since', [lease('a', { updatedAt: '2026-02-01T00:00:00Z' }), lease('b')], ['b']],
    ['one no longer verified', [lease('a'), lease('b', { resultReadiness: blocked })], ['a']],
    ['one removed', [lease('b')], ['b']],
    ['another company listed', [], []],
  ])('%s', (_, listed, kept) => {
    expect([...keptOpenedLeases(opened, registerListOf(view(...listed))).keys()]).toEqual(kept);
  });
});

describe('openedAfterChange', () => {
  const before = registerListOf(view(lease('a'), lease('b'), lease('c')));
  const saved = view(lease('a', { updatedAt: 'later' }), lease('b'), lease('c'), lease('new'));
  it.each([
    ['the changed lease and the added one, nothing else', new Map(), 'a', ['a', 'new']],
    ['a new lease', new Map(), null, ['new']],
    ['leases already open, as the reply gives them', new Map([['c', lease('c', { updatedAt: 'old' })]]), 'a', ['a', 'c', 'new']],
  ] as const)('opens %s', (_, opened, changed, ids) => {
    const next = openedAfterChange(opened as OpenedLeases, before, saved, changed);
    expect([...next.keys()]).toEqual(ids);
    for (const id of ids) expect(next.get(id)).toBe(saved.leases.find((l) => l.id === id));
  });
});
