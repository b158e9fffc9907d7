// Focus, keyboard walk and row selection for a long table drawn by useWindowedItems.
// Rows are numbered 0..count-1 and carry data-row; `itemOf` maps a row to the drawn item
// holding it (a schedule row is its own item; a journal line sits in its entry).
import { useEffect, useRef, useState, type KeyboardEvent, type MouseEvent, type RefObject } from 'react';
import { rowOf, useRowFocus } from '@tolvar/web/list/useRowFocus.ts';
import { rangeBounds, rowsAsTsv, walkTarget, type RowRange } from './rowWalk.ts';

export interface LongTableOptions {
  count: number;
  body: RefObject<HTMLElement>;
  itemOf(row: number): number;
  reveal(item: number): void;
  header: readonly string[];
  cells(row: number): readonly string[];
}

export function useLongTable({ count, body, itemOf, reveal, header, cells }: LongTableOptions) {
  const { pinned, focusRow, fromRow, onFocus, onBlur } = useRowFocus(body, itemOf, reveal);
  const [selection, setSelection] = useState<RowRange | null>(null);

  const onKeyDown = (event: KeyboardEvent<HTMLElement>) => {
    const row = rowOf(event.target);
    if (row === null || event.altKey) return;
    const command = event.ctrlKey || event.metaKey;
    if (command && event.key.toLowerCase() === 'a') {
      event.preventDefault();
      setSelection({ anchor: 0, focus: count - 1 });
      return;
    }
    if (event.key === 'Escape' && selection) {
      event.preventDefault();
      setSelection(null);
      return;
    }
    if (event.key === ' ') {
      event.preventDefault();
      setSelection(event.shiftKey && selection ? { anchor: selection.anchor, focus: row } : { anchor: row, focus: row });
      return;
    }
    if (command) return;
    const target = walkTarget(event.key, event.shiftKey, fromRow(row), count);
    if (target === null) return;
    event.preventDefault();
    if (event.shiftKey && event.key !== 'Tab') setSelection((s) => ({ anchor: s?.anchor ?? row, focus: target }));
    focusRow(target);
  };

  const onClick = (event: MouseEvent<HTMLElement>) => {
    const row = rowOf(event.target);
    if (row === null) return;
    setSelection((s) => (event.shiftKey && s ? { anchor: s.anchor, focus: row } : { anchor: row, focus: row }));
  };

  // The selected rows, drawn or not, while focus is in the table; a text selection of
  // the user's own is copied as usual.
  const copied = useRef({ selection, header, cells });
  copied.current = { selection, header, cells };
  useEffect(() => {
    const onCopy = (event: ClipboardEvent) => {
      const { selection: range, header: names, cells: text } = copied.current;
      if (!range || !event.clipboardData || !body.current?.contains(document.activeElement)) return;
      if ((window.getSelection()?.toString() ?? '') !== '') return;
      event.preventDefault();
      event.clipboardData.setData('text/plain', rowsAsTsv(names, range, text));
    };
    document.addEventListener('copy', onCopy);
    return () => document.removeEventListener('copy', onCopy);
  }, [body]);

  const bounds = selection ? rangeBounds(selection) : null;
  const isSelected = (row: number) => bounds !== null && row >= bounds[0] && row <= bounds[1];
  // The selected rows among `length` rows from `first`, as their positions from `first`
  // joined by commas: a plain text, so a memoised group of rows redraws only when its
  // own selection changes.
  const selectedIn = (first: number, length: number) => {
    if (!bounds) return '';
    const positions: number[] = [];
    for (let row = Math.max(first, bounds[0]); row <= Math.min(first + length - 1, bounds[1]); row++) positions.push(row - first);
    return positions.join(',');
  };

  return { pinned, bodyProps: { onKeyDown, onFocus, onBlur, onClick }, isSelected, selectedIn, selection };
}
