// A long table of rows drawn only near the view of its scroll area (the nearest ancestor
// of `wrap` that scrolls vertically: the page, or the dialog it sits in), every row while
// the page is printed, and the rows in `keep` (the rows the guide points at) always. Each
// row (a table row, or a table body holding one) carries data-index and data-row (its
// place in the whole list) and the `measure` callback. Tab walks on from a row's last
// control to the next row, drawn or not, and Shift+Tab back from a row's first control to
// the previous row's last; with `stops`, over the rows that hold no control. Presses that
// come faster than rows are drawn each move one control on. `body` may also be a plain
// element holding a list of blocks (cards) in place of a table: its items begin at its
// own top. `printing` tells the table that every row is drawn for the printer (a table
// may draw its rows plainer then).
import { useCallback, useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent } from 'react';
import { offsetInScrollArea, scrollAreaOf, useWindowedItems } from './windowedItems.ts';
import { rowOf, rowTarget, useRowFocus } from './useRowFocus.ts';
import { usePrinting } from './usePrinting.ts';

export interface WindowedRowsOptions {
  count: number;
  // A first guess of a row's height before it is drawn and measured.
  estimateSize(index: number): number;
  keep?: readonly number[];
  // Whether a row holds a control that Tab reaches (every row when absent).
  stops?(row: number): boolean;
}

export function useWindowedRows<Body extends HTMLElement = HTMLTableElement>({ count, estimateSize, keep, stops }: WindowedRowsOptions) {
  // `wrap` holds the table (its scroll area is found from it); `body` is the table, whose
  // head ends where the rows begin, or the element holding a list's items.
  const wrap = useRef<HTMLDivElement>(null);
  const body = useRef<Body>(null);
  const [area, setArea] = useState<HTMLElement | Window | null>(null);
  const [margin, setMargin] = useState(0);
  const printing = usePrinting();
  const identity = useCallback((row: number) => row, []);
  const revealRef = useRef<(item: number) => void>(() => {});
  const reveal = useCallback((item: number) => revealRef.current(item), []);
  // The nearest row after (step 1) or before (step -1) `row` that Tab stops in, if any.
  const stopFrom = (row: number, step: 1 | -1): number | null => {
    for (let next = row + step; next >= 0 && next < count; next += step) if (!stops || stops(next)) return next;
    return null;
  };
  const { pinned, focusRow, stepPending, onFocus, onBlur } = useRowFocus(body, identity, reveal, stopFrom);
  const windowed = useWindowedItems({ count, estimateSize, getScrollElement: () => area, scrollMargin: margin, all: printing, pinned, keep });
  revealRef.current = windowed.reveal;

  // Where the rows begin in the scroll area's content: what stands above the table may
  // change height between renders. Read on the frame after a render, when the layout is
  // already done for painting, so typing into a row does not force an extra layout.
  useLayoutEffect(() => {
    // Found once the table is in the page: a page that shows a message instead of an
    // empty table finds it when the first row arrives.
    if (area === null && wrap.current) setArea(scrollAreaOf(wrap.current));
  });
  const measuring = useRef(0);
  useEffect(() => {
    if (area === null || measuring.current !== 0) return;
    measuring.current = requestAnimationFrame(() => {
      measuring.current = 0;
      const list = body.current;
      if (!list) return;
      const head = list instanceof HTMLTableElement ? list.tHead : null;
      const top = head ? offsetInScrollArea(head, area) + head.getBoundingClientRect().height : offsetInScrollArea(list, area);
      setMargin((was) => (Math.abs(top - was) >= 1 ? top : was));
    });
  });
  useEffect(
    () => () => {
      cancelAnimationFrame(measuring.current);
      measuring.current = 0;
    },
    [],
  );

  const onKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    const row = rowOf(event.target);
    if (row === null || event.key !== 'Tab' || event.altKey || event.ctrlKey || event.metaKey) return;
    const back = event.shiftKey;
    // Keys faster than rows are drawn: counted on from the control a row is still to take.
    if (stepPending(back ? -1 : 1)) {
      event.preventDefault();
      return;
    }
    // From a row's last control on, or back from its first.
    if (rowTarget(body.current, row, !back) !== event.target) return;
    const next = stopFrom(row, back ? -1 : 1);
    if (next === null) return;
    event.preventDefault();
    focusRow(next, back);
  };

  return { wrap, body, windowed, printing, handlers: { onKeyDown, onFocus, onBlur } };
}
