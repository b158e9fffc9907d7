// A long list of cards drawn only near the view of the page (every card while printing),
// on the shared windowed rows: Tab walks from a card's last control to the next card's
// first, drawn or not, and Shift+Tab back. Kept drawn wherever the page is scrolled: the
// cards in `keep` (the cards other parts of the page point at), the card of `reveal` until
// its owner has acted on it (`onRevealed` once it is drawn), and the card holding focus,
// by its key, so that a list that changes under it (a filter, a save) does not take the
// focus away. The cards are 0.75 rem apart, as `space-y-3` sets them.
import { useCallback, useLayoutEffect, useRef, type FocusEvent, type ReactNode } from 'react';
import { rowOf } from '@tolvar/web/list/useRowFocus.ts';
import { useWindowedRows } from '@tolvar/web/list/useWindowedRows.ts';

export interface WindowedCardListProps<Item> {
  items: readonly Item[];
  keyOf(item: Item): string;
  // A card's height in pixels, gap included, before it is drawn and measured.
  cardHeight: number;
  card(item: Item): ReactNode;
  keep?: readonly (string | null | undefined)[];
  reveal?: string | null;
  onRevealed?(key: string): void;
  role?: string;
  'aria-label'?: string;
}

export function WindowedCardList<Item>({ items, keyOf, cardHeight, card, keep = [], reveal = null, onRevealed, ...region }: WindowedCardListProps<Item>) {
  const focused = useRef<string | null>(null);
  const indexOf = (key: string | null | undefined) => (key ? items.findIndex((item) => keyOf(item) === key) : -1);
  const kept = [...keep, reveal, focused.current].map(indexOf).filter((index) => index >= 0);
  const estimateSize = useCallback(() => cardHeight, [cardHeight]);
  const { wrap, body, windowed, handlers } = useWindowedRows<HTMLDivElement>({ count: items.length, estimateSize, keep: kept });

  const revealed = reveal === null ? -1 : indexOf(reveal);
  useLayoutEffect(() => {
    if (reveal !== null && revealed >= 0 && body.current?.querySelector(`[data-row="${revealed}"]`)) onRevealed?.(reveal);
  });

  const onFocus = (event: FocusEvent<HTMLElement>) => {
    handlers.onFocus(event);
    const row = rowOf(event.target);
    const item = row === null ? undefined : items[row];
    if (item !== undefined) focused.current = keyOf(item);
  };
  const onBlur = (event: FocusEvent<HTMLElement>) => {
    handlers.onBlur(event);
    if (!(event.relatedTarget instanceof Node) || !event.currentTarget.contains(event.relatedTarget)) focused.current = null;
  };

  return (
    <div ref={wrap} {...region} onKeyDown={handlers.onKeyDown} onFocus={onFocus} onBlur={onBlur}>
      <div ref={body}>
        {windowed.slices.map((slice) => {
          if (slice.kind === 'gap') return <div key={slice.key} aria-hidden="true" style={{ height: slice.size }} />;
          const item = items[slice.index]!;
          return (
            <div key={keyOf(item)} data-index={slice.index} data-row={slice.index} ref={windowed.measure} className={slice.index > 0 ? 'pt-3' : undefined}>
              {card(item)}
            </div>
          );
        })}
      </div>
    </div>
  );
}
