// One figure of a statistics grid: a small label, the value in large tabular figures and
// an optional hint. `StatTileGrid` lays tiles out three to a row (four on wide screens)
// between vertical rules, and stacks them between horizontal rules in one column.
import type { ReactNode } from 'react';

export interface StatTileProps {
  label: ReactNode;
  value: ReactNode;
  hint?: ReactNode;
  valueClassName?: string;
}

export function StatTile({ label, value, hint, valueClassName }: StatTileProps) {
  return (
    <div className="stat-tile min-w-0 border-0 border-solid border-line py-3 max-sm:border-b max-sm:last:border-b-0 sm:border-r sm:px-4 sm:[&:nth-child(3n)]:border-r-0 sm:[&:nth-child(3n+1)]:pl-0 lg:[&:nth-child(3n)]:border-r lg:[&:nth-child(3n+1)]:pl-4 lg:[&:nth-child(4n)]:border-r-0 lg:[&:nth-child(4n+1)]:pl-0 last:border-r-0">
      <p className="text-xs text-muted">{label}</p>
      <p className={`mt-1 text-2xl font-semibold tabular-nums text-ink ${valueClassName ?? ''}`}>{value}</p>
      {hint ? <p className="mt-1 text-xs text-muted">{hint}</p> : null}
    </div>
  );
}

export function StatTileGrid({ children, className }: { children: ReactNode; className?: string }) {
  return <div className={`grid grid-cols-1 sm:grid-cols-3 lg:grid-cols-4 ${className ?? ''}`}>{children}</div>;
}
