// The register's leases as a table that draws only the rows near the view of the
// page's scroll area, so a register of thousands of leases draws as fast as a few.
// Each row takes focus (Tab walks the rows and their buttons in order, the arrow keys
// move between rows) and Enter on a row opens its lease.
import { useCallback, useLayoutEffect, useRef, useState, type KeyboardEvent } from 'react';
import type { LeaseRegisterEntry } from '../../records.ts';
import { useWindowedItems } from '@tolvar/web/list/windowedItems.ts';
import { rowOf, rowTarget, useRowFocus } from '@tolvar/web/list/useRowFocus.ts';
import { RegisterRow } from './RegisterRow.tsx';

const ROW_HEIGHT = 45;

export interface RegisterTableProps {
  leases: readonly LeaseRegisterEntry[];
  onOpen(lease: LeaseRegisterEntry): void;
  onVisualise(lease: LeaseRegisterEntry): void;
  onDelete(lease: LeaseRegisterEntry): void;
}

// The nearest ancestor of the table's own (sideways-scrolling) frame that scrolls
// vertically: the page's main area, else the document.
function scrollParent(element: HTMLElement | null): HTMLElement | null {
  for (let node = element?.parentElement ?? null; node; node = node.parentElement) {
    const overflow = getComputedStyle(node).overflowY;
    if (overflow === 'auto' || overflow === 'scroll') return node;
  }
  return (document.scrollingElement as HTMLElement | null) ?? null;
}

export function RegisterTable({ leases, onOpen, onVisualise, onDelete }: RegisterTableProps) {
  const body = useRef<HTMLTableSectionElement>(null);
  const wrap = useRef<HTMLDivElement>(null);
  const [scroller, setScroller] = useState<HTMLElement | null>(null);
  const [margin, setMargin] = useState(0);
  const identity = useCallback((row: number) => row, []);
  const revealRef = useRef<(item: number) => void>(() => {});
  const reveal = useCallback((item: number) => revealRef.current(item), []);
  const { pinned, focusRow, fromRow, onFocus, onBlur } = useRowFocus(body, identity, reveal);
  const windowed = useWindowedItems({
    count: leases.length,
    estimateSize: () => ROW_HEIGHT,
    getScrollElement: () => scroller,
    scrollMargin: margin,
    all: false,
    pinned,
  });
  revealRef.current = windowed.reveal;

  // Where the rows begin in the scroll area's content: content above the table (the
  // totals, a message) may change height between renders.
  useLayoutEffect(() => {
    const area = scroller ?? scrollParent(wrap.current);
    if (area !== scroller) setScroller(area);
    if (!area || !body.current) return;
    const top = body.current.getBoundingClientRect().top - area.getBoundingClientRect().top + area.scrollTop;
    if (Math.abs(top - margin) >= 1) setMargin(top);
  });

  const onKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    const row = rowOf(event.target);
    if (row === null || event.altKey || event.ctrlKey || event.metaKey) return;
    const onRow = event.target instanceof HTMLElement && event.target.dataset.row !== undefined;
    if (event.key === 'Enter' && onRow) {
      event.preventDefault();
      onOpen(leases[row]!);
    } else if ((event.key === 'ArrowDown' || event.key === 'ArrowUp') && !event.shiftKey) {
      const from = fromRow(row);
      const next = event.key === 'ArrowDown' ? from + 1 : from - 1;
      if (next < 0 || next >= leases.length) return;
      event.preventDefault();
      focusRow(next);
    } else if (event.key === 'Tab' && !event.shiftKey) {
      // From a row's last control on to the next row, drawn or not.
      if (row + 1 >= leases.length || rowTarget(body.current, row, true) !== event.target) return;
      event.preventDefault();
      focusRow(row + 1);
    } else if (event.key === 'Tab' && event.shiftKey && onRow && row > 0) {
      // From a row back to the previous row's last control, drawn or not.
      event.preventDefault();
      focusRow(row - 1, true);
    }
  };

  return (
    <div ref={wrap} className="ldk-table-wrap">
      <table className="w-full text-left text-sm" aria-rowcount={leases.length + 1}>
        <thead className="bg-paper text-[11px] uppercase tracking-[0.08em] text-gray-500 dark:bg-slate-800 dark:text-slate-400">
          <tr>
            <th className="px-3 py-2 font-semibold">Lease number</th>
            <th className="px-3 py-2 font-semibold">Provider</th>
            <th className="px-3 py-2 font-semibold">Start date</th>
            <th className="px-3 py-2 font-semibold">End date</th>
            <th className="px-3 py-2 font-semibold">Standard</th>
            <th className="px-3 py-2 text-right font-semibold">Actions</th>
          </tr>
        </thead>
        <tbody ref={body} onKeyDown={onKeyDown} onFocus={onFocus} onBlur={onBlur}>
          {windowed.slices.map((slice) =>
            slice.kind === 'gap' ? (
              <tr key={slice.key} aria-hidden="true" style={{ height: slice.size }}>
                <td colSpan={6} className="p-0" />
              </tr>
            ) : (
              <RegisterRow
                key={leases[slice.index]!.id}
                lease={leases[slice.index]!}
                index={slice.index}
                measure={windowed.measure}
                onOpen={onOpen}
                onVisualise={onVisualise}
                onDelete={onDelete}
              />
            ),
          )}
        </tbody>
      </table>
    </div>
  );
}
