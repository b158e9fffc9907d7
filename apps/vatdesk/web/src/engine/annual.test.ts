import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createAnnualReconciliation } from '../store/factories.ts';
import type { AnnualReconcilingItem, FinancialStatementInputs, VatClient, VatPeriod } from '../store/records.ts';
import { T0, client, period } from '../testing/fixtures.ts';
import { computeAnnualReconciliation } from './annual.ts';
import { createAnnualReconcilingItem, getAnnualReconciliation, reopenAnnualPreparation, reopenClientAnnualPreparation } from './annualRecord.ts';

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date('2026-04-01T10:00:00.000Z'));
});
afterEach(() => vi.useRealTimers());

// One clean return: standard-rated 1,150.00 inclusive with 150.00 output tax, 100.00 zero-rated,
// 50.00 exempt. Declared sales basis 1,150 − 150 + 100 + 50 = 1,150.00; standard-rated
// exclusive 1,000.00; output VAT 150.00; input VAT 50.00; net 100.00.
const RETURN = {
  standardRateSuppliesBox1: 1150, standardRateCapitalBox1A: 0, zeroRateExcludingExportsBox2: 100, zeroRateExportsBox2A: 0,
  exemptAndNonSuppliesBox3: 50, standardRateOutputTaxBox4: 150, standardRateCapitalOutputTaxBox4A: 0, totalOutputTaxBox13: 150,
  capitalGoodsInputBox14: 0, capitalGoodsImportedBox14A: 0, otherGoodsInputBox15: 50, otherGoodsImportedBox15A: 0,
  inputChangeInUseBox16: 0, badDebtsBox17: 0, otherInputAdjustmentsBox18: 0, totalInputTaxBox19: 50,
  vatPayableRefundableBox20: 100, dieselRefundAmountBox25: 0, totalPayableRefundableBox38: 100,
};
const BOOKS = { booksOutputVat: 150, booksInputVat: 50 };
const reconciled = (code: string, extra = {}) => period({ code, vat201: { ...RETURN, ...extra }, books: BOOKS });
const INPUTS: Partial<FinancialStatementInputs> = { revenueOrSales: 1150, standardRatedSales: 1000, outputVatPerBooks: 150, inputVatPerBooks: 50 };

function annualClient(periods: VatPeriod[], inputs: Partial<FinancialStatementInputs> = INPUTS, extra: Partial<VatClient> = {}, items: Partial<AnnualReconcilingItem>[] = []): VatClient {
  const annual = createAnnualReconciliation(T0);
  annual.financialStatementInputs = { ...annual.financialStatementInputs, ...inputs };
  annual.reconcilingItems = items.map((item, i) =>
    createAnnualReconcilingItem({ id: `a${i}`, description: 'Cut-off', reason: 'Invoice dated after year end', createdAt: T0, ...item }),
  );
  Object.assign(annual, { periodScopeConfirmed: true, periodScopeNote: 'Client registered in June 2025.', preparationComplete: true, preparedBy: 'A. Preparer', preparedAt: T0 });
  return client(periods, { annualReconciliation: annual, ...extra });
}

describe('computeAnnualReconciliation', () => {
  it('with no annual record and no imports is in progress, import first and all twelve codes missing', () => {
    const c = client([period({ code: '202506' })]);
    delete (c as Partial<VatClient>).annualReconciliation;
    const r = computeAnnualReconciliation(c);
    expect(r.status).toBe('In progress');
    expect(r.remainingSteps[0]).toBe('Import at least one VAT201 for this financial year.');
    expect(r.coverage.missingPeriodCodes).toEqual(['202503', '202504', '202505', '202506', '202507', '202508', '202509', '202510', '202511', '202512', '202601', '202602']);
    expect(r.remainingSteps).toContain('Mark the annual working paper as prepared.');
    expect(r.statusReasons).toEqual(r.remainingSteps);
  });

  it('a bi-monthly year expects the six even codes', () => {
    const r = computeAnnualReconciliation(client([], { periodType: 'bi-monthly' }));
    expect(r.coverage.expectedPeriodCodes).toEqual(['202504', '202506', '202508', '202510', '202512', '202602']);
  });

  it('everything satisfied is complete; a later period change reopens it', () => {
    const c = annualClient([reconciled('202506')]);
    const r = computeAnnualReconciliation(c);
    expect(r).toMatchObject({
      status: 'Complete', statusReasons: ['All current annual completion criteria are satisfied.'], remainingSteps: [], unresolvedAnnualItems: 0,
      revenueOrSalesComparison: { vat201Amount: 1150, financialStatementAmount: 1150, reconcilingItemsTotal: 0, unexplained: 0 },
      standardRatedSalesComparison: { vat201Amount: 1000, unexplained: 0 },
      outputVatComparison: { vat201Amount: 150, unexplained: 0 },
      inputVatComparison: { vat201Amount: 50, unexplained: 0 },
    });
    const changed = reopenClientAnnualPreparation({ ...c, periods: [{ ...c.periods[0]!, notes: 'edited' }] });
    const after = computeAnnualReconciliation(changed);
    expect(after.status).toBe('In progress');
    expect(after.remainingSteps).toEqual(['Mark the annual working paper as prepared.']);
    expect(changed.annualReconciliation).toMatchObject({ preparationComplete: false, preparedAt: null, periodScopeConfirmed: true, updatedAt: '2026-04-01T10:00:00.000Z' });
  });

  const cases: Array<[string, VatClient, { status: string; reasons?: string[]; steps?: string[]; check?: (r: ReturnType<typeof computeAnnualReconciliation>) => void }]> = [
    [
      'two periods with one code: duplicate, counted nowhere, still imported',
      annualClient([reconciled('202506'), period({ code: '202506' }), reconciled('202507')]),
      {
        status: 'Review required',
        reasons: ['Duplicate period records require review: 202506.'],
        check: (r) => {
          expect(r.coverage.importedPeriodCodes).toEqual(['202506', '202507']);
          expect(r.totals.outputVat.value).toBe(150);
        },
      },
    ],
    [
      'a bi-monthly period in an odd month is unexpected but feeds the totals',
      annualClient([reconciled('202506'), reconciled('202505')], { ...INPUTS, revenueOrSales: 2300, standardRatedSales: 2000, outputVatPerBooks: 300, inputVatPerBooks: 100 }, { periodType: 'bi-monthly' }),
      {
        status: 'Review required',
        reasons: ['In-year period codes outside the configured bi-monthly cycle require review: 202505. They remain included so active VAT201 values are not silently omitted.'],
        check: (r) => expect(r.totals.outputVat.value).toBe(300),
      },
    ],
    [
      'a period outside the year is excluded and changes no total',
      annualClient([reconciled('202506'), reconciled('202603')]),
      { status: 'Complete', check: (r) => expect([r.coverage.excludedPeriodCodes, r.totals.outputVat.value]).toEqual([['202603'], 150]) },
    ],
    [
      'one blank Box 13 makes the annual output VAT unavailable',
      annualClient([period({ code: '202506', vat201: { ...RETURN, totalOutputTaxBox13: null } })]),
      {
        status: 'Review required',
        reasons: ['annual output VAT (Box 13) is unavailable because an imported return is missing its direct source value.'],
        check: (r) => {
          expect(r.totals.outputVat).toEqual({ value: null, source: 'direct', boxCodes: ['13'], missingValuePeriodCodes: ['202506'] });
          expect(r.remainingSteps).toContain('Complete the annual output VAT comparison.');
        },
      },
    ],
    [
      'Box 25 blank everywhere raises nothing',
      annualClient([reconciled('202506', { dieselRefundAmountBox25: null })]),
      { status: 'Complete', check: (r) => expect(r.totals.dieselRefundAmount.value).toBeNull() },
    ],
    [
      'output VAT 0.01 unexplained',
      annualClient([reconciled('202506')], { ...INPUTS, outputVatPerBooks: 149.99 }),
      { status: 'Review required', reasons: ['The output VAT comparison has an unexplained balance of 0.01.'] },
    ],
    [
      'an unaccepted output item explains the difference but needs acceptance',
      annualClient([reconciled('202506')], { ...INPUTS, outputVatPerBooks: 149.99 }, {}, [{ component: 'output_vat', amount: 0.01 }]),
      {
        status: 'Review required',
        reasons: ['1 annual reconciling item(s) still require acceptance.'],
        check: (r) => expect(r.outputVatComparison).toEqual({ vat201Amount: 150, financialStatementAmount: 149.99, reconcilingItemsTotal: 0.01, unexplained: 0 }),
      },
    ],
    [
      'an accepted item without evidence',
      annualClient([reconciled('202506')], { ...INPUTS, outputVatPerBooks: 149.99 }, {}, [{ component: 'output_vat', amount: 0.01, resolved: true }]),
      { status: 'Review required', reasons: ['Annual reconciling item a0 needs an evidence reference before acceptance.'] },
    ],
    [
      'negative output VAT per books and a text input',
      annualClient([reconciled('202506')], { ...INPUTS, outputVatPerBooks: -1, zeroRatedSales: '100' as unknown as number }),
      {
        status: 'Review required',
        reasons: [
          'zeroRatedSales must be a finite number or blank.',
          'Annual output VAT per books cannot be negative. Record a signed annual reconciling item with a reason instead.',
          'The output VAT comparison has an unexplained balance of 151.00.',
        ],
      },
    ],
    [
      'monthly review items are named',
      annualClient([period({ code: '202506', vat201: RETURN, books: { booksOutputVat: 140, booksInputVat: 50 } })]),
      { status: 'Review required', reasons: ['Monthly review items remain in 202506.'] },
    ],
  ];
  it.each(cases)('%s', (_why, c, expected) => {
    const r = computeAnnualReconciliation(c);
    expect(r.status).toBe(expected.status);
    if (expected.reasons) expect(r.statusReasons).toEqual(expected.reasons);
    if (expected.steps) expect(r.remainingSteps).toEqual(expected.steps);
    expected.check?.(r);
  });

  it('missing periods need a confirmed scope with a note', () => {
    const partial = annualClient([reconciled('202506')], INPUTS, {}, []);
    const noNote = { ...partial, annualReconciliation: { ...partial.annualReconciliation, periodScopeNote: '  ' } };
    const missing = 'Import the missing periods (202503, 202504, 202505, 202507, 202508, 202509, 202510, 202511, 202512, 202601, 202602) or confirm the partial-year scope with a note.';
    expect(computeAnnualReconciliation(noNote).remainingSteps).toEqual([missing]);
    expect(computeAnnualReconciliation(partial).remainingSteps).toEqual([]);
  });

  it('started monthly work, legacy scope, custom scope and a bad preparation time are steps', () => {
    const c = annualClient([reconciled('202506'), period({ code: '202507', books: { booksOutputVat: 10 } })], INPUTS, {
      periodType: 'custom',
      legacyMigrationEvidence: { sourceVersion: 1, sourceUpdatedAt: null, scopeReviewRequired: true, quarantinedPeriods: [{}, {}] },
    });
    c.annualReconciliation = { ...c.annualReconciliation, periodScopeConfirmed: false, preparedAt: 'yesterday', preparedBy: ' ' };
    expect(computeAnnualReconciliation(c).remainingSteps).toEqual([
      'Import the missing periods (202507) or confirm the partial-year scope with a note.',
      'Confirm the custom period scope and explain it before completion.',
      'Review the V1 migration scope, including 2 quarantined legacy period(s), and document the current annual scope.',
      'Finish the monthly books work already started for 202507.',
      'Enter the preparer name before the annual working paper can be complete.',
      'Record a valid preparation timestamp before the annual working paper can be complete.',
    ]);
  });
});

describe('annual totals', () => {
  // 202506: Box 1 1,150 − Box 4 150 + Box 1A 115 − Box 4A 15 = 1,100.00; 202507 the same
  // with Box 1A blank, so the exclusive total is unavailable and names 202507, while the
  // ordinary exclusive total is 1,000 + 1,000 = 2,000.00.
  it('adds signed boxes per period and names the periods that lack one', () => {
    const c = annualClient([
      reconciled('202506', { standardRateCapitalBox1A: 115, standardRateCapitalOutputTaxBox4A: 15 }),
      reconciled('202507', { standardRateCapitalBox1A: null }),
    ]);
    const { totals } = computeAnnualReconciliation(c);
    expect(totals.standardRateOrdinaryExclusive).toEqual({ value: 2000, source: 'calculated', boxCodes: ['1', '4'], missingValuePeriodCodes: [] });
    expect(totals.standardRateExclusiveTotal).toEqual({ value: null, source: 'calculated', boxCodes: ['1', '4', '1A', '4A'], missingValuePeriodCodes: ['202507'] });
    expect(totals.inputAdjustments.boxCodes).toEqual(['16', '17', '18']);
    expect(Object.keys(totals)).toHaveLength(23);
  });
});

describe('annual record helpers', () => {
  it('a missing record reads as an empty one with the client time', () => {
    const c = client([]);
    delete (c as Partial<VatClient>).annualReconciliation;
    expect(getAnnualReconciliation(c)).toEqual(createAnnualReconciliation(T0));
  });

  it('reopening withdraws the scope confirmation only when the scope changed', () => {
    const annual = { ...createAnnualReconciliation(T0), periodScopeConfirmed: true, preparationComplete: true, preparedAt: T0 };
    expect(reopenAnnualPreparation(annual, { scopeChanged: true, timestamp: 'X' })).toMatchObject({ periodScopeConfirmed: false, preparationComplete: false, preparedAt: null, updatedAt: 'X' });
    expect(reopenAnnualPreparation(annual).periodScopeConfirmed).toBe(true);
  });

  it('a new item takes its defaults from the reference time', () => {
    const item = createAnnualReconcilingItem({ id: 'i', resolved: true, createdAt: '2026-01-01T00:00:00.000Z' });
    expect(item).toEqual({
      id: 'i', category: 'other', component: 'other', side: 'both', description: '', amount: 0, reason: '', note: '', evidenceReference: '',
      resolved: true, resolvedAt: '2026-01-01T00:00:00.000Z', actionBy: 'Local user', createdAt: '2026-01-01T00:00:00.000Z', updatedAt: '2026-01-01T00:00:00.000Z',
    });
    expect(createAnnualReconcilingItem().createdAt).toBe('2026-04-01T10:00:00.000Z');
  });
});
