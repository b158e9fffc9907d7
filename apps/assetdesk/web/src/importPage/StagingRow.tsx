// One row of the Historical Import's staging table: its status, what was read, its
// issues and its actions. An error or review row opens the row editor on a click. The
// row carries its place in the table (data-index for its measured height, data-row for
// keyboard focus across rows not drawn).
import { memo } from 'react';
import { formatMoney } from '../model/money.ts';
import type { StagedRow } from '../import/stagedRow.ts';

export const plural = (n: number, one: string, many: string) => `${n} ${n === 1 ? one : many}`;
const shownDate = (iso?: string) => (iso ? iso.split('-').reverse().join('/') : '—');
const money = (value: unknown) => (typeof value === 'number' ? formatMoney(value) : '—');

function StatusBadge({ row }: { row: StagedRow }) {
  if (row.status === 'error') return <span className="rounded bg-red-100 px-2 text-red-800" title={row.errors.map((e) => `${e.field}: ${e.message}`).join('; ')}>Error</span>;
  if (row.status === 'review') return <span className="rounded bg-amber-100 px-2 text-amber-800" title={row.warnings.join('; ')}>Review</span>;
  if (row.status === 'tax_update') return <span className="rounded bg-blue-100 px-2 text-blue-800">Update</span>;
  return <span className="rounded bg-green-100 px-2 text-green-800">New</span>;
}

function Issues({ row, open, onToggle }: { row: StagedRow; open: boolean; onToggle(): void }) {
  const warnings = row.warnings.length + row.fieldWarnings.length;
  if (!row.errors.length && !warnings) return <span>✓ OK</span>;
  return (
    <div>
      <button type="button" className="adk-btn text-xs" aria-expanded={open} onClick={onToggle}>
        {row.errors.length ? plural(row.errors.length, 'error', 'errors') : plural(warnings, 'warning', 'warnings')}
      </button>
      {open && (
        <ul className="mt-1 text-xs">
          {row.errors.map((e, i) => <li key={`e${i}`}>{e.field}: {e.message}</li>)}
          {row.fieldWarnings.map((w, i) => <li key={`f${i}`}>{w.field}: {w.message}</li>)}
          {row.warnings.map((w, i) => <li key={`w${i}`}>⚠ {w}</li>)}
        </ul>
      )}
    </div>
  );
}

export interface StagingRowProps {
  row: StagedRow;
  index: number;
  measure: ((element: Element | null) => void) | undefined;
  issuesOpen: boolean;
  onToggleIssues(id: string): void;
  onEdit(id: string): void;
  onDiscard(id: string): void;
}

export const StagingRow = memo(function StagingRow({ row, index, measure, issuesOpen, onToggleIssues, onEdit, onDiscard }: StagingRowProps) {
  const fixable = row.status === 'error' || row.status === 'review';
  return (
    <tr
      data-index={index}
      data-row={index}
      ref={measure}
      className={fixable ? 'cursor-pointer hover:bg-[var(--adk-hover)]' : undefined}
      title={row.status === 'error' ? 'Click to fix this row' : row.status === 'review' ? 'Click to review this row' : undefined}
      onClick={(e) => {
        if (fixable && !(e.target as HTMLElement).closest('button')) onEdit(row.id);
      }}
    >
      <td>{row.rowNumber}</td>
      <td>
        <StatusBadge row={row} />
      </td>
      <td>
        {row.parsed.name ?? <em>missing</em>}
        <span className="adk-muted block text-xs">{row.isUpdate ? `→ merging into ${row.existingCode}` : row.parsed.code}</span>
      </td>
      <td>{row.parsed.assetClass ?? '—'}</td>
      <td>{shownDate(row.parsed.purchaseDate)}</td>
      <td className="adk-mono text-right">{money(row.parsed.cost)}</td>
      <td>{typeof row.parsed.usefulLife === 'number' ? `${row.parsed.usefulLife} yrs` : '—'}</td>
      <td className="adk-mono text-right">{money(row.parsed.residualValue)}</td>
      <td>{row.parsed.taxTreatment ?? 'None'}</td>
      <td>
        <Issues row={row} open={issuesOpen} onToggle={() => onToggleIssues(row.id)} />
      </td>
      <td className="adk-sticky-actions whitespace-nowrap">
        <button type="button" className="adk-btn text-xs" aria-label={`Edit row ${row.rowNumber}`} onClick={() => onEdit(row.id)}>
          Edit row
        </button>{' '}
        <button type="button" className="adk-btn text-xs" aria-label={`Discard row ${row.rowNumber}`} onClick={() => onDiscard(row.id)}>
          Discard row
        </button>
      </td>
    </tr>
  );
});
