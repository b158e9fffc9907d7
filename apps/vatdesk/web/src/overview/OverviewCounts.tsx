// The overview's five year figures.
import { exceedsTolerance } from '../engine/amounts.ts';
import { formatAmount } from '../lib/format.ts';

export interface OverviewCountsProps {
  periods: number;
  imported: number;
  booksCompleted: number;
  unexplainedTotal: number | null;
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

export function OverviewCounts({ periods, imported, booksCompleted, unexplainedTotal, reviewItems }: OverviewCountsProps) {
  const unexplained = unexplainedTotal ?? 0;
  return (
    <dl className="vat-counts" aria-label="Year figures">
      <Cell label="Periods prepared" value={String(periods)} />
      <Cell label="VAT201s imported" value={`${imported} of ${periods}`} />
      <Cell label="Books completed" value={`${booksCompleted} of ${periods}`} />
      {booksCompleted === 0 ? (
        <Cell label="Unexplained balance" value="—" hint="Awaiting books figures" />
      ) : (
        <Cell label="Unexplained balance" value={formatAmount(unexplained)} warn={exceedsTolerance(unexplained)} />
      )}
      <Cell label="Review items" value={String(reviewItems)} hint={reviewItems > 0 ? 'Needs attention' : 'None open'} />
    </dl>
  );
}
