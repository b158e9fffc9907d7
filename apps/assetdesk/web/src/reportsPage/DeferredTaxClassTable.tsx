// The temporary differences of the year grouped by asset class: each class a row with
// its totals that opens and closes its assets, and the schedule's total at the foot.
import { useState } from 'react';
import { deferredTaxByClass, type DeferredTaxReport, type DeferredTaxRow } from '../reports/deferredTaxReport.ts';
import { screenAmount as amount } from '../reports/reportText.ts';
import { ReportTableHead } from './ReportTableHead.tsx';

const HEAD = ['Asset', 'Accounting NBV', 'Tax Base', 'Temporary Difference', 'Deferred Tax Balance'];

function Figures({ row }: { row: Pick<DeferredTaxRow, 'accountingNbv' | 'taxBase' | 'temporaryDifference' | 'deferredTaxBalance'> }) {
  return (
    <>
      <td className="adk-mono text-right">{amount(row.accountingNbv)}</td>
      <td className="adk-mono text-right">{amount(row.taxBase)}</td>
      <td className="adk-mono text-right">{amount(row.temporaryDifference)}</td>
      <td className="adk-mono text-right">{amount(row.deferredTaxBalance)}</td>
    </>
  );
}

export function DeferredTaxClassTable({ report }: { report: DeferredTaxReport }) {
  const groups = deferredTaxByClass(report);
  const [closed, setClosed] = useState<ReadonlySet<string>>(new Set());
  const toggle = (assetClass: string) =>
    setClosed((now) => {
      const next = new Set(now);
      if (!next.delete(assetClass)) next.add(assetClass);
      return next;
    });
  return (
    <div className="adk-card overflow-x-auto p-0">
      <table className="adk-table" data-testid="deferred-tax">
        <ReportTableHead head={HEAD} />
        {groups.map((group) => {
          const open = !closed.has(group.assetClass);
          return (
            <tbody key={group.assetClass} data-testid="deferred-tax-class">
              <tr className="font-semibold">
                <td>
                  <button type="button" className="adk-link text-left" aria-expanded={open} onClick={() => toggle(group.assetClass)}>
                    <span aria-hidden="true">{open ? '▾' : '▸'}</span> {group.assetClass} ({group.rows.length} {group.rows.length === 1 ? 'asset' : 'assets'})
                  </button>
                </td>
                <Figures row={group.totals} />
              </tr>
              {open &&
                group.rows.map((row) => (
                  <tr key={row.code}>
                    <td className="pl-8">
                      <span className="adk-mono">{row.code}</span> {row.name}
                    </td>
                    <Figures row={row} />
                  </tr>
                ))}
            </tbody>
          );
        })}
        <tbody>
          <tr className="font-bold">
            <td>Total</td>
            <Figures row={report.totals} />
          </tr>
        </tbody>
      </table>
    </div>
  );
}
