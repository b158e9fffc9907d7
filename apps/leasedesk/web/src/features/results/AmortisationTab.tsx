// The engine's amortisation schedule as a table, with the payment pattern above it.
// The table scrolls within its own frame (both ways, the header staying in view), draws
// only the rows near the view and every row when printed; each row takes focus and the
// selected rows copy as tab-separated text.
import { memo, useCallback, useMemo, useRef } from 'react';
import { formatCurrency } from '@tolvar/web/money';
import { paymentScheduleSummary } from '../../lib/scheduleSummary';
import { usePrinting } from '@tolvar/web/list/usePrinting.ts';
import { useLongTable } from '../../components/useLongTable.ts';
import { useWindowedItems } from '@tolvar/web/list/windowedItems.ts';
import type { AmortizationRow, LeaseCalculationResult, LeaseInput } from '../../records.ts';
import '../../components/longTable.css';

const columns = ['Period', 'Opening', 'Payment', 'Contingent rent', 'Total cash', 'Interest', 'Principal', 'Closing', 'ROU dep.', 'ROU NBV'];
const ROW_HEIGHT = 33;

// A row's amounts in column order after the period.
function amounts(row: AmortizationRow): number[] {
  const contingent = row.contingentRent ?? 0;
  return [
    row.openingBalance,
    row.payment,
    contingent,
    row.payment + contingent,
    row.interestExpense,
    row.capitalRepayment,
    row.closingBalance,
    row.rouDepreciation,
    row.rouCarryingAmount,
  ].map(Number);
}

// Column widths that hold the longest text of each column (amounts never wrap; a
// period's modification tag may), so that drawing only some rows never moves a column.
// The longest amount text is that of the largest or the smallest amount.
function columnWidths(rows: readonly AmortizationRow[], money: (amount: number) => string): string[] {
  const low = Array<number>(columns.length - 1).fill(0);
  const high = Array<number>(columns.length - 1).fill(0);
  let period = 6;
  for (const row of rows) {
    const note = row.modificationNote ? Math.min(row.modificationNote.length, 18) + 3 : 0;
    period = Math.max(period, String(row.periodLabel ?? '').length + note);
    amounts(row).forEach((amount, i) => {
      low[i] = Math.min(low[i]!, amount);
      high[i] = Math.max(high[i]!, amount);
    });
  }
  const chars = high.map((amount, i) => Math.max(money(amount).length, money(low[i]!).length, 8) + 1);
  return [`calc(${Math.min(period, 28)}ch + 1.5rem)`, ...chars.map((n) => `calc(${n}ch + 1.5rem)`)];
}

export function AmortisationTab({ input, result, currency }: { input: LeaseInput; result: LeaseCalculationResult; currency: string }) {
  const rows = result.amortization;
  const money = useCallback((amount: number) => formatCurrency(amount, currency), [currency]);
  if (rows.length === 0) return <p>No amortisation schedule for expensed leases.</p>;
  const balloon = input.financial.balloonPayment ?? 0;
  const guaranteed = input.financial.guaranteedResidual ?? 0;
  const unguaranteed = input.financial.unguaranteedResidual ?? 0;
  return (
    <div className="flex flex-col gap-3">
      <div className="ldk-callout-info">
        <p>{paymentScheduleSummary(input.financial.paymentSchedule)}</p>
        <p>
          Balloon payment {money(balloon)} · Guaranteed residual value {money(guaranteed)} · Terminal contractual total{' '}
          {money(balloon + guaranteed)}, included once in the final payment.
        </p>
        {unguaranteed > 0 && <p>Unguaranteed residual value {money(unguaranteed)} is excluded from the lessee liability.</p>}
      </div>
      <ScheduleTable rows={rows} money={money} />
    </div>
  );
}

function ScheduleTable({ rows, money }: { rows: readonly AmortizationRow[]; money: (amount: number) => string }) {
  const frame = useRef<HTMLDivElement>(null);
  const body = useRef<HTMLTableSectionElement>(null);
  const printing = usePrinting();
  const widths = useMemo(() => columnWidths(rows, money), [rows, money]);
  const identity = useCallback((row: number) => row, []);
  const cells = useCallback(
    (index: number) => {
      const row = rows[index]!;
      return [row.modificationNote ? `${row.periodLabel} (${row.modificationNote})` : row.periodLabel, ...amounts(row).map(money)];
    },
    [rows, money],
  );
  const revealRef = useRef<(item: number) => void>(() => {});
  const reveal = useCallback((item: number) => revealRef.current(item), []);
  const table = useLongTable({ count: rows.length, body, itemOf: identity, reveal, header: columns, cells });
  const windowed = useWindowedItems({
    count: rows.length,
    estimateSize: () => ROW_HEIGHT,
    getScrollElement: () => frame.current,
    all: printing,
    pinned: table.pinned,
  });
  revealRef.current = windowed.reveal;

  return (
    <div ref={frame} className="ldk-table-frame" role="region" aria-label="Amortisation schedule" data-testid="amortisation-schedule">
      <table className="ldk-data-table min-w-[980px]" aria-rowcount={rows.length + 1}>
        <colgroup>
          {widths.map((width, i) => (
            <col key={columns[i]} style={{ width }} />
          ))}
        </colgroup>
        <thead>
          <tr>
            {columns.map((column) => (
              <th key={column} scope="col" className={column === 'Period' ? 'text-left' : 'text-right'}>
                {column}
              </th>
            ))}
          </tr>
        </thead>
        <tbody ref={body} {...table.bodyProps}>
          {windowed.slices.map((slice) =>
            slice.kind === 'gap' ? (
              <tr key={slice.key} aria-hidden="true" className="ldk-gap-row" style={{ height: slice.size }}>
                <td colSpan={columns.length} />
              </tr>
            ) : (
              <ScheduleRow
                key={rows[slice.index]!.period}
                row={rows[slice.index]!}
                index={slice.index}
                money={money}
                measure={windowed.measure}
                selected={table.isSelected(slice.index)}
              />
            ),
          )}
        </tbody>
      </table>
    </div>
  );
}

const ScheduleRow = memo(function ScheduleRow({
  row,
  index,
  money,
  measure,
  selected,
}: {
  row: AmortizationRow;
  index: number;
  money: (amount: number) => string;
  measure: ((element: Element | null) => void) | undefined;
  selected: boolean;
}) {
  return (
    <tr ref={measure} data-index={index} data-row={index} tabIndex={0} aria-selected={selected} aria-rowindex={index + 2}>
      <th scope="row" className="text-left font-normal">
        {row.periodLabel}
        {row.modificationNote && <span className="ldk-tag-blue ml-2">{row.modificationNote}</span>}
      </th>
      {amounts(row).map((amount, i) => (
        <td key={columns[i + 1]} className="ldk-num">
          {money(amount)}
        </td>
      ))}
    </tr>
  );
});
