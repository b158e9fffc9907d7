// A client of twelve monthly periods, each with a VAT201 and books, one of them with
// `lines` books adjustment lines: the busy month of the benchmarks.
import { createBooksAdjustment, createEmptyVat201Values, createVatClient, createVatPeriod } from '../../apps/vatdesk/web/src/store/factories.ts';
import { monthlyPeriodCodes } from '../../apps/vatdesk/web/src/store/periods.ts';
import type { VatClient } from '../../apps/vatdesk/web/src/store/records.ts';

const T = '2026-03-01T08:00:00.000Z';

export function busyMonthClient(lines: number): VatClient {
  return clientWithAdjustments((index) => (index === 3 ? lines : 0));
}

/** Twelve months, each with `lines` books adjustment lines. */
export function busyYearClient(lines: number): VatClient {
  return clientWithAdjustments(() => lines);
}

function clientWithAdjustments(linesIn: (index: number) => number): VatClient {
  const periods = monthlyPeriodCodes(2026, 2).map((code, index) => {
    const period = createVatPeriod(code, 'monthly');
    period.id = `p-${code}`;
    const values = createEmptyVat201Values();
    Object.assign(values, { taxPeriod: code, standardRateOutputTaxBox4: 15000, totalOutputTaxBox13: 15000, otherGoodsInputBox15: 9000, totalInputTaxBox19: 9000, vatPayableRefundableBox20: 6000 });
    period.vat201 = values;
    period.vat201Imported = true;
    period.books = { ...period.books, booksOutputVat: 15000, booksInputVat: 9000 };
    const lines = linesIn(index);
    if (lines > 0) {
      period.books.adjustments = Array.from({ length: lines }, (_, i) =>
        createBooksAdjustment({ id: index === 3 ? `adj-${i}` : `adj-${code}-${i}`, component: i % 2 === 0 ? 'output' : 'input', classification: 'other_adjustment', amount: i % 2 === 0 ? 12.5 : -12.5, reason: `Journal line ${i + 1}: reclassified supplier invoice`, createdAt: T }),
      );
    }
    return period;
  });
  return createVatClient({ id: 'busy', clientName: 'Busy Month (Pty) Ltd', vatNumber: '4123456789', financialYear: 2026, financialYearEndMonth: 2, periodType: 'monthly', periods, updatedAt: T });
}
