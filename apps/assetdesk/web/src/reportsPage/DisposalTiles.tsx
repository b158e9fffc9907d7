// The year's disposals in ten figures, above the Disposed Assets table.
import type { DisposalTotals } from '../reports/disposalsReport.ts';
import { formatMoney } from '../model/money.ts';

export function DisposalTiles({ totals }: { totals: DisposalTotals }) {
  const tiles: Array<[string, string]> = [
    ['Disposed count', String(totals.disposedCount)],
    ['Original cost', formatMoney(totals.originalCostDisposed)],
    ['Carrying amount', formatMoney(totals.carryingAmountDisposed)],
    ['Proceeds', formatMoney(totals.proceeds)],
    ['Net gain / (loss)', formatMoney(totals.netGainLoss)],
    ['Gross gains', formatMoney(totals.grossGains)],
    ['Gross losses', formatMoney(totals.grossLosses)],
    ['Recoupments', formatMoney(totals.recoupments)],
    ['Scrapping allowances', formatMoney(totals.scrappingAllowances)],
    ['Unresolved tax', String(totals.unresolvedTaxCases)],
  ];
  return (
    <dl className="grid grid-cols-2 gap-2 sm:grid-cols-5" data-testid="disposal-tiles">
      {tiles.map(([label, value]) => (
        <div key={label} className="adk-card px-3 py-2">
          <dt className="adk-muted text-xs">{label}</dt>
          <dd className="adk-mono text-right font-semibold">{value}</dd>
        </div>
      ))}
    </dl>
  );
}
