import { describe, expect, it } from 'vitest';
import { rowsAsTsv, walkTarget } from './rowWalk.ts';

describe('walkTarget', () => {
  it.each([
    // key, shift, from, to, why
    ['Tab', false, 0, 1, 'Tab moves to the next row'],
    ['Tab', false, 599, null, 'Tab past the last row leaves the table'],
    ['Tab', true, 5, 4, 'Shift+Tab moves to the previous row'],
    ['Tab', true, 0, null, 'Shift+Tab before the first row leaves the table'],
    ['ArrowDown', false, 599, 599, 'the arrows stop at the ends'],
    ['ArrowUp', false, 0, 0, 'the arrows stop at the ends'],
    ['ArrowUp', true, 7, 6, 'Shift+arrow moves too (and extends the selection)'],
    ['Home', false, 300, 0, 'Home goes to the first row'],
    ['End', false, 3, 599, 'End goes to the last row'],
    ['PageDown', false, 595, 599, 'a page down stops at the last row'],
    ['PageUp', false, 25, 15, 'a page up moves ten rows'],
    ['a', false, 3, null, 'other keys are not the table’s'],
  ] as const)('%s (shift %s) from row %i goes to %s: %s', (key, shift, from, to, _why) => {
    expect(walkTarget(key, shift, from, 600)).toBe(to);
  });
});

describe('rowsAsTsv', () => {
  it('copies the rows of a range in order, whichever way it was made, one line per row', () => {
    const cells = (row: number) => [`Period ${row + 1}`, row === 1 ? 'two\tcells\nand a line' : 'R 1,00'];
    expect(rowsAsTsv(['Period', 'Amount'], { anchor: 2, focus: 0 }, cells)).toBe(
      'Period\tAmount\nPeriod 1\tR 1,00\nPeriod 2\ttwo cells and a line\nPeriod 3\tR 1,00\n',
    );
  });
});
