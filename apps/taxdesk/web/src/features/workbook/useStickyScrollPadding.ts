// The bars that stay in place while the workbook page scrolls (the top bar, the parked
// guide's bar and the current tax summary at the top, the totals bar at the bottom)
// become the document's scroll padding, so a control that Tab moves to, or that is
// scrolled into view, comes to rest clear of them instead of beneath them. Not every
// web view brings a focused text field into view by itself (one that changes its text
// as it takes the focus, such as an amount field, may be left where it was), so a
// control that takes the focus and is still hidden, off the window or beneath a bar, is
// then scrolled into view.
import { useEffect } from 'react';

const TOP_BARS = ['.tax-guide-return', '.topbar', '.tax-summary-strip'];
const BOTTOM_BARS = ['.tax-sticky-total'];
// Room between a bar and the control brought into view.
const GAP = 8;

const heightOf = (selectors: readonly string[]) =>
  selectors.flatMap((selector) => Array.from(document.querySelectorAll<HTMLElement>(selector))).reduce((sum, element) => sum + element.getBoundingClientRect().height, 0);

/** Keeps the scroll padding with the bars of the page now shown; `shown` names that page. */
export function useStickyScrollPadding(shown: unknown): void {
  useEffect(() => {
    const root = document.documentElement;
    const update = () => {
      const top = heightOf(TOP_BARS);
      const bottom = heightOf(BOTTOM_BARS);
      root.style.scrollPaddingTop = top > 0 ? `${Math.ceil(top) + GAP}px` : '';
      root.style.scrollPaddingBottom = bottom > 0 ? `${Math.ceil(bottom) + GAP}px` : '';
    };
    const observer = new ResizeObserver(update);
    for (const selector of [...TOP_BARS, ...BOTTOM_BARS]) document.querySelectorAll(selector).forEach((element) => observer.observe(element));
    update();
    return () => {
      observer.disconnect();
      root.style.scrollPaddingTop = '';
      root.style.scrollPaddingBottom = '';
    };
  }, [shown]);
}

const padding = (value: string) => Number.parseFloat(value) || 0;

/** Scrolls a control that has taken the focus into view when it is still hidden. */
export function useFocusedControlInView(): void {
  useEffect(() => {
    const root = document.documentElement;
    const onFocusIn = (event: FocusEvent) => {
      const control = event.target;
      if (!(control instanceof HTMLElement)) return;
      // On the next frame, after the web view's own scroll, and once more a moment later,
      // after a web view that brings a text field's caret into view late.
      const settle = () => {
        if (document.activeElement !== control) return;
        const box = control.getBoundingClientRect();
        if (box.height === 0) return;
        if (control.closest('[role="dialog"]') !== null) {
          if (box.top < 0 || box.bottom > window.innerHeight) control.scrollIntoView({ block: 'nearest', inline: 'nearest' });
          return;
        }
        // The page itself scrolls: moved by hand, as not every web view counts the
        // scroll padding when it brings an element into view.
        const top = padding(root.style.scrollPaddingTop);
        const bottom = window.innerHeight - padding(root.style.scrollPaddingBottom);
        if (box.top < top) window.scrollBy(0, box.top - top);
        else if (box.bottom > bottom) window.scrollBy(0, Math.min(box.bottom - bottom, box.top - top));
      };
      requestAnimationFrame(settle);
      window.setTimeout(settle, 250);
    };
    document.addEventListener('focusin', onFocusIn);
    return () => document.removeEventListener('focusin', onFocusIn);
  }, []);
}

