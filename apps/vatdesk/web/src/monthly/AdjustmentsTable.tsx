// The period's classified books adjustments: a month's journal may hold thousands of
// lines, so only the rows near the visible part of the table's frame are drawn, with
// gaps of the right height for the rest. The row holding focus stays drawn.
import { memo, useRef, type FocusEvent } from 'react';
import { useWindowedItems } from '@tolvar/web/list/windowedItems.ts';
import { formatRand } from '../lib/format.ts';
import type { BooksAdjustment } from '../store/records.ts';
import { titleWords } from './monthlyTexts.ts';

const HEADINGS = ['Component', 'Classification', 'Signed amount', 'Reason', 'Action'];
const ROW_HEIGHT = 41;

export interface AdjustmentsTableProps {
  adjustments: readonly BooksAdjustment[];
  onRemove: (id: string) => void;
}

export const AdjustmentsTable = memo(function AdjustmentsTable({ adjustments, onRemove }: AdjustmentsTableProps) {
  const frame = useRef<HTMLDivElement>(null);
  const pinned = useRef<number | null>(null);
  const windowed = useWindowedItems({
    count: adjustments.length,
    estimateSize: () => ROW_HEIGHT,
    getScrollElement: () => frame.current,
    all: false,
    pinned,
  });
  const rowIndexOf = (event: FocusEvent<HTMLElement>) => {
    const row = (event.target as HTMLElement).closest('tr[data-index]');
    return row ? Number(row.getAttribute('data-index')) : null;
  };

  return (
    <div ref={frame} className="vat-adjustments" role="region" aria-label="Books adjustments" tabIndex={-1}>
      <table className="vat-table vat-adjustments__table" aria-rowcount={adjustments.length + 1}>
        <colgroup>
          <col style={{ width: '14%' }} />
          <col style={{ width: '18%' }} />
          <col style={{ width: '16%' }} />
          <col />
          <col style={{ width: '6.5rem' }} />
        </colgroup>
        <thead>
          <tr>
            {HEADINGS.map((heading) => (
              <th key={heading} scope="col">
                {heading}
              </th>
            ))}
          </tr>
        </thead>
        <tbody
          onFocus={(event) => {
            pinned.current = rowIndexOf(event);
          }}
          onBlur={(event) => {
            if (!(event.relatedTarget instanceof Node) || !event.currentTarget.contains(event.relatedTarget)) pinned.current = null;
          }}
        >
          {windowed.slices.map((slice) => {
            if (slice.kind === 'gap') {
              return (
                <tr key={slice.key} aria-hidden="true" className="vat-gap-row" style={{ height: slice.size }}>
                  <td colSpan={HEADINGS.length} />
                </tr>
              );
            }
            const adjustment = adjustments[slice.index]!;
            return (
              <tr key={adjustment.id} data-index={slice.index} ref={windowed.measure} aria-rowindex={slice.index + 2}>
                <td>{titleWords(adjustment.component)}</td>
                <td>{titleWords(adjustment.classification)}</td>
                <td className="vat-num">{formatRand(adjustment.amount)}</td>
                <td>{adjustment.reason}</td>
                <td>
                  <button type="button" className="vat-button vat-button--sm" onClick={() => onRemove(adjustment.id)}>
                    Remove
                  </button>
                </td>
              </tr>
            );
          })}
        </tbody>
      </table>
    </div>
  );
});
