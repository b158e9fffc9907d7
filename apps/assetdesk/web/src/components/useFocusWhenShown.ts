// Puts the keyboard on an element once it is on the page, for a control that leaves
// the page when pressed (a button that opens a panel in its own place, a drop zone that
// gives way to the staged rows): without it, focus falls to the page body and the next
// Tab starts again from the top of the window.
import { useEffect, useRef, type RefObject } from 'react';

export interface FocusWhenShown<T extends HTMLElement> {
  /** Goes on the element that should take the keyboard. */
  ref: RefObject<T>;
  /** Arms the move: the element is focused after the first render that shows it. */
  request(): void;
}

export function useFocusWhenShown<T extends HTMLElement>(): FocusWhenShown<T> {
  const ref = useRef<T>(null);
  const pending = useRef(false);
  useEffect(() => {
    if (!pending.current || !ref.current) return;
    pending.current = false;
    ref.current.focus();
  });
  return {
    ref,
    request: () => {
      pending.current = true;
    },
  };
}
