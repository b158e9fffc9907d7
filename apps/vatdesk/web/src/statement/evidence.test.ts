// The review operations over every statement state, their sentences, confirmations
// against corrections, and what the loader keeps of stored evidence.
import { beforeAll, describe, expect, it } from 'vitest';
import {
  acceptVatsaStatement,
  createVatsaStatement,
  NO_SELF_SUPERSESSION,
  ONLY_ACTIVE,
  ONLY_AWAITING_REVIEW,
  ONLY_RECONCILED_ACCEPTED,
  recordClassificationReview,
  rejectVatsaStatement,
  supersedeVatsaStatement,
  TAX_PERIOD_FORMAT,
  TRANSACTION_UNAVAILABLE,
} from './evidence.ts';
import { modelOf } from './testing/models.ts';
import { balancedStatement } from './testing/statementPdf.ts';
import type { VatsaModel, VatsaStatement } from './types.ts';
import { normaliseSarsAccountEvidence } from './wellFormed.ts';

const AT = '2024-07-01T09:00:00.000Z';
const by = { actionBy: '  Thandi Mokoena ', reason: ' Agreed to the VAT201 ', actionAt: AT };

let model: VatsaModel;
let ready: VatsaStatement;
let firstId: string;
beforeAll(async () => {
  model = await modelOf(balancedStatement());
  ready = createVatsaStatement(model, { id: 'st-1', importedBy: 'Importer', importedAt: AT });
  firstId = model.transactions[0]!.id;
});

const confirmFirst = (statement: VatsaStatement, overrides: Partial<Parameters<typeof recordClassificationReview>[2]> = {}) =>
  recordClassificationReview(statement, firstId, {
    confirmedType: 'return',
    confirmedStream: 'vat',
    confirmedTaxPeriod: '202402',
    ...by,
    ...overrides,
  });

function states(): Record<string, VatsaStatement> {
  const manualModel = structuredClone(model);
  manualModel.transactions[1]!.classificationStatus = 'unresolved';
  const brokenModel = structuredClone(model);
  brokenModel.transactions[0]!.rawRow.accountBalance = { raw: '1.00', cents: 100, printedSign: 'positive' };
  const accepted = acceptVatsaStatement(ready, by);
  return {
    'ready for review': ready,
    'full manual review': createVatsaStatement(manualModel, { id: 'st-1', importedBy: 'Importer', importedAt: AT }),
    'rejected by a later validation': confirmFirst(ready, { confirmedStream: 'diesel' }),
    'rejected at import': createVatsaStatement(brokenModel, { id: 'st-1', importedBy: 'Importer', importedAt: AT }),
    'rejected by a reviewer': rejectVatsaStatement(ready, by),
    accepted,
    superseded: supersedeVatsaStatement(accepted, { ...by, supersededByStatementId: 'st-2' }),
  };
}

const operations: Record<string, (s: VatsaStatement) => VatsaStatement> = {
  review: (s) => confirmFirst(s),
  accept: (s) => acceptVatsaStatement(s, by),
  reject: (s) => rejectVatsaStatement(s, by),
  supersede: (s) => supersedeVatsaStatement(s, { ...by, supersededByStatementId: 'st-2' }),
};

describe('review operations by state', () => {
  const ok = 'allowed';
  it.each([
    ['ready for review', [ok, ok, ok, ok]],
    ['full manual review', [ok, ONLY_RECONCILED_ACCEPTED, ok, ok]],
    ['rejected by a later validation', [ok, ONLY_RECONCILED_ACCEPTED, ok, ok]],
    ['rejected at import', [ONLY_ACTIVE, ONLY_ACTIVE, ONLY_ACTIVE, ONLY_ACTIVE]],
    ['rejected by a reviewer', [ONLY_ACTIVE, ONLY_ACTIVE, ONLY_ACTIVE, ONLY_ACTIVE]],
    ['accepted', [ONLY_AWAITING_REVIEW, ONLY_AWAITING_REVIEW, ONLY_AWAITING_REVIEW, ok]],
    ['superseded', [ONLY_ACTIVE, ONLY_ACTIVE, ONLY_ACTIVE, ONLY_ACTIVE]],
  ])('%s', (state, expected) => {
    const statement = states()[state]!;
    const before = structuredClone(statement);
    const outcomes = Object.values(operations).map((operation) => {
      try {
        operation(statement);
        return ok;
      } catch (error) {
        return (error as Error).message;
      }
    });
    expect(outcomes).toEqual(expected);
    expect(statement).toEqual(before);
  });

  it('creates the states it claims', () => {
    const all = states();
    expect(Object.values(all).map((s) => [s.reviewStatus, s.active])).toEqual([
      ['ready_for_user_review', true],
      ['full_manual_review_required', true],
      ['rejected', true],
      ['rejected', false],
      ['rejected', false],
      ['accepted', true],
      ['superseded', false],
    ]);
  });
});

describe('review sentences', () => {
  it.each([
    ['Statement ID', () => createVatsaStatement(model, { id: ' ', importedBy: 'x', importedAt: AT })],
    ['Importer name', () => createVatsaStatement(model, { id: 'a', importedBy: '', importedAt: AT })],
    ['Reviewer name', () => confirmFirst(ready, { actionBy: ' ' })],
    ['Classification reason', () => confirmFirst(ready, { reason: '' })],
    ['Named preparer', () => acceptVatsaStatement(ready, { ...by, actionBy: '' })],
    ['Acceptance reason', () => acceptVatsaStatement(ready, { ...by, reason: ' ' })],
    ['Rejection reason', () => rejectVatsaStatement(ready, { ...by, reason: '' })],
    ['Supersession reason', () => supersedeVatsaStatement(ready, { ...by, reason: '', supersededByStatementId: 'b' })],
    ['Replacement statement ID', () => supersedeVatsaStatement(ready, { ...by, supersededByStatementId: ' ' })],
  ])('%s is required', (label, operation) => {
    expect(operation).toThrow(`${label} is required.`);
  });

  it('refuses a malformed tax period, an unknown transaction and a statement replacing itself', () => {
    expect(() => confirmFirst(ready, { confirmedTaxPeriod: '2024-02' })).toThrow(TAX_PERIOD_FORMAT);
    expect(() => recordClassificationReview(ready, 'nope', { confirmedType: 'return', confirmedStream: 'vat', confirmedTaxPeriod: '202402', ...by })).toThrow(TRANSACTION_UNAVAILABLE);
    expect(() => supersedeVatsaStatement(ready, { ...by, supersededByStatementId: ' st-1 ' })).toThrow(NO_SELF_SUPERSESSION);
  });

  it('refuses a second supersession', () => {
    const once = supersedeVatsaStatement(acceptVatsaStatement(ready, by), { ...by, supersededByStatementId: 'st-2' });
    expect(() => supersedeVatsaStatement(once, { ...by, supersededByStatementId: 'st-3' })).toThrow(ONLY_ACTIVE);
  });
});

describe('classification review', () => {
  it('records a confirmation without corrections and a correction per changed field against the proposal', () => {
    const confirmed = confirmFirst(ready);
    const t = confirmed.model.transactions[0]!;
    expect([t.classificationStatus, t.corrections, t.classificationEvidence.at(-1)]).toEqual([
      'confirmed',
      [],
      { rule: 'manual_confirmation', detail: 'Agreed to the VAT201', sourcePage: 1, sourceRow: 1, sourceControlId: model.controls[0]!.id },
    ]);
    expect(confirmed.reviewEvents).toEqual([
      { id: 'st-1:review-event:1', action: 'classification_confirmed', statementId: 'st-1', transactionId: firstId, actionBy: 'Thandi Mokoena', actionAt: AT, reason: 'Agreed to the VAT201' },
    ]);
    expect(confirmed.reviewStatus).toBe('ready_for_user_review');

    const corrected = confirmFirst(confirmed, { confirmedStream: 'diesel' });
    const second = corrected.model.transactions[0]!;
    expect(second.classificationStatus).toBe('corrected');
    expect(second.corrections).toEqual([
      { id: 'st-1:classification-correction:2:1', field: 'stream', previousValue: 'vat', correctedValue: 'diesel', reason: 'Agreed to the VAT201', actionBy: 'Thandi Mokoena', actionAt: AT },
    ]);
    expect(second.proposedStream).toBe('vat');
    // The corrected stream breaks the stream check: rejected, yet still active and open to review.
    expect([corrected.reviewStatus, corrected.validationOutcome, corrected.active]).toEqual(['rejected', 'rejected', true]);
    expect(corrected.validation.checks.filter((c) => c.result === 'fail').map((c) => c.code)).toEqual(['classification_streams']);

    // A third review still compares with the proposal: the stream difference repeats, the period joins it.
    const third = confirmFirst(corrected, { confirmedStream: 'diesel', confirmedTaxPeriod: '202403' });
    expect(third.model.transactions[0]!.corrections.map((c) => [c.id, c.field, c.previousValue, c.correctedValue])).toEqual([
      ['st-1:classification-correction:2:1', 'stream', 'vat', 'diesel'],
      ['st-1:classification-correction:3:1', 'stream', 'vat', 'diesel'],
      ['st-1:classification-correction:3:2', 'tax_period', '202402', '202403'],
    ]);
    expect(() => acceptVatsaStatement(third, by)).toThrow(ONLY_RECONCILED_ACCEPTED);
    expect(rejectVatsaStatement(third, by).reviewStatus).toBe('rejected');
  });

  it('accepts with the named preparer and keeps the reason in the event only', () => {
    const accepted = acceptVatsaStatement(ready, by);
    expect([accepted.reviewStatus, accepted.active, accepted.acceptedBy, accepted.acceptedAt]).toEqual(['accepted', true, 'Thandi Mokoena', AT]);
    expect(accepted.reviewEvents.map((e) => [e.action, e.transactionId, e.reason])).toEqual([['statement_accepted', null, 'Agreed to the VAT201']]);
  });
});

describe('normaliseSarsAccountEvidence', () => {
  const evidence = (extra: Record<string, unknown> = {}) => ({ schemaVersion: 1, activeStatementId: 'st-1', statements: [ready], yearEndControls: [], ...extra });
  const control = (statementId: string) => ({
    schemaVersion: 1, id: `vatsa-year-end-${statementId}`, statementId, reportingDate: '2024-04-30', booksVatControlBalanceCents: null,
    booksBalanceSignConvention: null, reconcilingItems: [], accountingPresentation: null, preparedBy: '', preparedAt: null,
  });

  it('keeps well-formed evidence as it is', () => {
    const stored = JSON.parse(JSON.stringify(evidence({ yearEndControls: [control('st-1')] })));
    expect(normaliseSarsAccountEvidence(stored)).toEqual(stored);
  });

  it.each([
    ['schema version 2', { ...evidence(), schemaVersion: 2 }],
    ['a list', [evidence()]],
    ['null', null],
  ])('loads %s as the empty record', (_name, stored) => {
    expect(normaliseSarsAccountEvidence(stored)).toEqual({ schemaVersion: 1, activeStatementId: null, statements: [], yearEndControls: [] });
  });

  it('drops a statement with a control of null stream whole, and the year-end control that rested on it', () => {
    const broken = structuredClone(ready);
    (broken.model.controls[0] as { stream: unknown }).stream = null;
    const other = { ...structuredClone(ready), id: 'st-2' };
    const loaded = normaliseSarsAccountEvidence(evidence({ statements: [broken, other], activeStatementId: 'st-1', yearEndControls: [control('st-1'), control('st-2')] }));
    expect(loaded.statements.map((s) => s.id)).toEqual(['st-2']);
    expect(loaded.activeStatementId).toBeNull();
    expect(loaded.yearEndControls.map((c) => c.statementId)).toEqual(['st-2']);
  });

  it('keeps the first of two statements with one id and names no active statement that is rejected or superseded', () => {
    const twin = { ...structuredClone(ready), importedBy: 'Second' };
    expect(normaliseSarsAccountEvidence(evidence({ statements: [ready, twin] })).statements.map((s) => s.importedBy)).toEqual(['Importer']);
    const rejected = rejectVatsaStatement(ready, by);
    expect(normaliseSarsAccountEvidence(evidence({ statements: [rejected] })).activeStatementId).toBeNull();
    const superseded = supersedeVatsaStatement(ready, { ...by, supersededByStatementId: 'st-2' });
    expect(normaliseSarsAccountEvidence(evidence({ statements: [superseded] })).activeStatementId).toBeNull();
    expect(normaliseSarsAccountEvidence(evidence({ statements: [{ ...structuredClone(ready), id: '  ' }] })).statements).toEqual([]);
  });
});
