// One table of permanent or temporary differences: search, the rows, the suggested
// item rows behind a toggle, the add button and the total. A workbook may hold a
// thousand rows: only the rows near the view are drawn (every row when printed, as
// text), and Tab walks on from a row's last control to the next row, drawn or not.
import { memo, useCallback, useRef, useState } from 'react';
import { useWindowedRows } from '@tolvar/web/list/useWindowedRows.ts';
import type { AdjustmentRow } from '../engine/workbook.ts';
import { formatMoney } from '../engine/moneyText.ts';
import type { DifferenceCatalogueEntry } from './differenceCatalogue.ts';
import { isSuggestedRow, type LinkGroupNote } from './differenceRows.ts';
import { DifferenceRow, chosenEntryOf } from './DifferenceRow.tsx';
import { PrintedDifferenceRow } from './PrintedDifferenceRow.tsx';

export interface DifferenceTableProps {
  targetId: string;
  title: string;
  subtext: string;
  rows: readonly AdjustmentRow[];
  options: readonly DifferenceCatalogueEntry[];
  total: number;
  totalLabel: string;
  addLabel: string;
  onAdd: () => void;
  onUpdate: (id: string, change: Partial<AdjustmentRow>) => void;
  onDelete: (id: string) => void;
  linkGroups?: ReadonlyMap<string, LinkGroupNote>;
}

export function WipeAddButton({ label, onClick }: { label: string; onClick: () => void }) {
  return (
    <button type="button" className="tax-wipe-add" onClick={onClick}>
      {label}
    </button>
  );
}

const text = (value: string | undefined) => value ?? '';

function matches(row: AdjustmentRow, query: string): boolean {
  return [row.description, row.optionLabel, row.actReference, row.treatment, row.notes].some((value) => text(value).toLowerCase().includes(query));
}

// A first guess of a row's height before it is drawn and measured: a catalogue row has
// its chips line below the picker.
const ROW_HEIGHT = 56;
const CATALOGUE_ROW_HEIGHT = 84;

function DifferenceTableView({ targetId, title, subtext, rows, options, total, totalLabel, addLabel, onAdd, onUpdate, onDelete, linkGroups }: DifferenceTableProps) {
  const [query, setQuery] = useState('');
  const [showSuggested, setShowSuggested] = useState(false);
  const q = query.trim().toLowerCase();
  const suggestedCount = rows.filter(isSuggestedRow).length;
  const shown = rows.filter((row) => (q !== '' ? matches(row, q) : showSuggested || !isSuggestedRow(row)));

  const latestShown = useRef(shown);
  latestShown.current = shown;
  const estimateSize = useCallback((index: number) => (text(latestShown.current[index]?.optionLabel) !== '' ? CATALOGUE_ROW_HEIGHT : ROW_HEIGHT), []);
  const { wrap, body, windowed, printing, handlers } = useWindowedRows({ count: shown.length, estimateSize });
  // The printed row that sizes the item column: the first whose item cell holds a field.
  const firstManual = printing ? shown.findIndex((row) => chosenEntryOf(row, options).manual) : -1;

  let empty = '';
  if (shown.length === 0) {
    if (q !== '') empty = `No items match “${query.trim()}”.`;
    else if (suggestedCount === 0) empty = 'No rows yet. Add a difference below.';
    else empty = 'No amounts entered yet. Use Add below, or show suggested items.';
  }

  return (
    <section className="tax-panel" data-guide-target={targetId} aria-label={title}>
      <div className="tax-panel-header">
        <div>
          <h3 className="tax-panel-title">{title}</h3>
          <p className="tax-muted">{subtext}</p>
        </div>
        <label className="tax-search">
          <span>Find an item</span>
          <input type="search" placeholder="Description, reference, treatment" aria-label={`Search ${title.toLowerCase()}`} value={query} onChange={(event) => setQuery(event.target.value)} />
        </label>
      </div>
      <div ref={wrap} className="tax-diff-wrap" {...handlers}>
        <table ref={body} className="tax-table tax-diff-table">
          <thead>
            <tr>
              <th scope="col">Item</th>
              <th scope="col">Act reference</th>
              <th scope="col">Treatment</th>
              <th scope="col" className="tax-num">
                Amount (R)
              </th>
              <th scope="col">
                <span className="sr-only">Actions</span>
              </th>
            </tr>
          </thead>
          {windowed.slices.map((slice) => {
            if (slice.kind === 'gap') {
              return (
                <tbody key={slice.key} aria-hidden="true">
                  <tr className="tax-diff-gap" style={{ height: slice.size }}>
                    <td colSpan={5} />
                  </tr>
                </tbody>
              );
            }
            const row = shown[slice.index]!;
            const key = typeof row.id === 'string' ? row.id : `row-${slice.index}`;
            if (printing) {
              return (
                <PrintedDifferenceRow
                  key={key}
                  row={row}
                  index={slice.index}
                  options={options}
                  linked={typeof row.id === 'string' && linkGroups?.has(row.id) === true}
                  sizesFields={slice.index === 0}
                  sizesItem={slice.index === firstManual}
                />
              );
            }
            return (
              <DifferenceRow
                key={key}
                row={row}
                index={slice.index}
                measure={windowed.measure}
                options={options}
                linkGroup={typeof row.id === 'string' ? linkGroups?.get(row.id) : undefined}
                onChange={(change) => typeof row.id === 'string' && onUpdate(row.id, change)}
                onRemove={() => typeof row.id === 'string' && onDelete(row.id)}
              />
            );
          })}
          {empty !== '' && (
            <tbody>
              <tr>
                <td colSpan={5} className="tax-muted">
                  {empty}
                </td>
              </tr>
            </tbody>
          )}
        </table>
      </div>
      <div className="tax-table-foot">
        <WipeAddButton label={addLabel} onClick={onAdd} />
        {suggestedCount > 0 && (
          <button type="button" className="tax-link-button" data-guide-target={`${targetId}-suggested-toggle`} aria-pressed={showSuggested} onClick={() => setShowSuggested((was) => !was)}>
            {showSuggested ? 'Hide suggested items' : `Show suggested items (${suggestedCount})`}
          </button>
        )}
        <span className="tax-total">
          {totalLabel}: {formatMoney(total)}
        </span>
      </div>
    </section>
  );
}

// Memoised: an edit elsewhere on the page (a worksheet field, the other table) leaves a
// long table alone while its rows, total and handlers keep their identity.
export const DifferenceTable = memo(DifferenceTableView);
