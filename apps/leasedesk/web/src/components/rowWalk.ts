// The keyboard and selection rules of a long table whose rows are drawn only near the
// view: every row takes focus (Tab / Shift+Tab and the arrow keys move one row,
// Home / End to the first / last, Page Up / Page Down by a page), a row not drawn yet
// is scrolled into the drawn range before it takes focus, and the selected rows are
// copied as tab-separated text whether or not they are drawn.

// The row that a key moves to from `row` of `count`, or null when the key is not the
// table's (Tab past the last row, Shift+Tab before the first, any other key).
export function walkTarget(key: string, shift: boolean, row: number, count: number, page = 10): number | null {
  const last = count - 1;
  switch (key) {
    case 'Tab':
      return shift ? (row > 0 ? row - 1 : null) : row < last ? row + 1 : null;
    case 'ArrowDown':
      return Math.min(row + 1, last);
    case 'ArrowUp':
      return Math.max(row - 1, 0);
    case 'Home':
      return 0;
    case 'End':
      return last;
    case 'PageDown':
      return Math.min(row + page, last);
    case 'PageUp':
      return Math.max(row - page, 0);
    default:
      return null;
  }
}

// A run of selected rows: from the row where it began (anchor) to the row it reached.
export interface RowRange {
  anchor: number;
  focus: number;
}

export function rangeBounds(range: RowRange): [number, number] {
  return [Math.min(range.anchor, range.focus), Math.max(range.anchor, range.focus)];
}

// The rows of a range as tab-separated lines under the header; tabs and line breaks
// inside a cell become spaces so that each row stays one line.
export function rowsAsTsv(header: readonly string[], range: RowRange, cells: (row: number) => readonly string[]): string {
  const clean = (text: string) => text.replace(/[\t\r\n]+/g, ' ');
  const [first, last] = rangeBounds(range);
  const lines = [header.map(clean).join('\t')];
  for (let row = first; row <= last; row++) lines.push(cells(row).map(clean).join('\t'));
  return lines.join('\n') + '\n';
}
