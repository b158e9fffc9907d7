// Focus for the rows of a list drawn by useWindowedItems. Rows carry data-row (their
// number in the whole list); `itemOf` maps a row to the drawn item that holds it. A row
// asked for before it is drawn is scrolled into the drawn range and takes focus on the
// render that draws it; a Tab pressed meanwhile (`stepPending`) counts as one control on
// from the one it will take, into the rows after it (`nextStop`) where it runs past the
// row's end. The item holding focus is `pinned`, which useWindowedItems keeps drawn, so a
// scroll never takes focus away.
import { useCallback, useLayoutEffect, useRef, type FocusEvent, type RefObject } from 'react';

export function rowOf(target: EventTarget | null): number | null {
  const element = target instanceof Element ? target.closest<HTMLElement>('[data-row]') : null;
  return element ? Number(element.dataset.row) : null;
}

const TABBABLE = 'button:not([disabled]), a[href], input:not([disabled]), select:not([disabled]), [tabindex="0"]';

// The places Tab stops at in a row, in order: the row itself first when it takes focus,
// then the controls inside it (the row itself when it holds none).
function stopsIn(element: HTMLElement): HTMLElement[] {
  const inner = [...element.querySelectorAll<HTMLElement>(TABBABLE)];
  if (element.hasAttribute('tabindex')) return [element, ...inner];
  return inner.length > 0 ? inner : [element];
}

// A row's first place Tab stops at, or with `last` its last; null while it is not drawn.
export function rowTarget(root: HTMLElement | null, row: number, last: boolean): HTMLElement | null {
  const element = root?.querySelector<HTMLElement>(`[data-row="${row}"]`) ?? null;
  if (!element) return null;
  const stops = stopsIn(element);
  return last ? stops[stops.length - 1]! : stops[0]!;
}

interface Pending {
  row: number;
  // Its last control rather than its first.
  last: boolean;
  // Tab presses (Shift+Tab negative) made on from that control before the row was drawn.
  steps: number;
}

// `nextStop(row, step)`: the nearest row after (step 1) or before (step -1) `row` that Tab
// stops in, or null at the list's end.
export function useRowFocus(
  body: RefObject<HTMLElement>,
  itemOf: (row: number) => number,
  reveal: (item: number) => void,
  nextStop?: (row: number, step: 1 | -1) => number | null,
) {
  const pinned = useRef<number | null>(null);
  const pending = useRef<Pending | null>(null);
  const nextStopRef = useRef(nextStop);
  nextStopRef.current = nextStop;

  const focusRow = useCallback(
    (row: number, last = false) => {
      pinned.current = itemOf(row);
      const element = rowTarget(body.current, row, last);
      if (element) {
        pending.current = null;
        element.focus();
      } else {
        pending.current = { row, last, steps: 0 };
        reveal(itemOf(row));
      }
    },
    [body, itemOf, reveal],
  );

  /** Counts a Tab (1) or Shift+Tab (-1) toward the row on its way to focus; false when none is. */
  const stepPending = useCallback((step: 1 | -1) => {
    if (!pending.current) return false;
    pending.current.steps += step;
    return true;
  }, []);

  useLayoutEffect(() => {
    for (let wanted = pending.current; wanted; wanted = pending.current) {
      const element = body.current?.querySelector<HTMLElement>(`[data-row="${wanted.row}"]`);
      if (!element) return;
      const stops = stopsIn(element);
      const at = (wanted.last ? stops.length - 1 : 0) + wanted.steps;
      const past = at < 0 || at >= stops.length;
      const beyond = past ? (nextStopRef.current?.(wanted.row, at < 0 ? -1 : 1) ?? null) : null;
      if (beyond === null) {
        pending.current = null;
        stops[Math.min(Math.max(at, 0), stops.length - 1)]!.focus();
        return;
      }
      // Pressed past the row's end before it was drawn: on into the next row with the presses left.
      pending.current = at < 0 ? { row: beyond, last: true, steps: at + 1 } : { row: beyond, last: false, steps: at - stops.length };
      pinned.current = itemOf(beyond);
      reveal(itemOf(beyond));
    }
  });

  const onFocus = (event: FocusEvent<HTMLElement>) => {
    const row = rowOf(event.target);
    if (row !== null) pinned.current = itemOf(row);
  };
  const onBlur = (event: FocusEvent<HTMLElement>) => {
    if (!(event.relatedTarget instanceof Node) || !event.currentTarget.contains(event.relatedTarget)) {
      pinned.current = null;
      pending.current = null;
    }
  };

  // The row a key press moves from: the row still on its way to focus when keys come
  // faster than rows are drawn, else the focused one.
  const fromRow = useCallback((focused: number) => pending.current?.row ?? focused, []);

  return { pinned, focusRow, fromRow, stepPending, onFocus, onBlur };
}
