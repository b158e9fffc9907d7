// The table of staged rows under the review: filters with their counts, the issue
// focus, a class choice on unclassified rows and the Reviewed tick on the rows that
// may go to the clean template.
import { useState } from 'react';
import { formatMoney } from '../../model/money.ts';
import type { StagedRow } from '../stagedRow.ts';
import { canMarkReviewed, type ReviewAction } from './decisionActions.ts';
import { DETECTION_SOURCE_LABELS } from './reviewSummary.ts';
import { filterCounts, ROW_FILTERS, rowClassOf, visibleRows } from './rowFilters.ts';
import type { ReviewState } from './reviewState.ts';

export interface ClassChoice {
  rowId: string;
  assetClass: string;
}

export interface RowTableProps {
  state: ReviewState;
  /** The classes offered on an unclassified row, in listing order. */
  classOptions: readonly string[];
  onAction(action: ReviewAction): void;
}

const STATUS_LABELS: Readonly<Record<StagedRow['status'], string>> = {
  ready: 'Ready', needs_review: 'Needs review', unclassified: 'Unclassified', excluded: 'Excluded',
};

const pairCell = (row: StagedRow) => (row.disposalPairRole ?? (row.possibleDisposalPairId ? 'possible pair' : '-'));

export function RowTable({ state, classOptions, onAction }: RowTableProps) {
  const [drafts, setDrafts] = useState<Record<string, string>>({});
  const { filter, focus } = state.view;
  const counts = filterCounts(state.rows);
  const rows = visibleRows(state.rows, filter, focus);
  const unclassified = rows.filter((row) => row.status !== 'excluded' && rowClassOf(row) === null);
  const chosen = unclassified.filter((row) => drafts[row.id]).map((row) => ({ rowId: row.id, assetClass: drafts[row.id] }));

  function confirm(choices: ClassChoice[]) {
    onAction({ kind: 'confirm_row_classes', choices });
    setDrafts((current) => {
      const next = { ...current };
      for (const choice of choices) delete next[choice.rowId];
      return next;
    });
  }

  return (
    <section className="adk-card space-y-3" aria-label="Staged rows" data-testid="review-row-table">
      <div className="flex flex-wrap items-center gap-2" role="group" aria-label="Row filter">
        {ROW_FILTERS.map((option) => (
          <button key={option.filter} type="button" className={filter === option.filter ? 'adk-btn-primary' : 'adk-btn'} aria-pressed={filter === option.filter}
            onClick={() => onAction({ kind: 'set_filter', filter: option.filter })}>
            {option.label} ({counts[option.filter]})
          </button>
        ))}
        {focus && (
          <button type="button" className="adk-btn" onClick={() => onAction({ kind: 'clear_focus' })}>
            Clear issue focus ({focus.length})
          </button>
        )}
        {unclassified.length > 0 && (
          <button type="button" className="adk-btn-primary" disabled={chosen.length < 2} onClick={() => confirm(chosen)}>
            Confirm all selected
          </button>
        )}
      </div>
      <div className="max-h-[36rem] overflow-auto">
        <table className="adk-table">
          <thead>
            <tr>
              {['Reviewed', 'Status', 'Depreciation at take-on', 'Asset description', 'Suggested/detected class', 'Source', 'Confidence', 'Review reason',
                'Source sheet', 'Source row', 'Possible disposal', 'Cost', 'Purchase date', 'Acc dep'].map((header) => <th key={header}>{header}</th>)}
            </tr>
          </thead>
          <tbody>
            {rows.map((row) => {
              const assetClass = rowClassOf(row);
              const reviewable = canMarkReviewed(row);
              return (
                <tr key={row.id} data-row-id={row.id}>
                  <td>
                    <input type="checkbox" checked={row.reviewedForExport} disabled={!reviewable}
                      title={reviewable ? 'Mark reviewed for clean template' : 'Resolve this row before template export'}
                      aria-label={`Reviewed: ${row.sourceSheet} row ${row.sourceRow}`}
                      onChange={() => onAction({ kind: 'toggle_reviewed', rowId: row.id })} />
                  </td>
                  <td>{STATUS_LABELS[row.status]}</td>
                  <td>{row.values.depreciationCompleteAtTakeOn ? 'Complete at take-on' : '-'}</td>
                  <td>{row.assetDescription ?? row.values.description ?? ''}</td>
                  <td>
                    {assetClass !== null || row.status === 'excluded' ? (assetClass ?? '-') : (
                      <div className="flex gap-1">
                        <select className="adk-input min-w-[12rem]" aria-label={`Class for ${row.sourceSheet} row ${row.sourceRow}`} value={drafts[row.id] ?? ''}
                          onChange={(event) => setDrafts({ ...drafts, [row.id]: event.target.value })}>
                          <option value="">Choose a class</option>
                          {classOptions.map((option) => <option key={option} value={option}>{option}</option>)}
                        </select>
                        <button type="button" className="adk-btn" disabled={!drafts[row.id]}
                          onClick={() => confirm([{ rowId: row.id, assetClass: drafts[row.id] }])}>
                          Confirm
                        </button>
                      </div>
                    )}
                  </td>
                  <td>{DETECTION_SOURCE_LABELS[row.detectionSource]}</td>
                  <td>{row.confidence}</td>
                  <td>{row.reviewReason}</td>
                  <td>{row.sourceSheet}</td>
                  <td className="adk-mono">{row.sourceRow}</td>
                  <td>{pairCell(row)}</td>
                  <td className="adk-mono">{formatMoney(row.values.cost)}</td>
                  <td className="adk-mono">{row.values.purchaseDate ?? '-'}</td>
                  <td className="adk-mono">{formatMoney(row.values.accDepreciationAtTakeOn)}</td>
                </tr>
              );
            })}
          </tbody>
        </table>
      </div>
    </section>
  );
}
