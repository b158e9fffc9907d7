// Keyboard focus for modal dialogs: focus starts inside the dialog, Tab and
// Shift+Tab cycle through its controls and never reach the page behind it, and when
// the dialog closes focus goes back to the control that opened it.
import { useEffect, useRef, type KeyboardEvent as ReactKeyboardEvent, type RefObject } from 'react';

const FOCUSABLE = ['button', 'a[href]', 'input', 'select', 'textarea', '[tabindex]'].join(',');

// The controls Tab reaches inside `root`, in document order.
export function tabbableIn(root: HTMLElement): HTMLElement[] {
  return Array.from(root.querySelectorAll<HTMLElement>(FOCUSABLE)).filter(
    (element) =>
      element.tabIndex >= 0 &&
      !(element as HTMLButtonElement).disabled &&
      !element.closest('[hidden], [inert]') &&
      !(element instanceof HTMLInputElement && element.type === 'hidden'),
  );
}

// Moves Tab and Shift+Tab from the last control to the first and back; from outside
// the dialog it enters at the first (or, with Shift, the last) control. Answers
// whether it moved focus.
export function cycleTab(root: HTMLElement, event: { key: string; shiftKey: boolean; preventDefault(): void }): boolean {
  if (event.key !== 'Tab') return false;
  const controls = tabbableIn(root);
  const active = document.activeElement;
  if (controls.length === 0) {
    event.preventDefault();
    return true;
  }
  const first = controls[0]!;
  const last = controls[controls.length - 1]!;
  const inside = active instanceof Node && root.contains(active);
  let target: HTMLElement | null = null;
  if (!inside) target = event.shiftKey ? last : first;
  else if (event.shiftKey && active === first) target = last;
  else if (!event.shiftKey && active === last) target = first;
  if (!target) return false;
  event.preventDefault();
  target.focus();
  return true;
}

// For a dialog element's onKeyDown: keeps Tab inside it.
export function trapTab(event: ReactKeyboardEvent<HTMLElement>): void {
  cycleTab(event.currentTarget, event);
}

// While `open`: focus moves to `initial` (else the dialog's first control), Tab stays
// inside `dialog`, and on closing focus returns to the element focused before.
export function useDialogFocus(open: boolean, dialog: RefObject<HTMLElement | null>, initial?: RefObject<HTMLElement | null>): void {
  const initialRef = useRef(initial);
  initialRef.current = initial;
  useEffect(() => {
    if (!open) return undefined;
    const opener = document.activeElement instanceof HTMLElement ? document.activeElement : null;
    const root = dialog.current;
    if (root) {
      const start = initialRef.current?.current ?? tabbableIn(root)[0] ?? root;
      if (start === root && root.tabIndex < 0) root.tabIndex = -1;
      start.focus();
    }
    const onKey = (event: KeyboardEvent) => {
      if (dialog.current) cycleTab(dialog.current, event);
    };
    document.addEventListener('keydown', onKey, true);
    return () => {
      document.removeEventListener('keydown', onKey, true);
      if (opener && opener.isConnected) opener.focus();
    };
  }, [open, dialog]);
}
