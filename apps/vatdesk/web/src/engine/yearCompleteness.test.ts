// One rule for a complete VAT year, shared by the year summary and the annual paper.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createAnnualReconciliation } from '../store/factories.ts';
import type { VatPeriod } from '../store/records.ts';
import { T0, client, period } from '../testing/fixtures.ts';
import { computeAnnualReconciliation } from './annual.ts';
import { summariseVatYear, withComputation } from './monthly.ts';
import { vatYearCompleteness } from './yearCompleteness.ts';

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date('2026-04-01T10:00:00.000Z'));
});
afterEach(() => vi.useRealTimers());

// Output 150.00, input 50.00, net 100.00 on the return and in the books.
const RETURN = { standardRateSuppliesBox1: 1150, standardRateCapitalBox1A: 0, zeroRateExcludingExportsBox2: 0, zeroRateExportsBox2A: 0,
  exemptAndNonSuppliesBox3: 0, standardRateOutputTaxBox4: 150, standardRateCapitalOutputTaxBox4A: 0, totalOutputTaxBox13: 150,
  otherGoodsInputBox15: 50, totalInputTaxBox19: 50, vatPayableRefundableBox20: 100 };
const BOOKS = { booksOutputVat: 150, booksInputVat: 50 };
const reconciled = (code: string) => period({ code, vat201: RETURN, books: BOOKS });
const noBooks = (code: string) => period({ code, vat201: RETURN });
const notImported = (code: string) => period({ code });
// Books output 665.00 and input 50.00: books net 615.00 against Box 20 of 100.00, 515.00 unexplained.
const differing = (code: string) => period({ code, vat201: RETURN, books: { booksOutputVat: 665, booksInputVat: 50 } });
const rows = (periods: VatPeriod[]) => periods.map((p) => ({ periodCode: p.periodCode, computed: withComputation(p, '4123456789').computed }));

describe('vatYearCompleteness', () => {
  it.each<[string, VatPeriod[], string, string[], string[]]>([
    ['no period at all', [], 'Incomplete', [], []],
    ['every period reconciled', [reconciled('202503'), reconciled('202504')], 'Complete', [], []],
    ['a return without books', [reconciled('202503'), noBooks('202504')], 'Incomplete', ['202504'], []],
    ['a period without a return', [reconciled('202503'), notImported('202504')], 'Incomplete', ['202504'], []],
    ['review before incompleteness', [noBooks('202503'), period({ code: '202504', vat201: RETURN, books: { booksOutputVat: -1 } })], 'Review required', ['202503', '202504'], ['202504']],
  ])('%s', (_, periods, status, incomplete, review) => {
    expect(vatYearCompleteness(rows(periods))).toEqual({ status, incompletePeriodCodes: incomplete, reviewPeriodCodes: review });
  });
});

/** Six returns of a bi-monthly year, books for the first only, the annual paper otherwise signed off. */
function sixReturnsOneBooked(first: VatPeriod) {
  const codes = ['202504', '202506', '202508', '202510', '202512', '202602'];
  const annual = createAnnualReconciliation(T0);
  annual.financialStatementInputs = { ...annual.financialStatementInputs, revenueOrSales: 6000, standardRatedSales: 6000, outputVatPerBooks: 900, inputVatPerBooks: 300 };
  Object.assign(annual, { preparationComplete: true, preparedBy: 'A. Preparer', preparedAt: T0 });
  return client([{ ...first, periodCode: codes[0]!, id: 'p-first' }, ...codes.slice(1).map(noBooks)], { periodType: 'bi-monthly', annualReconciliation: annual });
}

describe('the year summary and the annual paper agree', () => {
  // Six returns of 1 150 inclusive with 150 output tax: 6 × 1 000 = 6 000 exclusive, 900 output, 300 input.
  it('six returns with books for one period: neither says complete', () => {
    const c = sixReturnsOneBooked(reconciled('202504'));
    const summary = summariseVatYear(c.periods, c.vatNumber);
    expect([summary.yearStatus, summary.incompletePeriods]).toEqual(['Incomplete', 5]);
    const annual = computeAnnualReconciliation(c);
    expect(annual.status).toBe('In progress');
    expect(annual.remainingSteps).toEqual(['Enter the books figures and finish the monthly reconciliation for 202506, 202508, 202510, 202512, 202602.']);
  });

  it('an ordinary complete year is complete for both, with no further step', () => {
    const c = sixReturnsOneBooked(reconciled('202504'));
    c.periods = c.periods.map((p) => ({ ...p, books: { ...p.books, ...BOOKS } }));
    expect(summariseVatYear(c.periods, c.vatNumber).yearStatus).toBe('Complete');
    expect(computeAnnualReconciliation(c)).toMatchObject({ status: 'Complete', remainingSteps: [] });
  });

  it('a year of no periods is complete for neither', () => {
    const c = client([]);
    expect(summariseVatYear(c.periods, c.vatNumber).yearStatus).toBe('Incomplete');
    expect(computeAnnualReconciliation(c).status).not.toBe('Complete');
  });

  it('a period with books started keeps its own step, not both', () => {
    const c = sixReturnsOneBooked(period({ code: '202504', vat201: RETURN, books: { booksOutputVat: 150 } }));
    expect(computeAnnualReconciliation(c).remainingSteps).toEqual([
      'Finish the monthly books work already started for 202504.',
      'Enter the books figures and finish the monthly reconciliation for 202506, 202508, 202510, 202512, 202602.',
    ]);
  });

  it('a known difference in the one booked period is review for both', () => {
    const c = sixReturnsOneBooked(differing('202504'));
    expect(withComputation(c.periods[0]!, c.vatNumber).computed.unexplained).toBe(-515);
    expect(summariseVatYear(c.periods, c.vatNumber).yearStatus).toBe('Review required');
    expect(computeAnnualReconciliation(c).status).toBe('Review required');
  });
});
