// Decorative motion runs only while someone can be watching: while the page is visible
// and its window has the keyboard, and then only for a few seconds after it gained them.
// A window left open in the background paints nothing and wakes no processor.
import { useEffect, useState } from 'react';

/** How long a decoration moves after its window was shown or given the keyboard. */
export const DECORATION_RUN_MS = 6000;

/** The page is visible and its window has the keyboard. */
export function windowIsActive(doc: Document = document): boolean {
  return doc.visibilityState === 'visible' && doc.hasFocus();
}

// Calls `changed` whenever the window's activity may have changed; gives the remover.
function watchActivity(changed: () => void): () => void {
  window.addEventListener('focus', changed);
  window.addEventListener('blur', changed);
  document.addEventListener('visibilitychange', changed);
  return () => {
    window.removeEventListener('focus', changed);
    window.removeEventListener('blur', changed);
    document.removeEventListener('visibilitychange', changed);
  };
}

/** Whether the window is active (`windowIsActive`), kept current. */
export function useWindowActive(): boolean {
  const [active, setActive] = useState(windowIsActive);
  useEffect(() => {
    const changed = () => setActive(windowIsActive());
    changed();
    return watchActivity(changed);
  }, []);
  return active;
}

/**
 * Whether a decoration should move now: true from the moment the window is active (or
 * the component mounts in an active window) for `runMs`, false as soon as it is not.
 */
export function useDecorationRun(runMs: number = DECORATION_RUN_MS): boolean {
  const [moving, setMoving] = useState(windowIsActive);
  useEffect(() => {
    let timer: ReturnType<typeof setTimeout> | undefined;
    let active = false;
    const changed = () => {
      const now = windowIsActive();
      if (now === active) return;
      active = now;
      clearTimeout(timer);
      setMoving(now);
      if (now) timer = setTimeout(() => setMoving(false), runMs);
    };
    changed();
    const unwatch = watchActivity(changed);
    return () => {
      unwatch();
      clearTimeout(timer);
    };
  }, [runMs]);
  return moving;
}
