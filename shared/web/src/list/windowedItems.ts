// A long list drawn only where it is in view: the items near the visible part of the
// scroll element, with gaps of the right height standing in for the rest, so the
// scroll bar and the positions stay those of the whole list. Every item is drawn while
// `all` is set (printing). The item holding focus (`pinned`) stays drawn wherever the
// list is scrolled, so keyboard focus is never lost to a scroll; so do the items in
// `keep` (items other parts of the page point at, such as a guide's callout targets).
import { useCallback, useMemo, useRef, type MutableRefObject } from 'react';
import {
  defaultRangeExtractor,
  elementScroll,
  observeElementOffset,
  observeElementRect,
  observeWindowOffset,
  observeWindowRect,
  useVirtualizer,
  windowScroll,
  type Range,
  type Virtualizer,
} from '@tanstack/react-virtual';

// Items drawn before the scroll element has a size.
const FIRST_DRAW = 20;

export type Slice = { kind: 'gap'; key: string; size: number } | { kind: 'item'; index: number };

export interface WindowedOptions {
  count: number;
  estimateSize(index: number): number;
  // The element that scrolls the list, or the window when the document itself scrolls.
  getScrollElement(): HTMLElement | Window | null;
  // Where the list starts inside the scroll element's content, for a list below other content.
  scrollMargin?: number;
  all: boolean;
  pinned?: MutableRefObject<number | null>;
  keep?: readonly number[];
  overscan?: number;
}

export interface Windowed {
  slices: Slice[];
  // Given to each drawn item element (which carries data-index) to measure its real height.
  measure: ((element: Element | null) => void) | undefined;
  // Scrolls until the item is drawn and in view.
  reveal(index: number): void;
  virtualizer: Virtualizer<ScrollArea, Element>;
}

type ScrollArea = HTMLElement | Window;
type AnyVirtualizer = Virtualizer<any, Element>; // eslint-disable-line @typescript-eslint/no-explicit-any
const isWindow = (area: unknown): area is Window => typeof window !== 'undefined' && area === window;

// The scroll observers for an element or for the window, chosen by what scrolls.
const observeRect = (instance: AnyVirtualizer, cb: Parameters<typeof observeElementRect>[1]) =>
  isWindow(instance.scrollElement) ? observeWindowRect(instance, cb) : observeElementRect(instance, cb);
const observeOffset = (instance: AnyVirtualizer, cb: Parameters<typeof observeElementOffset>[1]) =>
  isWindow(instance.scrollElement) ? observeWindowOffset(instance, cb) : observeElementOffset(instance, cb);
const scrollTo = (offset: number, options: Parameters<typeof elementScroll>[1], instance: AnyVirtualizer) =>
  isWindow(instance.scrollElement) ? windowScroll(offset, options, instance) : elementScroll(offset, options, instance);

/** The nearest ancestor of `element` that scrolls vertically, else the window. */
export function scrollAreaOf(element: Element | null): ScrollArea {
  for (let node = element?.parentElement ?? null; node; node = node.parentElement) {
    const overflow = getComputedStyle(node).overflowY;
    if (overflow === 'auto' || overflow === 'scroll') return node;
  }
  return window;
}

/** Where `element` begins in the content of the scroll area. */
export function offsetInScrollArea(element: Element, area: ScrollArea): number {
  const top = element.getBoundingClientRect().top;
  if (isWindow(area)) return top + area.scrollY;
  return top - area.getBoundingClientRect().top - area.clientTop + area.scrollTop;
}

export function useWindowedItems({ count, estimateSize, getScrollElement, scrollMargin = 0, all, pinned, keep, overscan = 8 }: WindowedOptions): Windowed {
  const pinnedRef = useRef(pinned);
  pinnedRef.current = pinned;
  // The virtualizer asks for the drawn items again only when its range or the extractor
  // changes: a new extractor whenever the kept items change draws a newly kept item at
  // once, not first at the next scroll.
  const keptKey = keep?.join(',') ?? '';
  const kept = useMemo(() => (keptKey === '' ? [] : keptKey.split(',').map(Number)), [keptKey]);
  const rangeExtractor = useCallback((range: Range) => {
    const indexes = defaultRangeExtractor(range);
    const wanted = [pinnedRef.current?.current, ...kept];
    let added = false;
    for (const index of wanted) {
      if (index === null || index === undefined || index < 0 || index >= range.count || indexes.includes(index)) continue;
      indexes.push(index);
      added = true;
    }
    if (added) indexes.sort((a, b) => a - b);
    return indexes;
  }, [kept]);
  const virtualizer = useVirtualizer<ScrollArea & Element, Element>({
    count,
    estimateSize,
    getScrollElement: getScrollElement as () => (ScrollArea & Element) | null,
    observeElementRect: observeRect,
    observeElementOffset: observeOffset,
    scrollToFn: scrollTo,
    scrollMargin,
    overscan,
    rangeExtractor,
  }) as unknown as Virtualizer<ScrollArea, Element>;
  const reveal = useCallback((index: number) => virtualizer.scrollToIndex(index, { align: 'auto' }), [virtualizer]);

  if (all) {
    return { slices: Array.from({ length: count }, (_, index) => ({ kind: 'item', index })), measure: undefined, reveal, virtualizer };
  }
  const items = virtualizer.getVirtualItems();
  if (items.length === 0) {
    // The scroll element has no size yet (not laid out): the first items, until it has.
    const first = Math.min(count, FIRST_DRAW);
    return { slices: Array.from({ length: first }, (_, index) => ({ kind: 'item', index })), measure: undefined, reveal, virtualizer };
  }
  const slices: Slice[] = [];
  let cursor = scrollMargin;
  for (const item of items) {
    if (item.start - cursor >= 1) slices.push({ kind: 'gap', key: `gap-${item.index}`, size: item.start - cursor });
    slices.push({ kind: 'item', index: item.index });
    cursor = Math.max(cursor, item.end);
  }
  const end = scrollMargin + virtualizer.getTotalSize();
  if (end - cursor >= 1) slices.push({ kind: 'gap', key: 'gap-end', size: end - cursor });
  return { slices, measure: virtualizer.measureElement, reveal, virtualizer };
}
