// The Summary's list of warnings drawn in jsdom: short lists whole, long ones as the
// rows in view of a scrolled box, every warning reachable.
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { DRAWN_WHOLE, ROW_PX, WarningList } from './WarningList.tsx';

afterEach(cleanup);

const warningsOf = (count: number) => Array.from({ length: count }, (_, i) => `Numeric cell Ledger!H${i + 2} was replaced with BankAccount-${String(i % 100).padStart(4, '0')}.`);
const drawn = () => screen.getAllByRole('listitem').map((li) => li.textContent);

describe('WarningList', () => {
  it.each([
    ['one warning', 1],
    ['the longest list drawn whole', DRAWN_WHOLE],
  ])('draws %s whole, in order', (_case, count) => {
    render(<WarningList warnings={warningsOf(count)} />);
    expect(drawn()).toEqual(warningsOf(count));
  });

  it.each([
    // [case, warnings, scrolled to row, a row that must be drawn]
    ['the top of a list just too long to draw whole', DRAWN_WHOLE + 1, 0, 0],
    ['the last row of a ledger’s hundred thousand warnings', 100_000, 100_000, 99_999],
    ['the middle of a ledger’s warnings', 100_000, 50_000, 50_000],
  ])('draws the rows in view at %s', (_case, count, row, wanted) => {
    const warnings = warningsOf(count);
    render(<WarningList warnings={warnings} />);
    const box = screen.getByLabelText(`${count} warnings and reminders`);
    box.scrollTop = row * ROW_PX;
    fireEvent.scroll(box);
    const items = screen.getAllByRole('listitem');
    // A screenful or so, never the whole list.
    expect(items.length).toBeLessThan(100);
    const shown = items.find((li) => li.getAttribute('aria-posinset') === String(wanted + 1));
    expect(shown?.textContent).toBe(warnings[wanted]);
    // The rows drawn are consecutive and sit where the list puts them.
    const first = Number(items[0]!.getAttribute('aria-posinset')) - 1;
    expect(items.map((li) => li.textContent)).toEqual(warnings.slice(first, first + items.length));
    expect((items[0]!.parentElement as HTMLElement).style.paddingTop).toBe(`${first * ROW_PX}px`);
    expect(items.every((li) => li.getAttribute('aria-setsize') === String(count))).toBe(true);
  });
});
