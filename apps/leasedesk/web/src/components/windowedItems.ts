// A long list drawn only where it is in view: the items near the visible part of the
// scroll element, with gaps of the right height standing in for the rest, so the
// scroll bar and the positions stay those of the whole list. Every item is drawn while
// `all` is set (printing). The item holding focus (`pinned`) stays drawn wherever the
// list is scrolled, so keyboard focus is never lost to a scroll.
import { useCallback, useRef, type MutableRefObject } from 'react';
import { defaultRangeExtractor, useVirtualizer, type Range, type Virtualizer } from '@tanstack/react-virtual';

// Items drawn before the scroll element has a size.
const FIRST_DRAW = 20;

export type Slice = { kind: 'gap'; key: string; size: number } | { kind: 'item'; index: number };

export interface WindowedOptions {
  count: number;
  estimateSize(index: number): number;
  getScrollElement(): HTMLElement | null;
  // Where the list starts inside the scroll element's content, for a list below other content.
  scrollMargin?: number;
  all: boolean;
  pinned?: MutableRefObject<number | null>;
  overscan?: number;
}

export interface Windowed {
  slices: Slice[];
  // Given to each drawn item element (which carries data-index) to measure its real height.
  measure: ((element: Element | null) => void) | undefined;
  // Scrolls until the item is drawn and in view.
  reveal(index: number): void;
  virtualizer: Virtualizer<HTMLElement, Element>;
}

export function useWindowedItems({ count, estimateSize, getScrollElement, scrollMargin = 0, all, pinned, overscan = 8 }: WindowedOptions): Windowed {
  const pinnedRef = useRef(pinned);
  pinnedRef.current = pinned;
  const rangeExtractor = useCallback((range: Range) => {
    const indexes = defaultRangeExtractor(range);
    const kept = pinnedRef.current?.current;
    if (kept !== null && kept !== undefined && kept < range.count && !indexes.includes(kept)) {
      indexes.push(kept);
      indexes.sort((a, b) => a - b);
    }
    return indexes;
  }, []);
  const virtualizer = useVirtualizer<HTMLElement, Element>({
    count,
    estimateSize,
    getScrollElement,
    scrollMargin,
    overscan,
    rangeExtractor,
  });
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
