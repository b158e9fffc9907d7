// The assets that produce no deferred tax, listed beneath the temporary differences:
// those with no allowance, and take-on assets excluded by the election.
import type { DeferredTaxReport } from '../reports/deferredTaxReport.ts';
import { formatMoney } from '../model/money.ts';
import { EXCLUDED_AT_TAKE_ON_EXPLANATION, NO_ALLOWANCE_EXPLANATION } from './footnotes.ts';

export function DeferredTaxLists({ report }: { report: DeferredTaxReport }) {
  return (
    <>
      {report.noAllowanceRows.length > 0 && (
        <section className="adk-card space-y-2" data-testid="no-allowance-list">
          <h3 className="font-extrabold">No allowance applies</h3>
          <p className="adk-help">{NO_ALLOWANCE_EXPLANATION}</p>
          <ul className="text-sm">
            {report.noAllowanceRows.map((r) => (
              <li key={r.code}>
                <span className="adk-mono">{r.code}</span> {r.name} · {r.assetClass} · {formatMoney(r.accountingNbv)}
              </li>
            ))}
          </ul>
        </section>
      )}
      {report.excludedAtTakeOnRows.length > 0 && (
        <section className="adk-card space-y-2" data-testid="excluded-at-take-on-list">
          <h3 className="font-extrabold">Excluded at take-on — reconcile to your legacy wear-and-tear schedule</h3>
          <p className="adk-help">{EXCLUDED_AT_TAKE_ON_EXPLANATION}</p>
          <ul className="text-sm">
            {report.excludedAtTakeOnRows.map((r) => (
              <li key={r.code}>
                <span className="adk-mono">{r.code}</span> {r.name} · {r.assetClass} · cost {formatMoney(r.cost)} · {formatMoney(r.accountingNbv)} · take-on {r.takeOnDate}
              </li>
            ))}
          </ul>
        </section>
      )}
    </>
  );
}
