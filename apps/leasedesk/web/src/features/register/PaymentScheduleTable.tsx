// The liability payment table of the payment visualisation: the engine's rows as posted.
// Only the rows near the view of the dialog's scroll area are drawn (a fifty-year
// monthly lease has six hundred), every row when printed.
import { useCallback } from 'react';
import { useWindowedRows } from '@tolvar/web/list/useWindowedRows.ts';
import { formatCurrency } from '@tolvar/web/money';
import type { AmortizationRow } from '../../records.ts';

const COLUMNS = 6;
// A row's height (one line of small text and the cells' own padding), the first guess
// before a row is drawn and measured: a right guess keeps the dialog's end where it was
// when its last rows are drawn.
const ROW_HEIGHT = 22;

export function PaymentScheduleTable({ rows, currency }: { rows: readonly AmortizationRow[]; currency: string }) {
  const money = (amount: number) => formatCurrency(amount, currency);
  const estimateSize = useCallback(() => ROW_HEIGHT, []);
  const { wrap, body, windowed, handlers } = useWindowedRows({ count: rows.length, estimateSize });
  return (
    <div ref={wrap} className="ldk-payment-visualisation-table" {...handlers}>
      <table ref={body} className="w-full text-sm" aria-rowcount={rows.length + 1}>
        <thead>
          <tr>
            <th scope="col" className="text-left">Period</th>
            <th scope="col" className="text-right">Opening</th>
            <th scope="col" className="text-right">Payment</th>
            <th scope="col" className="text-right">Interest</th>
            <th scope="col" className="text-right">Capital</th>
            <th scope="col" className="text-right">Closing</th>
          </tr>
        </thead>
        <tbody>
          {windowed.slices.map((slice) => {
            if (slice.kind === 'gap') {
              return (
                <tr key={slice.key} aria-hidden="true" style={{ height: slice.size }}>
                  <td colSpan={COLUMNS} />
                </tr>
              );
            }
            const row = rows[slice.index]!;
            return (
              <tr key={row.period} ref={windowed.measure} data-index={slice.index} data-row={slice.index} aria-rowindex={slice.index + 2}>
                <th scope="row" className="max-w-[8rem] truncate text-left font-normal" title={row.periodLabel}>
                  {row.periodLabel}
                </th>
                <td className="text-right tabular-nums">{money(row.openingBalance)}</td>
                <td className="text-right tabular-nums">{money(row.payment)}</td>
                <td className="text-right tabular-nums text-[#25c2b0]">{money(row.interestExpense)}</td>
                <td className="text-right tabular-nums text-[#2563eb]">{money(row.capitalRepayment)}</td>
                <td className="text-right tabular-nums">{money(row.closingBalance)}</td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
}
