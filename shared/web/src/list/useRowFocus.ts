// Focus for the rows of a list drawn by useWindowedItems. Rows carry data-row (their
// number in the whole list); `itemOf` maps a row to the drawn item that holds it. A row
// asked for before it is drawn is scrolled into the drawn range and takes focus on the
// render that draws it. The item holding focus is `pinned`, which useWindowedItems keeps
// drawn, so a scroll never takes focus away.
import { useCallback, useLayoutEffect, useRef, type FocusEvent, type RefObject } from 'react';

export function rowOf(target: EventTarget | null): number | null {
  const element = target instanceof Element ? target.closest<HTMLElement>('[data-row]') : null;
  return element ? Number(element.dataset.row) : null;
}

const TABBABLE = 'button:not([disabled]), a[href], input:not([disabled]), select:not([disabled]), [tabindex="0"]';

// The row element (or, when the row itself takes no focus, the first control inside it
// that Tab reaches), or with `last` the last such control (the row itself when it holds
// none).
export function rowTarget(root: HTMLElement | null, row: number, last: boolean): HTMLElement | null {
  const element = root?.querySelector<HTMLElement>(`[data-row="${row}"]`) ?? null;
  if (!element) return null;
  if (!last && element.hasAttribute('tabindex')) return element;
  const inner = element.querySelectorAll<HTMLElement>(TABBABLE);
  if (inner.length === 0) return element;
  return last ? inner[inner.length - 1]! : inner[0]!;
}

export function useRowFocus(body: RefObject<HTMLElement>, itemOf: (row: number) => number, reveal: (item: number) => void) {
  const pinned = useRef<number | null>(null);
  const pending = useRef<{ row: number; last: boolean } | null>(null);

  const focusRow = useCallback(
    (row: number, last = false) => {
      pinned.current = itemOf(row);
      const element = rowTarget(body.current, row, last);
      if (element) {
        pending.current = null;
        element.focus();
      } else {
        pending.current = { row, last };
        reveal(itemOf(row));
      }
    },
    [body, itemOf, reveal],
  );

  useLayoutEffect(() => {
    const wanted = pending.current;
    if (!wanted) return;
    const element = rowTarget(body.current, wanted.row, wanted.last);
    if (element) {
      pending.current = null;
      element.focus();
    }
  });

  const onFocus = (event: FocusEvent<HTMLElement>) => {
    const row = rowOf(event.target);
    if (row !== null) pinned.current = itemOf(row);
  };
  const onBlur = (event: FocusEvent<HTMLElement>) => {
    if (!(event.relatedTarget instanceof Node) || !event.currentTarget.contains(event.relatedTarget)) pinned.current = null;
  };

  // The row a key press moves from: the row still on its way to focus when keys come
  // faster than rows are drawn, else the focused one.
  const fromRow = useCallback((focused: number) => pending.current?.row ?? focused, []);

  return { pinned, focusRow, fromRow, onFocus, onBlur };
}
