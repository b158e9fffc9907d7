// The display pieces the machine and activity registers share: the reporting scope
// switch, the eligibility tiles, the issue trend and meter charts (drawn here as SVG,
// each with its data table) and the breakdown table (the issue history table is
// IssueHistoryTable.tsx).
import { ModeSwitch } from '@tolvar/web/form/FormPrimitives.tsx';
import { StatTile, StatTileGrid } from '../../components/StatTile.tsx';
import { formatLitresPrecise, mlToLitres } from '../../lib/model/units.ts';
import './modeSwitch.css';
import type { BreakdownRow, MeterPoint, RegisterEligibilityTotals, ReportingScope, TrendBucket } from './registerAnalytics.ts';

export type { Navigate, NavigateOptions } from '../../lib/pages.ts';

/** Litres with up to three decimals and " L". */
export const shortLitres = (ml: number): string => formatLitresPrecise(mlToLitres(ml));

export function ReportingScopeToggle({ value, onChange, disabled }: { value: ReportingScope; onChange: (scope: ReportingScope) => void; disabled?: boolean }) {
  return (
    <ModeSwitch<ReportingScope> id="diesel-history-scope" ariaLabel="Reporting scope" value={value} offValue="selected_period" onValue="all_history"
      offLabel="Selected period" onLabel="All history" onChange={onChange} disabled={disabled} />
  );
}

export function RegisterEligibilityTiles({ totals, staleLabel = 'Stale review' }: { totals: RegisterEligibilityTotals; staleLabel?: string }) {
  return (
    <StatTileGrid>
      <StatTile label="Automatically eligible" value={shortLitres(totals.automaticallyEligibleMl)} hint="Included in period sign-off" />
      <StatTile label="Automatically non-eligible" value={shortLitres(totals.automaticallyNonEligibleMl)} />
      <StatTile label="Reviewed eligible" value={shortLitres(totals.reviewedEligibleMl)} />
      <StatTile label="Reviewed mixed eligible" value={shortLitres(totals.reviewedMixedEligibleMl)} />
      <StatTile label="Reviewed non-eligible" value={shortLitres(totals.reviewedNonEligibleMl)} />
      <StatTile label="Reviewed mixed non-eligible" value={shortLitres(totals.reviewedMixedNonEligibleMl)} />
      <StatTile label="Unresolved" value={shortLitres(totals.unresolvedMl)} valueClassName={totals.unresolvedMl > 0 ? 'text-amber-700' : undefined} />
      <StatTile label={staleLabel} value={shortLitres(totals.staleMl)} valueClassName={totals.staleMl > 0 ? 'text-red-700' : undefined} />
      <StatTile label="Unreviewed" value={shortLitres(totals.unreviewedMl)} />
    </StatTileGrid>
  );
}

export interface BarGeometry {
  x: number;
  y: number;
  width: number;
  height: number;
  labelX: number;
}

/** Bars standing on the baseline at y 140, scaled to the largest bucket. */
export function trendBars(buckets: readonly TrendBucket[]): { width: number; bars: BarGeometry[] } {
  const width = Math.max(480, 68 * buckets.length);
  const slot = (width - 60) / Math.max(1, buckets.length);
  const largest = Math.max(1, ...buckets.map((b) => b.litresMl));
  const barWidth = Math.min(38, 0.65 * slot);
  const bars = buckets.map((b, i) => {
    const height = Math.max(2, (b.litresMl / largest) * 130);
    const x = 42 + i * slot + (slot - barWidth) / 2;
    return { x, y: 140 - height, width: barWidth, height, labelX: x + barWidth / 2 };
  });
  return { width, bars };
}

export function IssueTrendChart({ title, buckets }: { title: string; buckets: readonly TrendBucket[] }) {
  if (buckets.length === 0) return <p className="text-sm text-muted">No issue history in this scope, so no trend is shown.</p>;
  const { width, bars } = trendBars(buckets);
  const name = `${title}. ${buckets.map((b) => `${b.label}: ${shortLitres(b.litresMl)}`).join('; ')}`;
  return (
    <figure className="space-y-2">
      <svg viewBox={`0 0 ${width} 180`} className="w-full max-w-3xl" role="img" aria-label={name}>
        <line x1={36} y1={140} x2={width - 12} y2={140} stroke="#94a3b8" strokeWidth={1} />
        {bars.map((bar, i) => (
          <g key={buckets[i].key}>
            <rect x={bar.x} y={bar.y} width={bar.width} height={bar.height} fill="#14b8a6">
              <title>{`${buckets[i].label}: ${shortLitres(buckets[i].litresMl)}`}</title>
            </rect>
            <text x={bar.labelX} y={158} textAnchor="middle" fontSize={10} fill="#475569">{buckets[i].label}</text>
          </g>
        ))}
      </svg>
      <table className="sr-only">
        <caption>{`${title} data`}</caption>
        <thead><tr><th>Period</th><th>Issues</th><th>Litres</th></tr></thead>
        <tbody>{buckets.map((b) => <tr key={b.key}><td>{b.label}</td><td>{b.issueCount}</td><td>{shortLitres(b.litresMl)}</td></tr>)}</tbody>
      </table>
    </figure>
  );
}

/** Points across the width, the highest reading at the top (y 18) and the lowest 105 lower. */
export function meterPath(points: readonly MeterPoint[]): { width: number; coords: { x: number; y: number }[] } {
  const width = Math.max(480, 72 * points.length);
  const readings = points.map((p) => p.meterReading);
  const highest = Math.max(...readings);
  const span = Math.max(highest - Math.min(...readings), 1);
  const step = points.length > 1 ? (width - 72) / (points.length - 1) : 0;
  return { width, coords: points.map((p, i) => ({ x: 36 + i * step, y: 18 + ((highest - p.meterReading) / span) * 105 })) };
}

export function MeterTrendChart({ points }: { points: readonly MeterPoint[] }) {
  if (points.length < 2) return null;
  const { width, coords } = meterPath(points);
  const name = `Meter reading trend. ${points.map((p) => `${p.date}: ${p.meterReading}`).join('; ')}`;
  return (
    <svg viewBox={`0 0 ${width} 170`} className="w-full max-w-3xl" role="img" aria-label={name}>
      <line x1={36} y1={132} x2={width - 24} y2={132} stroke="#94a3b8" strokeWidth={1} />
      <polyline points={coords.map((c) => `${c.x},${c.y}`).join(' ')} fill="none" stroke="#14b8a6" strokeWidth={3} />
      {coords.map((c, i) => (
        <g key={points[i].movementId}>
          <circle cx={c.x} cy={c.y} r={4} fill="#14b8a6"><title>{`${points[i].date}: meter ${points[i].meterReading}`}</title></circle>
          <text x={c.x} y={150} textAnchor="middle" fontSize={10} fill="#475569">{points[i].date}</text>
        </g>
      ))}
    </svg>
  );
}

export function BreakdownTable({ title, rows, onOpen, openLabel = 'Open' }: { title: string; rows: readonly BreakdownRow[]; onOpen?: (id: string) => void; openLabel?: string }) {
  if (rows.length === 0) {
    return (
      <div>
        <h4 className="font-semibold text-ink">{title}</h4>
        <p className="text-sm text-muted">No breakdown data in this scope.</p>
      </div>
    );
  }
  return (
    <table className="w-full text-sm">
      <caption className="text-left font-semibold text-ink">{title}</caption>
      <thead><tr><th className="th">Code</th><th className="th">Name</th><th className="th">Issues</th><th className="th">Litres</th>{onOpen ? <th className="th"><span className="sr-only">Open</span></th> : null}</tr></thead>
      <tbody>
        {rows.map((r) => (
          <tr key={`${r.id ?? ''}\u0000${r.code}\u0000${r.label}`}>
            <td className="td">{r.code}</td><td className="td">{r.label}</td><td className="td">{r.issueCount}</td><td className="td">{shortLitres(r.litresMl)}</td>
            {onOpen ? (
              <td className="td">{r.id ? <button type="button" className="text-signal-deep underline" onClick={() => onOpen(r.id!)}>{openLabel}</button> : 'No register link'}</td>
            ) : null}
          </tr>
        ))}
      </tbody>
    </table>
  );
}
