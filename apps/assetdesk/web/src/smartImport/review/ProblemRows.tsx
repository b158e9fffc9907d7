// The rows the clean template holds back, each with its exact reason: reasons shared by
// several rows of a sheet folded into one line, then the structural rows per sheet.
import { forwardRef } from 'react';
import type { MustFixRow, ReasonGroup, StructuralGroup } from '../gates/bands.ts';
import { plural } from './plural.ts';

/** "row {n} · {description}", the description left out when the row has none (a total line, say). */
const rowText = (row: MustFixRow) => `row ${row.sourceRow}${row.description ? ` · ${row.description}` : ''}`;
const rowLine = (row: MustFixRow) => `${row.sourceSheet} · ${rowText(row)}`;

function RowList({ rows, withSheet }: { rows: readonly MustFixRow[]; withSheet: boolean }) {
  return (
    <ul className="mt-1 list-disc pl-5">
      {rows.map((row) => <li key={row.rowId}>{withSheet ? rowLine(row) : rowText(row)}</li>)}
    </ul>
  );
}

export interface ProblemRowsProps {
  count: number;
  reasonGroups: readonly ReasonGroup[];
  individualRows: readonly MustFixRow[];
}

/** "View problem rows ({n})"; the ref lets the links above the bands open it. */
export const ProblemRows = forwardRef<HTMLDetailsElement, ProblemRowsProps>(function ProblemRows({ count, reasonGroups, individualRows }, ref) {
  if (count === 0) return null;
  return (
    <details ref={ref} className="text-sm" data-testid="problem-rows">
      <summary className="cursor-pointer font-semibold">
        View problem rows ({count}) <span className="adk-muted font-normal">— every held-out row with its exact reason, grouped where the reason repeats.</span>
      </summary>
      <div className="mt-2 space-y-2">
        {reasonGroups.map((group) => (
          <details key={group.key} className="rounded border border-[var(--adk-line)] p-2" data-testid="reason-group">
            <summary className="cursor-pointer">
              <span className="font-semibold">{group.rows.length} rows · {group.sourceSheet}</span>
              <span className="block">{group.reason}</span>
              <span className="adk-muted block text-xs">Same reason for all {group.rows.length} rows — open to see them.</span>
            </summary>
            <RowList rows={group.rows} withSheet={false} />
          </details>
        ))}
        {individualRows.length > 0 && (
          <ul className="space-y-1" data-testid="single-rows">
            {individualRows.map((row) => (
              <li key={row.rowId} className="rounded border border-[var(--adk-line)] p-2">
                <span className="font-semibold">{rowLine(row)}</span>
                <span className="block">{row.reason}</span>
              </li>
            ))}
          </ul>
        )}
      </div>
    </details>
  );
});

export function StructuralRows({ groups }: { groups: readonly StructuralGroup[] }) {
  return (
    <>
      {groups.map((group) => (
        <details key={group.sourceSheet} className="text-sm" data-testid="structural-group">
          <summary className="cursor-pointer">
            {plural(group.rows.length, 'structural row')} excluded (blanks, headings, metadata) — view list
            <span className="adk-muted"> · {group.sourceSheet}</span>
          </summary>
          <RowList rows={group.rows} withSheet />
        </details>
      ))}
    </>
  );
}
