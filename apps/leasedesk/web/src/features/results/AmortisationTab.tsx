// The engine's amortisation schedule as a table, with the payment pattern above it.
import { formatCurrency } from '@tolvar/web/money';
import { paymentScheduleSummary } from '../../lib/scheduleSummary';
import type { LeaseCalculationResult, LeaseInput } from '../../records.ts';

const columns = ['Period', 'Opening', 'Payment', 'Contingent rent', 'Total cash', 'Interest', 'Principal', 'Closing', 'ROU dep.', 'ROU NBV'];

export function AmortisationTab({ input, result, currency }: { input: LeaseInput; result: LeaseCalculationResult; currency: string }) {
  const rows = result.amortization;
  if (rows.length === 0) return <p>No amortisation schedule for expensed leases.</p>;
  const money = (amount: number) => formatCurrency(amount, currency);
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
      <div className="ldk-table-wrap">
        <table className="min-w-[980px] w-full text-sm">
          <thead>
            <tr>
              {columns.map((column) => (
                <th key={column} scope="col" className={column === 'Period' ? 'text-left' : 'text-right'}>
                  {column}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            {rows.map((row) => {
              const contingent = row.contingentRent ?? 0;
              return (
                <tr key={row.period}>
                  <th scope="row" className="text-left font-normal">
                    {row.periodLabel}
                    {row.modificationNote && <span className="ldk-tag-blue ml-2">{row.modificationNote}</span>}
                  </th>
                  <td className="text-right tabular-nums">{money(row.openingBalance)}</td>
                  <td className="text-right tabular-nums">{money(row.payment)}</td>
                  <td className="text-right tabular-nums">{money(contingent)}</td>
                  <td className="text-right tabular-nums">{money(row.payment + contingent)}</td>
                  <td className="text-right tabular-nums">{money(row.interestExpense)}</td>
                  <td className="text-right tabular-nums">{money(row.capitalRepayment)}</td>
                  <td className="text-right tabular-nums">{money(row.closingBalance)}</td>
                  <td className="text-right tabular-nums">{money(row.rouDepreciation)}</td>
                  <td className="text-right tabular-nums">{money(row.rouCarryingAmount)}</td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
    </div>
  );
}
