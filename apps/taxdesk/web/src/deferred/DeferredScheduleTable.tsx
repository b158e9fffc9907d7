// The deferred tax schedule: manual rows with an explicit position and balances, and
// IAS 12 measured rows whose position and balances come from carrying amounts and tax
// bases. Texts and selects are written on every change, amounts on commit. The rows
// are memoised, so the handlers passed in should keep their identity between renders.
// Only the rows near the view of the scroll area (the page, or the workspace) are
// drawn, every row when printed, and the rows the guide points at are always drawn.
// Tab walks on from a row's last control to the next row, drawn or not, and Shift+Tab
// back from a row's first control to the previous row's last.
import { useCallback, useMemo, useRef } from 'react';
import { useWindowedRows } from '@tolvar/web/list/useWindowedRows.ts';
import type { AdjustmentRow, DeferredTaxScheduleRow } from '../engine/workbook.ts';
import { isMeasuredMode, linkChoices, rowFigures, type RowFigures } from './scheduleFigures.ts';
import { ScheduleRow, type ManualBalanceField } from './ScheduleRow.tsx';

export type BalanceErrors = Readonly<Record<string, string>>;

export interface DeferredScheduleTableProps {
  rows: readonly DeferredTaxScheduleRow[];
  temporary: readonly AdjustmentRow[];
  rate: number;
  errors: BalanceErrors;
  onChange: (id: string, change: Partial<DeferredTaxScheduleRow>) => void;
  onRemove: (id: string) => void;
  onManualBalance: (row: DeferredTaxScheduleRow, field: ManualBalanceField, value: number, displayedPosition: string) => void;
}

const text = (value: string | undefined) => value ?? '';

// First guesses of a row's height before it is drawn and measured: a measured row has
// its explanation line below it.
const MANUAL_ROW_HEIGHT = 52;
const MEASURED_ROW_HEIGHT = 84;

export function DeferredScheduleTable({ rows, temporary, rate, errors, onChange, onRemove, onManualBalance }: DeferredScheduleTableProps) {
  const choices = useMemo(() => linkChoices(temporary), [temporary]);
  // Each row's figures are kept while the row record and the rate stay the same, so an
  // unchanged row keeps its props and is not drawn again.
  const known = useRef(new WeakMap<DeferredTaxScheduleRow, { rate: number; figures: RowFigures }>());
  const figures = rows.map((row) => {
    const kept = known.current.get(row);
    if (kept && kept.rate === rate) return kept.figures;
    const fresh = rowFigures(row, rate);
    known.current.set(row, { rate, figures: fresh });
    return fresh;
  });
  const firstIndex = (test: (row: DeferredTaxScheduleRow, index: number) => boolean) => rows.findIndex(test);
  const firstIncomplete = firstIndex((row, i) => isMeasuredMode(row) && figures[i]!.evaluated.incompleteInputs);
  const firstMeasured = firstIndex((row) => isMeasuredMode(row));
  const firstManual = firstIndex((row) => !isMeasuredMode(row));
  const firstLinked = firstIndex((row) => text(row.deferredLinkKey) !== '');
  const keep = useMemo(() => [firstIncomplete, firstMeasured, firstManual, firstLinked].filter((index) => index >= 0), [firstIncomplete, firstMeasured, firstManual, firstLinked]);

  const latestRows = useRef(rows);
  latestRows.current = rows;
  const estimateSize = useCallback((index: number) => (isMeasuredMode(latestRows.current[index] ?? {}) ? MEASURED_ROW_HEIGHT : MANUAL_ROW_HEIGHT), []);
  const { wrap, body, windowed, handlers } = useWindowedRows({ count: rows.length, estimateSize, keep });

  return (
    <div ref={wrap} className="tax-sched-wrap" data-guide-target="tax-deferred-schedule" {...handlers}>
      <table ref={body} className="tax-table tax-sched">
        <thead>
          <tr>
            <th scope="col">Description</th>
            <th scope="col">Mode</th>
            <th scope="col">Item kind</th>
            <th scope="col">Position</th>
            <th scope="col">Linked difference</th>
            <th scope="col" className="tax-num">Open CA</th>
            <th scope="col" className="tax-num">Open TB</th>
            <th scope="col" className="tax-num">Close CA</th>
            <th scope="col" className="tax-num">Close TB</th>
            <th scope="col" className="tax-num" title="Opening balance (R)">Opening (R)</th>
            <th scope="col" className="tax-num" title="Closing balance (R)">Closing (R)</th>
            <th scope="col" className="tax-num" title="Balance move (R)">Balance move (R)</th>
            <th scope="col" className="tax-num" title="P&L effect (R)">P&amp;L effect (R)</th>
            <th scope="col">
              <span className="sr-only">Remove</span>
            </th>
          </tr>
        </thead>
        {rows.length === 0 && (
          <tbody>
            <tr>
              <td colSpan={14} className="tax-muted">
                No deferred tax rows yet — add one below.
              </td>
            </tr>
          </tbody>
        )}
        {windowed.slices.map((slice) => {
          if (slice.kind === 'gap') {
            return (
              <tbody key={slice.key} aria-hidden="true">
                <tr className="tax-sched-gap" style={{ height: slice.size }}>
                  <td colSpan={14} />
                </tr>
              </tbody>
            );
          }
          const index = slice.index;
          const row = rows[index]!;
          const id = text(row.id);
          return (
            <ScheduleRow
              key={id}
              row={row}
              index={index}
              measure={windowed.measure}
              figures={figures[index]!}
              choices={choices}
              openingError={errors[`${id}-openingBalance`]}
              closingError={errors[`${id}-closingBalance`]}
              firstIncomplete={index === firstIncomplete}
              firstMeasured={index === firstMeasured}
              firstManual={index === firstManual}
              firstLinked={index === firstLinked}
              onChange={onChange}
              onRemove={onRemove}
              onManualBalance={onManualBalance}
            />
          );
        })}
      </table>
    </div>
  );
}
