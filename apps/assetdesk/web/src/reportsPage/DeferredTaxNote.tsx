// The deferred tax note (IAS 12) by asset class: opening, movement and closing balance,
// the liability and asset sides, and the net position at the register's rate.
import type { DeferredTaxYear } from '../engine/deferredTax.ts';
import { formatMoney } from '../model/money.ts';
import { DEFERRED_NOTE_FOOTNOTE } from './footnotes.ts';

const signed = (value: number) => (value > 0 ? `+${formatMoney(value)}` : formatMoney(value));
const NET_LABELS = { liability: 'Total Deferred Tax Liability', asset: 'Total Deferred Tax Asset', none: 'Total Net Deferred Tax' } as const;

export function DeferredTaxNote({ note, priorLabel }: { note: DeferredTaxYear; priorLabel: string }) {
  const { totals } = note;
  return (
    <section className="adk-card space-y-2" data-testid="deferred-tax-note">
      <h2 className="text-base font-extrabold">Deferred Tax Note (IAS 12)</h2>
      <p className="adk-help">
        Opening balance at {priorLabel} · Corporate tax rate: {note.taxRate}%
      </p>
      {note.rows.length === 0 ? (
        <p>No deferred tax positions recorded for this financial year.</p>
      ) : (
        <>
          <table className="adk-table w-full">
            <thead>
              <tr>
                <th>Asset Class</th>
                <th className="text-right">Opening Balance</th>
                <th className="text-right">Movement</th>
                <th className="text-right">Closing Balance</th>
              </tr>
            </thead>
            <tbody>
              {[...note.rows, { assetClass: 'Total', ...totals }].map((row) => (
                <tr key={row.assetClass} className={row.assetClass === 'Total' ? 'font-extrabold' : undefined}>
                  <td>{row.assetClass}</td>
                  <td className="adk-mono text-right">{formatMoney(row.openingBalance)}</td>
                  <td className="adk-mono text-right">{signed(row.movement)}</td>
                  <td className="adk-mono text-right">{formatMoney(row.closingBalance)}</td>
                </tr>
              ))}
            </tbody>
          </table>
          <p className="text-sm">
            Taxable temporary differences (DTL): <span className="adk-mono">{formatMoney(totals.deferredTaxLiability)}</span>
          </p>
          <p className="text-sm">
            Deductible temporary differences (DTA): <span className="adk-mono">{formatMoney(totals.deferredTaxAsset)}</span>
          </p>
          <p className="font-extrabold">
            {NET_LABELS[totals.netLabel]}: <span className="adk-mono">{formatMoney(Math.abs(totals.netPosition))}</span> @ {note.taxRate}%
          </p>
        </>
      )}
      <p className="adk-help">{DEFERRED_NOTE_FOOTNOTE}</p>
    </section>
  );
}
