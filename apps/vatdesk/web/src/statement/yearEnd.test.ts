// The year-end control on the balanced statement (read through pdf.js): VAT group
// 202402 opens at 0.00 with +1 500.00 (03-25), −1 500.00 (03-28), +150.00 penalty
// (04-30); Diesel group 202403 opens at 0.00 with −800.00 (04-25), −12.34 interest (05-10).
import { beforeAll, describe, expect, it } from 'vitest';
import { acceptVatsaStatement, createVatsaStatement } from './evidence.ts';
import { modelOf } from './testing/models.ts';
import { balancedStatement } from './testing/statementPdf.ts';
import type { VatsaStatement, VatsaYearEndControl, YearEndReconcilingItem } from './types.ts';
import { createDefaultYearEndControl, defaultReportingDate, evaluateYearEndControl, YEAR_END_SENTENCES as S } from './yearEnd.ts';

const AT = '2024-07-01T09:00:00.000Z';
let accepted: VatsaStatement;
let pending: VatsaStatement;
beforeAll(async () => {
  pending = createVatsaStatement(await modelOf(balancedStatement()), { id: 'st-1', importedBy: 'Importer', importedAt: AT });
  accepted = acceptVatsaStatement(pending, { actionBy: 'Preparer', reason: 'Reconciled', actionAt: AT });
});

function control(patch: Partial<VatsaYearEndControl> = {}): VatsaYearEndControl {
  return {
    schemaVersion: 1,
    id: 'vatsa-year-end-st-1',
    statementId: 'st-1',
    reportingDate: '2024-04-30',
    booksVatControlBalanceCents: 65000,
    booksBalanceSignConvention: 'inverse_of_sars_raw',
    reconcilingItems: [],
    accountingPresentation: 'asset_receivable',
    preparedBy: 'Preparer',
    preparedAt: AT,
    ...patch,
  };
}

const item = (patch: Partial<YearEndReconcilingItem> = {}): YearEndReconcilingItem => ({
  id: 'vatsa-year-end-st-1:item:abc',
  description: 'Refund in transit',
  amountCents: -58456,
  reason: 'Processed after the statement date',
  evidenceReference: 'Bank statement July',
  actionBy: 'Preparer',
  createdAt: AT,
  ...patch,
});

describe('evaluateYearEndControl', () => {
  it('rebuilds the balance at the reporting date and completes with every requirement met', () => {
    const result = evaluateYearEndControl(accepted, control());
    expect(result.cutoffRows.map((r) => [r.processingDate, r.taxPeriod, r.stream, r.movementCents, r.inclusion])).toEqual([
      ['2024-03-25', '202402', 'vat', 150000, 'included_at_reporting_date'],
      ['2024-03-28', '202402', 'vat', -150000, 'included_at_reporting_date'],
      ['2024-04-30', '202402', 'vat', 15000, 'included_at_reporting_date'],
      ['2024-04-25', '202403', 'diesel', -80000, 'included_at_reporting_date'],
      ['2024-05-10', '202403', 'diesel', -1234, 'excluded_post_year_end_pre_year_end'],
    ]);
    expect(result).toMatchObject({
      status: 'complete',
      vatStreamBalanceCents: 15000,
      dieselStreamBalanceCents: -80000,
      sarsAccountBalanceAtReportingDateCents: -65000,
      includedPenaltyMovementCents: 15000,
      includedInterestMovementCents: 0,
      unallocatedPaymentsCents: 25000,
      comparableBooksBalanceCents: -65000,
      manualReconcilingItemsTotalCents: 0,
      adjustedSarsPositionCents: -65000,
      unexplainedDifferenceCents: 0,
      rawSarsSign: 'negative',
      accountingPresentationLabel: 'VAT asset / receivable',
      finalSupportedAmountCents: 65000,
      statementIssueDate: '2024-06-15',
      reviewReasons: [],
      rejectionReasons: [],
      automaticPostingAllowed: false,
    });
    expect(result.postYearEndPreYearEndTransactions.map((r) => r.processingDate)).toEqual(['2024-05-10']);
  });

  it('excludes a movement processed the day after the reporting date', () => {
    const result = evaluateYearEndControl(accepted, control({ reportingDate: '2024-04-29', booksVatControlBalanceCents: 80000 }));
    // The penalty of 04-30 (period 202402, ended 2024-02-29) drops out: VAT 0.00, Diesel −800.00.
    expect(result.cutoffRows[2]!.inclusion).toBe('excluded_post_year_end_pre_year_end');
    expect([result.vatStreamBalanceCents, result.sarsAccountBalanceAtReportingDateCents, result.status]).toEqual([0, -80000, 'complete']);
  });

  it('tells a pre-year-end period from a later one processed after the reporting date', () => {
    const result = evaluateYearEndControl(accepted, control({ reportingDate: '2024-02-29' }));
    expect(result.cutoffRows.map((r) => r.inclusion)).toEqual([
      'excluded_post_year_end_pre_year_end',
      'excluded_post_year_end_pre_year_end',
      'excluded_post_year_end_pre_year_end',
      'excluded_post_year_end',
      'excluded_post_year_end',
    ]);
    expect(result.rejectionReasons).toEqual([S.notCovered]);
    expect([result.vatStreamBalanceCents, result.dieselStreamBalanceCents]).toEqual([0, 0]);
  });

  it('with an invalid reporting date excludes every movement and keeps the opening balances', () => {
    const result = evaluateYearEndControl(accepted, control({ reportingDate: '2024-02-30' }));
    expect(new Set(result.cutoffRows.map((r) => r.inclusion))).toEqual(new Set(['excluded_post_year_end']));
    expect([result.vatStreamBalanceCents, result.dieselStreamBalanceCents, result.status]).toEqual([0, 0, 'rejected']);
    expect(result.rejectionReasons).toEqual([S.invalidDate]);
    expect(result.finalSupportedAmountCents).toBeNull();
  });

  it('asks for acceptance of a valid statement and still computes every figure', () => {
    const result = evaluateYearEndControl(pending, control());
    expect([result.status, result.reviewReasons, result.sarsAccountBalanceAtReportingDateCents, result.finalSupportedAmountCents]).toEqual([
      'review_required',
      [S.notAccepted],
      -65000,
      null,
    ]);
  });

  it.each([
    ['inverse_of_sars_raw', 5000],
    ['same_as_sars_raw', -5000],
  ] as const)('compares books −50.00 with %s as %i cents', (convention, comparable) => {
    const result = evaluateYearEndControl(accepted, control({ booksVatControlBalanceCents: -5000, booksBalanceSignConvention: convention }));
    expect(result.comparableBooksBalanceCents).toBe(comparable);
    expect(result.unexplainedDifferenceCents).toBe(comparable + 65000);
    expect(result.reviewReasons).toEqual([S.unexplained]);
  });

  it('gives a VAT stream balance of 0 when only Diesel groups remain', () => {
    const model = structuredClone(accepted.model);
    model.transactions = model.transactions.filter((t) => t.proposedStream === 'diesel');
    model.controls = model.controls.filter((c) => c.controlType !== 'vat_balance');
    const result = evaluateYearEndControl({ ...accepted, model }, control());
    expect([result.vatStreamBalanceCents, result.dieselStreamBalanceCents]).toEqual([0, -80000]);
  });

  it('supports the absolute adjusted position; the label comes only from the chosen presentation', () => {
    // −650.00 + (−584.56) = −1 234.56; books 1 234.56 inverse → −1 234.56; nothing unexplained.
    const result = evaluateYearEndControl(
      accepted,
      control({ reconcilingItems: [item()], booksVatControlBalanceCents: 123456, accountingPresentation: 'liability_payable' }),
    );
    expect([result.adjustedSarsPositionCents, result.status, result.finalSupportedAmountCents, result.accountingPresentationLabel]).toEqual([
      -123456,
      'complete',
      123456,
      'VAT liability / payable',
    ]);
  });

  it('words each missing requirement once', () => {
    const result = evaluateYearEndControl(
      accepted,
      control({
        reconcilingItems: [item({ evidenceReference: ' ', amountCents: 0 }), item({ evidenceReference: '', amountCents: 0 })],
        booksVatControlBalanceCents: null,
        booksBalanceSignConvention: null,
        accountingPresentation: null,
        preparedAt: 'not a time',
      }),
    );
    expect(result.status).toBe('review_required');
    expect(result.reviewReasons).toEqual([S.itemEvidence, S.noBooks, S.noSignBasis, S.noPresentation, S.noPreparer]);
  });

  it('rejects a control of another statement, unsafe amounts and arithmetic, and a statement that no longer validates', () => {
    const broken = structuredClone(accepted);
    // The first VAT movement without a printed balance: the checks fail and the group's opening balance is unknown.
    broken.model.transactions[0]!.rawRow.accountBalance = { raw: null, cents: null, printedSign: 'missing' };
    const result = evaluateYearEndControl(
      broken,
      control({ statementId: 'st-9', booksVatControlBalanceCents: 2 ** 53, reconcilingItems: [item({ amountCents: 0.5 })] }),
    );
    expect(result.rejectionReasons).toEqual([S.wrongStatement, S.sourceInvalid, S.unsafeArithmetic, S.unsafeItem, S.unsafeBooks]);
    expect([result.manualReconcilingItemsTotalCents, result.vatStreamBalanceCents, result.dieselStreamBalanceCents]).toEqual([null, null, -80000]);
  });

  it('rejects a movement without a processing date', () => {
    const model = structuredClone(accepted.model);
    model.transactions[0]!.rawRow.parsedDate = null;
    const result = evaluateYearEndControl({ ...accepted, model }, control());
    expect(result.invalidProcessingDateTransactionIds).toEqual([model.transactions[0]!.id]);
    expect(result.rejectionReasons).toContain(S.invalidProcessing);
  });
});

describe('default year-end control', () => {
  it('closes on the last day of the year-end month, the 29th in a leap February', () => {
    expect(defaultReportingDate({ financialYear: 2024, financialYearEndMonth: 2 })).toBe('2024-02-29');
    expect(defaultReportingDate({ financialYear: 2025, financialYearEndMonth: 6 })).toBe('2025-06-30');
    expect(createDefaultYearEndControl({ financialYear: 2024, financialYearEndMonth: 2 }, 'st-1')).toEqual({
      schemaVersion: 1,
      id: 'vatsa-year-end-st-1',
      statementId: 'st-1',
      reportingDate: '2024-02-29',
      booksVatControlBalanceCents: null,
      booksBalanceSignConvention: null,
      reconcilingItems: [],
      accountingPresentation: null,
      preparedBy: '',
      preparedAt: null,
    });
  });
});
