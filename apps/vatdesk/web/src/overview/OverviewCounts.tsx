// The overview's five year figures.
import { exceedsTolerance } from '../engine/amounts.ts';
import type { KnownDifferences } from '../engine/knownDifferences.ts';
import { formatAmount } from '../lib/format.ts';

export interface OverviewCountsProps {
  periods: number;
  imported: number;
  booksCompleted: number;
  /** The known unexplained balance and how many periods have no net comparison yet. */
  unexplained: KnownDifferences;
  reviewItems: number;
}

function Cell({ label, value, hint, warn = false }: { label: string; value: string; hint?: string; warn?: boolean }) {
  return (
    <div className="vat-count">
      <dt>{label}</dt>
      <dd className={warn ? 'vat-text-warn' : undefined}>{value}</dd>
      {hint && <dd className="vat-muted vat-small">{hint}</dd>}
    </div>
  );
}

const unworkedHint = (count: number) => (count === 0 ? undefined : `Known periods only · ${count} period${count === 1 ? '' : 's'} not yet worked`);

export function OverviewCounts({ periods, imported, booksCompleted, unexplained, reviewItems }: OverviewCountsProps) {
  return (
    <dl className="vat-counts" aria-label="Year figures">
      <Cell label="Periods prepared" value={String(periods)} />
      <Cell label="VAT201s imported" value={`${imported} of ${periods}`} />
      <Cell label="Books completed" value={`${booksCompleted} of ${periods}`} />
      {booksCompleted === 0 ? (
        <Cell label="Unexplained balance" value="—" hint="Awaiting books figures" />
      ) : (
        <Cell
          label="Unexplained balance"
          value={formatAmount(unexplained.total)}
          hint={unworkedHint(unexplained.unworkedPeriods)}
          warn={exceedsTolerance(unexplained.total)}
        />
      )}
      <Cell label="Review items" value={String(reviewItems)} hint={reviewItems > 0 ? 'Needs attention' : 'None open'} />
    </dl>
  );
}
